#include "host/json_text.h"

#include <cstdio>

#include "host/terminal_text.h"
#include "platform/text.h"

namespace zyld::host {
namespace {

bool IsHighSurrogate(WChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string JsonString(const WString& value) {
    std::string out = "\"";
    out.reserve(value.size() + 2);
    const WStringView units(value);
    std::size_t plain = 0;  // where the units since the last escape start: written out together
    for (std::size_t i = 0; i < units.size(); ++i) {
        const WChar c = units[i];
        if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            ++i;
            continue;
        }
        const bool escaped =
            c == u'"' || c == u'\\' || SteersTerminal(c) || IsHighSurrogate(c) || IsLowSurrogate(c);
        if (!escaped) continue;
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
