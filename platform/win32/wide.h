#pragma once

#include <string>

#include "platform/wide_string.h"

// Windows' wchar_t is a UTF-16 unit, as the module's own WChar: the two only differ in type.
static_assert(sizeof(wchar_t) == sizeof(zyld::WChar));

namespace zyld::platform::win32 {

inline const wchar_t* Wide(const WString& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline WString FromWide(const wchar_t* text, std::size_t length) {
    return WString(reinterpret_cast<const WChar*>(text), length);
}

inline WString FromWide(const wchar_t* text) {
    return text == nullptr ? WString() : WString(reinterpret_cast<const WChar*>(text));
}

}  // namespace zyld::platform::win32
