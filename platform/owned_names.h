#pragma once

#include <string>
#include <string_view>

namespace zyld::platform {

// prefix, a random nonzero number in upper-case hexadecimal, ".tmp": the names the module gives
// its own files.
std::string RandomOwnedName(std::string_view prefix);

// True for a name of that form.
bool IsOwnedName(std::string_view name, std::string_view prefix);

}  // namespace zyld::platform
