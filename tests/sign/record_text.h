// The host's text in the record and the output buffer, read and written as the module's own
// UTF-16 text: the host's unit is wchar_t on Windows and char16_t elsewhere.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/wide_string.h"
#include "zyldsign/exports.h"

namespace zyld::test {

// The text up to the first NUL, or count units when there is none.
inline WString HostText(const ZYLD_WCHAR* text, std::size_t count = static_cast<std::size_t>(-1)) {
    std::size_t length = 0;
    while (length < count && text[length] != 0) ++length;
    return WString(text, text + length);
}

// Copies the text into a host field, without a terminator of its own.
inline void SetHostText(ZYLD_WCHAR* field, WStringView text) {
    std::transform(text.begin(), text.end(), field,
                   [](WChar unit) { return static_cast<ZYLD_WCHAR>(unit); });
}

}  // namespace zyld::test
