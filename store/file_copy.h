#pragma once

#include "platform/files.h"
#include "platform/wide_string.h"

namespace zyld {

// Replaces the destination with a complete copy of a digital ID or certificate file, in one
// step. False, with whatever stood at the destination as it was, when the source is no regular
// file of such a file's size, the destination is the source itself, or the copy cannot be made.
bool CopyIntoPlace(const WString& from, const WString& destination, platform::FileAccess access);

}  // namespace zyld
