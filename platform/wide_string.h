#pragma once

#include <string>
#include <string_view>

namespace zyld {

// Text is UTF-16 throughout the module, as in the host's record and the exports' arguments.
using WChar = char16_t;
using WString = std::u16string;
using WStringView = std::u16string_view;

}  // namespace zyld
