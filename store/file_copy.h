#pragma once

#include <optional>

#include "platform/files.h"
#include "platform/wide_string.h"
#include "tool/staged_file.h"

namespace zyld {

// A complete copy of a file, built beside its destination; the destination is untouched until
// the copy is moved into place. Nothing when the copy cannot be made whole.
std::optional<StagedFile> StageCopy(const WString& from, const WString& destination,
                                    platform::FileAccess access);

// Replaces the destination with a copy of the file in one step. False, with whatever stood at
// the destination as it was, when the copy cannot be made.
bool CopyIntoPlace(const WString& from, const WString& destination, platform::FileAccess access);

}  // namespace zyld
