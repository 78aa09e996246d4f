#include "host/terminal_text.h"

#include <vector>

#include "platform/console.h"
#include "platform/text.h"

namespace zyld::host {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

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
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        points.push_back(c);
    }
    return points;
}

}  // namespace

bool SteersTerminal(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

TerminalText ForTerminal(WStringView text) {
    std::vector<char32_t> points = CodePoints(text);
    TerminalText shown;
    for (char32_t& c : points) {
        int columns = SteersTerminal(c) ? -1 : platform::TerminalColumns(c);
        if (columns < 0) {
            c = kReplacement;
            columns = 1;
        }
        shown.columns += columns;
    }
    shown.utf8 = platform::ToUtf8(FromCodePoints(points));
    return shown;
}

}  // namespace zyld::host
