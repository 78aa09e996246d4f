#pragma once

#include <optional>
#include <string>

#include "platform/wide_string.h"

namespace zyld::platform {

// A variable of the process environment; nothing when it is unset.
std::optional<std::string> GetEnvironmentVariable(const char* name);

// A variable of the process environment that names a file or folder, in the platform's own
// encoding of paths; nothing when it is unset.
std::optional<WString> GetEnvironmentPath(const char* name);

}  // namespace zyld::platform
