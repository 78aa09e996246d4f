#pragma once

#include <optional>

#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "platform/wide_string.h"

namespace zyld {

// A complete copy of a digital ID or certificate file, ready beside its destination; the
// destination is untouched until the copy is committed. Nothing when the source is no regular
// file of such a file's size or the copy cannot be made whole.
std::optional<platform::PreparedFile> StageCopy(const WString& from, const WString& destination,
                                                platform::FileAccess access);

// Replaces the destination with a copy of the file in one step. False, with whatever stood at
// the destination as it was, when the copy cannot be made.
bool CopyIntoPlace(const WString& from, const WString& destination, platform::FileAccess access);

// Commits a staged copy over whatever stands at its destination; true when it is in place.
bool MoveIntoPlace(platform::PreparedFile& staged);

}  // namespace zyld
