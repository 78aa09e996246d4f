#pragma once

#include <cstdint>

#include "platform/secret.h"
#include "platform/wide_string.h"
#include "zyldsign/exports.h"

namespace zyld::api {

// The host's text is UTF-16 as the module's own; on Windows its unit is wchar_t, not char16_t.
static_assert(sizeof(ZYLD_WCHAR) == sizeof(WChar));

// Null and empty text arguments are the same fault.
inline bool IsMissing(const ZYLD_WCHAR* text) { return text == nullptr || *text == 0; }

// An owned copy of an optional text argument; null gives the empty string.
WString OwnedText(const ZYLD_WCHAR* text);

// An owned copy of a password argument, wiped when it goes; null gives the empty text.
platform::SecretText OwnedSecret(const ZYLD_WCHAR* text);

// An owned copy of a path argument, taken from the caller's current folder when relative: the
// tool runs in a folder of its own.
WString OwnedPath(const ZYLD_WCHAR* path);

// Copies text into a host's buffer of count units, cut to count - 1 and always terminated; the
// rest of the buffer is zeroed.
void CopyToHost(WStringView text, ZYLD_WCHAR* buffer, std::uint32_t count);

// Every export's body runs in this frame: whatever it throws becomes the export's code, so
// nothing leaves the module but a result.
template <class Body>
std::int32_t RunInFrame(std::int32_t exceptionCode, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return exceptionCode;
    }
}

}  // namespace zyld::api
