#pragma once

#include <cstdint>

#include "platform/wide_string.h"

namespace zyld::api {

// Null and empty text arguments are the same fault.
inline bool IsMissing(const WChar* text) { return text == nullptr || *text == u'\0'; }

// An owned copy of an optional text argument; null gives the empty string.
inline WString OwnedText(const WChar* text) { return text == nullptr ? WString() : WString(text); }

// An owned copy of a path argument, taken from the caller's current folder when relative: the
// tool runs in a folder of its own.
WString OwnedPath(const WChar* path);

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
