#pragma once

#include <optional>

#include "platform/wide_string.h"
#include "platform/win32/system.h"

namespace zyld::platform::win32 {

// A folder the shell knows for the user (KF_FLAG_CREATE: made if missing), without a trailing
// separator; nothing when the shell has none.
std::optional<WString> KnownFolder(REFKNOWNFOLDERID id, DWORD flags);

}  // namespace zyld::platform::win32
