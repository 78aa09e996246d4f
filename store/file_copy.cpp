#include "store/file_copy.h"

#include <algorithm>

#include "tool/file_limits.h"

namespace zyld {
namespace {

// The store copies digital IDs and certificates, never anything larger.
constexpr std::uint64_t kMaxCopiedFileBytes = std::max(kMaxIdFileBytes, kMaxCertificateBytes);

}  // namespace

std::optional<platform::PreparedFile> StageCopy(const WString& from, const WString& destination,
                                                platform::FileAccess access) {
    const auto bytes = platform::ReadWholeFile(from, kMaxCopiedFileBytes);
    if (!bytes) return std::nullopt;
    platform::PlaceResult failure = platform::PlaceResult::Failed;
    return platform::PreparedFile::Prepare(destination, *bytes, access, failure);
}

bool CopyIntoPlace(const WString& from, const WString& destination, platform::FileAccess access) {
    auto copy = StageCopy(from, destination, access);
    return copy && MoveIntoPlace(*copy);
}

bool MoveIntoPlace(platform::PreparedFile& staged) {
    return staged.Commit(platform::Placement::Replace) == platform::PlaceResult::Placed;
}

}  // namespace zyld
