#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "platform/wide_string.h"

namespace zyld::platform {

// One file of a change: the content it is to hold, and whether a file that stands there may be
// replaced.
struct ChangedFile {
    WString path;  // in the change's folder, or in a folder below it
    std::string bytes;
    FileAccess access = FileAccess::OwnerOnly;
    Placement placement = Placement::Replace;
};

struct ChangeResult {
    PlaceResult result = PlaceResult::Failed;
    std::size_t failedFile = 0;  // when not Placed: the file that could not be placed
};

// Places the files, in their order, as one change: all of them, or none. When one cannot be
// placed, the ones placed before it are put back as they were. The changes of one folder follow
// each other (see FolderLock). A record of the change (what
// stood at each path and what is to stand there) waits, locked, in the folder while the change
// is under way, so that when the process dies half way the next sweep of the folder
// (SweepAbandonedFiles) puts everything back. A file that one of them replaces must be readable
// whole within mostOldBytes, or nothing is done (Failed).
ChangeResult PlaceTogether(const WString& folder, const std::vector<ChangedFile>& files,
                           std::uint64_t mostOldBytes);

// The most a record of a change can hold.
inline constexpr std::size_t kMostChangeRecordBytes = 16u << 20;

// For a sweep of the folder that found an abandoned file of an owned name with this content:
// when it is a record of a change, puts every file of that change back as it was before. True
// when the file may go: it held no complete record (so nothing was placed by it), or everything
// is back.
bool RollBackAbandonedChange(const WString& folder, std::string_view content);

}  // namespace zyld::platform
