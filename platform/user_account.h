#pragma once

#include <optional>

#include "platform/wide_string.h"

namespace zyld::platform {

// The name the process's user logged in with; nothing when the system has none for it.
std::optional<WString> LoginName();

}  // namespace zyld::platform
