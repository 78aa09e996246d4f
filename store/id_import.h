#pragma once

#include <optional>
#include <vector>

#include "platform/wide_string.h"
#include "tool/open_ssl.h"
#include "tool/temp_file.h"

namespace zyld {

// Where a digital ID file taken into the store goes: it keeps its file name.
struct ImportTarget {
    WString idPath;    // the store folder, a separator, the file's name
    WString certPath;  // its certificate in the store's Certs folder
    // What the import replaces: a file of the same name, and every other digital ID of the store
    // folder that shows the same certificate (x.pfx for x.p12).
    std::vector<WString> replaced;
};

ImportTarget PlanImport(const WString& storeFolder, const WString& sourcePath);

// Proves the password by reading the digital ID's certificate, in DER form, into a temporary
// file that is removed when it goes. Nothing when the password does not open the file, the
// file is no digital ID, or no temporary file can be had.
std::optional<TempFile> ReadIdCertificate(COpenSsl& openSsl, const WString& idPath,
                                          const WString& password);

// Puts a copy of the digital ID file and its certificate into the store, the certificate
// folder made when missing, and then removes the other digital IDs the target replaces. Both
// copies are built beside their places and moved in only when both are whole: false, with the
// store's files as they were, when either cannot be made or moved.
bool InstallDigitalId(const ImportTarget& target, const WString& sourcePath,
                      const WString& certificatePath);

}  // namespace zyld
