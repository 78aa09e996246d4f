#include "ui/text/shown_text.h"

namespace zyld::text {
namespace {

// All of them lie in the basic plane, so a UTF-16 unit is tested as it is.
bool SteersText(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

WString AsShown(WStringView text) {
    WString shown(text);
    for (char16_t& c : shown) {
        if (SteersText(c)) c = u'\uFFFD';
    }
    return shown;
}

}  // namespace zyld::text
