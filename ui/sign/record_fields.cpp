/*
 * Writes text and the visible bit into the fixed-width fields of the settings record.
 */
#include "ui/sign/record_fields.h"

#include <algorithm>

namespace zyld::sign {

void WriteField(ZYLD_WCHAR* field, std::size_t width, WStringView text) {
    if (width == 0) return;
    // A width of 4 keeps three characters of a longer text.
    const std::size_t length = std::min(text.size(), width - 1);
    std::copy_n(text.data(), length, field);
    field[length] = u'\0';
}

void WriteDigitalIdField(SignatureSettings& record, WStringView path) {
    // Clears the remains of a longer earlier path, which WriteField would leave behind the
    // terminator.
    std::fill(std::begin(record.szDigitalID), std::end(record.szDigitalID), u'\0');
    WriteField(record.szDigitalID, path);
}

void SetVisible(SignatureSettings& record, bool visible) {
    record.dwFlags = visible ? (record.dwFlags | SSF_VISIBLE) : (record.dwFlags & ~SSF_VISIBLE);
}

}  // namespace zyld::sign
