#pragma once

#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld::platform {

// The prefix of every file the module makes for itself: temporary files, staged files and the
// records of changes under way. Its files are named prefix, a random nonzero number in
// upper-case hexadecimal, ".tmp".
inline constexpr std::string_view kOwnedPrefix = "ZYQ";

// A new random name of that form.
std::string RandomOwnedName();

// True for a name of that form.
bool IsOwnedName(std::string_view name);
bool IsOwnedName(WStringView name);

}  // namespace zyld::platform
