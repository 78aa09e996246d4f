#pragma once

#include <optional>

#include "platform/wide_string.h"
#include "tool/open_ssl.h"
#include "tool/temp_file.h"

namespace zyld {

// Where a digital ID file taken into the store goes.
struct ImportTarget {
    WString idPath;    // in the store folder
    WString certPath;  // its certificate in the store's Certs folder
    // A file of the same name stands in the store: the import replaces it and its certificate.
    bool replacesId = false;
    // The file's own name would share its certificate with another digital ID of the store
    // (x.p12 beside x.pfx), so it gets the next free name of the store's sequence (x01.p12).
    bool renamed = false;
};

// True for a file name the store lists as a digital ID (see IsDigitalIdFile) and never takes for
// a file of its own that a dead call left.
bool IsImportableName(WStringView name);

// The file keeps its name unless another digital ID of the store would show the same
// certificate; then it takes the first name of the sequence B01 ... B99 (B its name up to the
// last dot, the extension kept) that neither stands in the store nor shares a certificate.
// Nothing when all of them are taken, or the name is not importable. The store's other digital
// IDs are never touched.
std::optional<ImportTarget> PlanImport(const WString& storeFolder, const WString& sourcePath);

// Proves the password by opening the digital ID's key, then reads its certificate, in DER form,
// into a temporary file that is removed when it goes. Nothing when the password does not open
// the key, the file is no digital ID, or no temporary file can be had.
std::optional<TempFile> ReadIdCertificate(COpenSsl& openSsl, const WString& idPath,
                                          const platform::SecretText& password);

enum class ImportResult {
    Installed,
    IdExists,  // an ID took the name since the plan (which replaced none) was made
    Failed,
};

// Puts a copy of the digital ID file and its certificate into the store, the certificate
// folder made when missing. Both copies are built beside their places and moved in only when
// both are whole, as one change: when the second cannot follow the first, or the process dies in
// between, the first is taken back. Otherwise the store is as it was (a certificate folder made
// for the import removed again).
ImportResult InstallDigitalId(const ImportTarget& target, const WString& sourcePath,
                              const WString& certificatePath);

}  // namespace zyld
