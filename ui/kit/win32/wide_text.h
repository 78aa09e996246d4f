#pragma once

#include <string>

#include "platform/wide_string.h"

namespace zyld::kit::win32 {

// The system's wchar_t and the kit's char16_t are both UTF-16 units: only the types differ.
static_assert(sizeof(wchar_t) == sizeof(WChar));

inline std::wstring ToWide(WStringView text) { return std::wstring(text.begin(), text.end()); }

inline WString FromWide(const wchar_t* text, std::size_t length) {
    return WString(text, text + length);
}

}  // namespace zyld::kit::win32
