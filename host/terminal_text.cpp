/*
 * Makes text fit to be shown at a terminal, typed back into a shell or put into JSON.
 * SteersTerminal decides for all three which characters may not pass as they are; ForTerminal
 * replaces them, TypedFileName quotes them and JsonString escapes them. The first two work on
 * whole code points, while JsonString walks the UTF-16 units.
 */
#include "host/terminal_text.h"

#include <cstdio>
#include <vector>

#include "platform/console.h"
#include "platform/native_text.h"
#include "platform/running_program.h"
#include "platform/text.h"

namespace zyld::host {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEllipsis = 0x2026;

// Splits code points above 0xFFFF into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
// gives 0xD83D and 0xDE00.
WString FromCodePoints(const std::vector<char32_t>& points) {
    WString text;
    for (char32_t c : points) {
        if (c >= 0x10000) {
            c -= 0x10000;
            text += static_cast<WChar>(0xD800 + (c >> 10));
            text += static_cast<WChar>(0xDC00 + (c & 0x3FF));
        } else {
            text += static_cast<WChar>(c);
        }
    }
    return text;
}

// Code points of a UTF-16 text; an unpaired surrogate stands for itself.
std::vector<char32_t> CodePoints(WStringView text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The ++i also consumes the low half, so the loop does not meet it again as a
            // character of its own.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        points.push_back(c);
    }
    return points;
}

// The columns a character takes at a terminal, after it was made showable.
int Shown(char32_t& c) {
    // A negative width marks a character that cannot be shown. A width of zero is kept, so such a
    // character passes without adding a column.
    int columns = SteersTerminal(c) ? -1 : platform::TerminalColumns(c);
    if (columns < 0) {
        c = kReplacement;
        columns = 1;
    }
    return columns;
}

std::string Escape(const char* format, unsigned value) {
    char code[12];
    std::snprintf(code, sizeof code, format, value);
    return code;
}

bool IsHighSurrogate(WChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool SteersTerminal(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

TerminalText ForTerminal(WStringView text) {
    std::vector<char32_t> points = CodePoints(text);
    TerminalText shown;
    // Shown also rewrites c in place, so the conversion to UTF-8 must follow this loop.
    for (char32_t& c : points) shown.columns += Shown(c);
    shown.utf8 = platform::ToUtf8(FromCodePoints(points));
    return shown;
}

TerminalText ForTerminal(WStringView text, int maxColumns) {
    TerminalText whole = ForTerminal(text);
    if (whole.columns <= maxColumns) return whole;
    std::vector<char32_t> points = CodePoints(text);
    std::vector<char32_t> kept;
    int columns = 0;
    for (char32_t c : points) {
        const int width = Shown(c);
        // One column is held back for the ellipsis: "abcdefg" cut to 5 columns becomes "abcd…". A
        // wide character that would cross the limit is dropped whole, so the result may be a
        // column short.
        if (columns + width > maxColumns - 1) break;
        kept.push_back(c);
        columns += width;
    }
    kept.push_back(kEllipsis);
    return {platform::ToUtf8(FromCodePoints(kept)), columns + 1};
}

std::string TypedFileName(WStringView name) {
    const std::string bytes = platform::ToArgument(name);
    std::string quoted = "$'";
    bool plain = true;
    for (const char32_t c : CodePoints(platform::FromUtf8KeepingBytes(bytes))) {
        // The byte is kept in the low part of the code point: 0xDCFF less 0xDC00 is 0xFF, written
        // as \xFF.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            quoted += Escape("\\x%02X", static_cast<unsigned>(c - 0xDC00));  // a byte of no UTF-8
        } else if (SteersTerminal(c)) {
            quoted += Escape(c < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(c));
        } else {
            if (c == u'\'' || c == u'\\') quoted += '\\';
            quoted += platform::ToUtf8(FromCodePoints({c}));
            continue;
        }
        plain = false;
    }
    return plain ? bytes : quoted + "'";
}

std::string JsonString(const WString& value) {
    std::string out = "\"";
    out.reserve(value.size() + 2);
    const WStringView units(value);
    std::size_t plain = 0;  // where the units since the last escape start: written out together
    for (std::size_t i = 0; i < units.size(); ++i) {
        const WChar c = units[i];
        // A valid pair stays in the plain run, so ToUtf8 gets both halves together; a surrogate
        // that fails this test is escaped below.
        if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            ++i;
            continue;
        }
        const bool escaped =
            c == u'"' || c == u'\\' || SteersTerminal(c) || IsHighSurrogate(c) || IsLowSurrogate(c);
        if (!escaped) continue;
        // Writes the run before this unit, then starts the next run after it, so the unit itself
        // appears only in escaped form.
        out += platform::ToUtf8(units.substr(plain, i - plain));
        plain = i + 1;
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            out += code;
        }
    }
    out += platform::ToUtf8(units.substr(plain));
    out += '"';
    return out;
}

}  // namespace zyld::host
