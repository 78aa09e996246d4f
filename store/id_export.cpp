/*
 * Exports certificates and digital IDs to a path of the caller's choice, both resting on
 * CopyIntoPlace.
 */
#include "store/id_export.h"

#include "platform/files.h"
#include "store/file_copy.h"

namespace zyld {

bool ExportCertificate(COpenSsl& openSsl, const WString& certPath, const WString& destination) {
    // A nonzero result counts as converted; zero leads to the plain copy.
    if (openSsl.ConvertPemToDer(certPath, destination) != 0) return true;
    return CopyIntoPlace(certPath, destination, platform::FileAccess::UserDefault);
}

bool ExportDigitalId(const WString& idPath, const WString& destination) {
    return CopyIntoPlace(idPath, destination, platform::FileAccess::OwnerOnly);
}

}  // namespace zyld
