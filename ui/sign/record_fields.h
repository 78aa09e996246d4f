#pragma once

#include <cstddef>

#include "platform/wide_string.h"
#include "zyldsign/settings_record.h"

namespace zyld::sign {

// The text of a record field: up to its terminator, never past its width.
template <std::size_t N>
WString ReadField(const ZYLD_WCHAR (&field)[N]) {
    std::size_t length = 0;
    while (length < N && field[length] != u'\0') ++length;
    return WString(field, length);
}

// Writes text cut to the field's width less one and its terminator; what lies beyond the
// terminator is left as it was.
void WriteField(ZYLD_WCHAR* field, std::size_t width, WStringView text);

template <std::size_t N>
void WriteField(ZYLD_WCHAR (&field)[N], WStringView text) {
    WriteField(field, N, text);
}

// Writes the digital ID's path with zero padding over the whole field; the last character is
// always the terminator.
void WriteDigitalIdField(SignatureSettings& record, WStringView path);

inline bool IsVisible(const SignatureSettings& record) {
    return (record.dwFlags & SSF_VISIBLE) != 0;
}

// Sets or clears the visible bit and keeps every other bit of the host's.
void SetVisible(SignatureSettings& record, bool visible);

}  // namespace zyld::sign
