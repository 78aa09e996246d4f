/*
 * Copies one file over another by reading it whole into memory and placing the bytes in a single
 * replacing step, so a failed read leaves the destination untouched.
 */
#include "store/file_copy.h"

#include <algorithm>

#include "platform/durable/placed_file.h"
#include "tool/file_limits.h"

namespace zyld {
namespace {

// The store copies digital IDs and certificates, never anything larger.
constexpr std::uint64_t kMaxCopiedFileBytes = std::max(kMaxIdFileBytes, kMaxCertificateBytes);

}  // namespace

bool CopyIntoPlace(const WString& from, const WString& destination, platform::FileAccess access) {
    // Checked before anything is read: replacing a file with itself counts as failure.
    if (platform::IsSameFile(from, destination)) return false;
    const auto bytes = platform::ReadWholeFile(from, kMaxCopiedFileBytes);
    return bytes &&
           platform::PlaceFile(destination, *bytes, access, platform::Placement::Replace) ==
               platform::PlaceResult::Placed;
}

}  // namespace zyld
