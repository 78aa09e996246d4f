#include "store/file_copy.h"

namespace zyld {

std::optional<StagedFile> StageCopy(const WString& from, const WString& destination,
                                    platform::FileAccess access) {
    auto copy = StagedFile::Beside(destination, access);
    if (!copy || !platform::CopyFileContents(from, copy->path())) return std::nullopt;
    return copy;
}

bool CopyIntoPlace(const WString& from, const WString& destination, platform::FileAccess access) {
    auto copy = StageCopy(from, destination, access);
    return copy && copy->MoveIntoPlace();
}

}  // namespace zyld
