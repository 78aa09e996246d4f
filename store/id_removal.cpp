/*
 * Deletes an ID and its certificate, whose path comes from the ID's path text alone.
 */
#include "store/id_removal.h"

#include "platform/files.h"
#include "store/id_pairing.h"

namespace zyld {

bool RemoveDigitalId(const WString& idPath) {
    const bool removed = platform::RemoveFile(idPath);
    platform::RemoveFile(GetCertPath(idPath));
    return removed;
}

}  // namespace zyld
