/*
 * Converts text between UTF-16 and UTF-8, Latin-1 or the platform's narrow encoding. One decoder
 * and one encoder do the UTF-8 work, with a mode that either replaces what is invalid or carries
 * stray bytes through as lone surrogates. ToNarrow and FromNarrow choose their encoding by a
 * process-wide atomic setting; the UTF-8 functions do not depend on it.
 */
#include "platform/text.h"

#include <atomic>
#include <optional>

#include "platform/native_text.h"

namespace zyld::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Expects a code point up to 0x10FFFF that is no surrogate, which EncodeUtf8 sees to. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(WString& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<WChar>(cp);
    } else {
        // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and whose low ten bits give 0xDE00.
        cp -= 0x10000;
        out += static_cast<WChar>(0xD800 + (cp >> 10));
        out += static_cast<WChar>(0xDC00 + (cp & 0x3FF));
    }
}

// Length of the UTF-8 sequence that starts with lead, or 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, and leads above F4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Bytes that belong to no valid UTF-8 sequence stand in a file name for themselves, as the lone
// low surrogates U+DC80 to U+DCFF, so that every name the file system holds comes back whole.
constexpr char32_t kEscapedByteBase = 0xDC00;

bool IsEscapedByte(char32_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

// Decodes one sequence at bytes[i] and advances i past it; nothing for a byte that starts no
// valid sequence, and i then moves past that byte alone.
std::optional<char32_t> DecodeOne(std::string_view bytes, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = SequenceLength(lead);
    if (length == 1) {
        ++i;
        return lead;
    }
    if (length == 0 || i + length > bytes.size()) {
        ++i;
        return std::nullopt;
    }
    // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) {
            // Passing the lead alone lets the next byte be decoded afresh: E2 41 gives one invalid
            // byte and then "A".
            ++i;
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Length 2 needs no test, as its lowest lead, C2, already gives 0x80 or more.
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    // Encoded surrogates must be refused: ED B2 80 would decode to U+DC80 and be mistaken for the
    // escaped byte 80, so the name would not come back whole.
    if (overlong || cp > 0x10FFFF || IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
        ++i;
        return std::nullopt;
    }
    i += length;
    return cp;
}

enum class InvalidBytes { Replace, Escape };

WString DecodeUtf8(std::string_view bytes, InvalidBytes invalid) {
    WString out;
    // The result has no more units than there are bytes: four bytes make at most two units, and an
    // invalid byte makes one. So the buffer is allocated once, which FromUtf8Secret relies on to
    // leave no unwiped copy.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t at = i;
        const std::optional<char32_t> cp = DecodeOne(bytes, i);
        if (cp) {
            AppendUtf16(out, *cp);
        } else if (invalid == InvalidBytes::Escape) {
            // A byte that fails to decode is 0x80 or above, so the unit falls in U+DC80 to U+DCFF.
            out += static_cast<WChar>(kEscapedByteBase + static_cast<unsigned char>(bytes[at]));
        } else {
            out += static_cast<WChar>(kReplacement);
        }
    }
    return out;
}

std::string EncodeUtf8(WStringView text, InvalidBytes escaped) {
    std::string out;
    // A first guess that suits ASCII; other text can make the buffer grow, which is why secrets
    // are encoded one character at a time.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Skips the low half, which could otherwise pass for an escaped byte: D83D DC80 is
            // U+1F480, not a stray byte 80.
            ++i;
        } else if (escaped == InvalidBytes::Escape && IsEscapedByte(unit)) {
            out += static_cast<char>(unit - kEscapedByteBase);
            continue;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            unit = kReplacement;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

// Atomic, so that a switch may happen while other threads convert. Names read under one setting
// may not convert back to the same bytes under another.
std::atomic<NarrowEncoding> g_narrowEncoding{NarrowEncoding::Native};

std::string ToLatin1(WStringView text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair =
            IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        // A pair is one character and becomes one "?", not two.
        if (pair) ++i;
        out += !pair && text[i] <= 0xFF ? static_cast<char>(text[i]) : '?';
    }
    return out;
}

WString FromLatin1(std::string_view bytes) {
    WString out;
    out.reserve(bytes.size());
    // Without the step through unsigned char, a signed char would turn byte E9 into 0xFFE9.
    for (const char byte : bytes) out += static_cast<WChar>(static_cast<unsigned char>(byte));
    return out;
}

}  // namespace

std::string ToUtf8(WStringView text) { return EncodeUtf8(text, InvalidBytes::Replace); }

WString FromUtf8(std::string_view bytes) { return DecodeUtf8(bytes, InvalidBytes::Replace); }

std::string ToUtf8KeepingBytes(WStringView text) { return EncodeUtf8(text, InvalidBytes::Escape); }

WString FromUtf8KeepingBytes(std::string_view bytes) {
    return DecodeUtf8(bytes, InvalidBytes::Escape);
}

std::string ToNarrow(WStringView text) {
    return g_narrowEncoding == NarrowEncoding::Latin1 ? ToLatin1(text) : ToNativeNarrow(text);
}

WString FromNarrow(std::string_view bytes) {
    return g_narrowEncoding == NarrowEncoding::Latin1 ? FromLatin1(bytes) : FromNativeNarrow(bytes);
}

NarrowEncoding SetNarrowEncoding(NarrowEncoding encoding) {
    // Swaps in one step, so the caller gets exactly the setting it replaced and can restore it
    // later.
    return g_narrowEncoding.exchange(encoding);
}

}  // namespace zyld::platform
