/*
 * Turns narrow bytes into wide text by one of two routes. A value without a backslash goes through
 * the platform's narrow conversion. One with a backslash is first unescaped into raw bytes, which
 * are then decoded as UTF-8.
 */
#include "store/name_value.h"

#include <string>

#include "platform/text.h"

namespace zyld {
namespace {

// The value of one hexadecimal digit; other bytes add nothing and shift nothing.
void AccumulateHexDigit(unsigned& accumulator, char digit) {
    // Folding to upper case leaves one letter range to test; g to z are folded too but match
    // neither range below.
    if (digit >= 'a' && digit <= 'z') digit = static_cast<char>(digit - 'a' + 'A');
    if (digit >= '0' && digit <= '9') {
        accumulator = accumulator * 16 + static_cast<unsigned>(digit - '0');
    } else if (digit >= 'A' && digit <= 'F') {
        accumulator = accumulator * 16 + static_cast<unsigned>(digit - 'A' + 10);
    }
}

std::string UnescapeHexBytes(std::string_view value) {
    std::string bytes;
    bytes.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            bytes += value[i];
        } else if (i + 2 < value.size()) {
            // "\C3" gives 12 * 16 + 3 = 195. With fewer than two bytes after it the backslash
            // alone is dropped: "a\4" becomes "a4".
            unsigned accumulator = 0;
            AccumulateHexDigit(accumulator, value[i + 1]);
            AccumulateHexDigit(accumulator, value[i + 2]);
            bytes += static_cast<char>(accumulator & 0xFF);
            i += 2;
        }
    }
    return bytes;
}

unsigned Continuation(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) & 0x3Fu;
}

void AppendCodePoint(WString& text, unsigned codePoint) {
    constexpr unsigned kReplacement = 0xFFFD;
    // Four-byte forms carry 21 bits, so they can exceed the last code point that a surrogate pair
    // can express.
    if (codePoint > 0x10FFFF) codePoint = kReplacement;
    if (codePoint < 0x10000) {
        text += static_cast<WChar>(codePoint);
        return;
    }
    // U+1F600 leaves 0xF600: the upper bits 0x3D give 0xD83D, the lower ten 0x200 give 0xDE00.
    codePoint -= 0x10000;
    text += static_cast<WChar>(0xD800 + (codePoint >> 10));
    text += static_cast<WChar>(0xDC00 + (codePoint & 0x3FF));
}

// UTF-8 of one to four bytes, a character outside the Basic Multilingual Plane as a surrogate
// pair; continuation bytes are taken as they come.
WString DecodeUtf8Leniently(std::string_view bytes) {
    WString text;
    text.reserve(bytes.size());
    const std::size_t m = bytes.size();
    for (std::size_t j = 0; j < m;) {
        const auto b0 = static_cast<unsigned char>(bytes[j]);
        unsigned codePoint = b0;
        // The longest form is tested first because its lead byte passes the shorter tests too:
        // 0xF0 also matches the masks 0xE0 and 0xC0.
        if ((b0 & 0xF8) == 0xF0 && j + 3 < m) {
            codePoint = ((b0 & 0x07u) << 18) | (Continuation(bytes, j + 1) << 12) |
                        (Continuation(bytes, j + 2) << 6) | Continuation(bytes, j + 3);
            j += 4;
        } else if ((b0 & 0xE0) == 0xE0 && j + 2 < m) {
            codePoint = ((b0 & 0x0Fu) << 12) | (Continuation(bytes, j + 1) << 6) |
                        Continuation(bytes, j + 2);
            j += 3;
        } else if ((b0 & 0xC0) == 0xC0 && j + 1 < m) {
            codePoint = ((b0 & 0x1Fu) << 6) | Continuation(bytes, j + 1);
            j += 2;
        } else {
            // A byte that no form accepts stands for itself, so the loop still advances.
            j += 1;
        }
        // Tested after decoding, so the two bytes C0 80 end the text as well.
        if (codePoint == 0) break;
        AppendCodePoint(text, codePoint);
    }
    return text;
}

}  // namespace

WString AnsiToWide(std::string_view text) {
    return platform::FromNarrow(text.substr(0, text.find('\0')));
}

WString DecodeNameValue(std::string_view value) {
    if (value.find('\\') == std::string_view::npos) return AnsiToWide(value);
    return DecodeUtf8Leniently(UnescapeHexBytes(value));
}

}  // namespace zyld
