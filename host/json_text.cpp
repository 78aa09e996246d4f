/*
 * Builds a quoted JSON string from UTF-16 text, gathering ordinary units into runs that are
 * converted to UTF-8 together and escaping the others one by one.
 */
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
    WString plain;  // the units since the last escape, written out as UTF-8 together
    for (std::size_t i = 0; i < value.size(); ++i) {
        const WChar c = value[i];
        // A valid pair is kept whole in the run, because neither half can be converted to UTF-8
        // alone; the inner ++i skips the second half.
        if (IsHighSurrogate(c) && i + 1 < value.size() && IsLowSurrogate(value[i + 1])) {
            plain += c;
            plain += value[++i];
            continue;
        }
        const bool escaped =
            c == u'"' || c == u'\\' || SteersTerminal(c) || IsHighSurrogate(c) || IsLowSurrogate(c);
        if (!escaped) {
            plain += c;
            continue;
        }
        // The run has to be written before the escape, or the text would change order.
        out += platform::ToUtf8(plain);
        plain.clear();
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out + platform::ToUtf8(plain) + "\"";
}

}  // namespace zyld::host
