/*
 * Checks, copies, exports and removes the files of a digital ID. Both exports go through
 * CopyIntoPlace, which reads the source whole before it replaces the destination, and they differ
 * in the access they ask for.
 */
#include "store/id_files.h"

#include <algorithm>

#include "platform/durable/placed_file.h"
#include "store/store_paths.h"
#include "tool/file_limits.h"

namespace zyld {
namespace {

// The store copies digital IDs and certificates, never anything larger.
constexpr std::uint64_t kMaxCopiedFileBytes = std::max(kMaxIdFileBytes, kMaxCertificateBytes);

}  // namespace

bool FileExists(const WString& path) { return !path.empty() && platform::IsFile(path); }

bool FolderExists(const WString& path) { return !path.empty() && platform::IsFolder(path); }

bool CopyIntoPlace(const WString& from, const WString& destination, platform::FileAccess access) {
    if (platform::IsSameFile(from, destination)) return false;
    // The limit is the larger of the two kinds' limits, so it suits either.
    const auto bytes = platform::ReadWholeFile(from, kMaxCopiedFileBytes);
    return bytes &&
           platform::PlaceFile(destination, *bytes, access, platform::Placement::Replace) ==
               platform::PlaceResult::Placed;
}

bool ExportCertificate(COpenSsl& openSsl, const WString& certPath, const WString& destination) {
    // Nonzero means the converted file is written; only zero falls back to the byte copy.
    if (openSsl.ConvertPemToDer(certPath, destination) != 0) return true;
    return CopyIntoPlace(certPath, destination, platform::FileAccess::UserDefault);
}

bool ExportDigitalId(const WString& idPath, const WString& destination) {
    return CopyIntoPlace(idPath, destination, platform::FileAccess::OwnerOnly);
}

bool RemoveDigitalId(const WString& idPath) {
    // The ID's result is kept before the certificate is tried, so a certificate that was never
    // made does not turn success into failure. The certificate is tried even when the ID could not
    // be removed.
    const bool removed = platform::RemoveFile(idPath);
    platform::RemoveFile(GetCertPath(idPath));
    return removed;
}

}  // namespace zyld
