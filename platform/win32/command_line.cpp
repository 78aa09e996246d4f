/*
 * Builds a Windows command line by appending each argument to one string, quoting whatever is not
 * plainly harmless.
 */
#include "platform/win32/command_line.h"

namespace zyld::platform::win32 {
namespace {

bool IsPlain(WChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_' || c == u'.';
}

bool NeedsQuotes(const WString& argument) {
    // Without quotes an empty argument would vanish from the line.
    if (argument.empty()) return true;
    for (const WChar c : argument) {
        if (!IsPlain(c)) return true;
    }
    return false;
}

void AppendQuoted(WString& line, const WString& argument) {
    if (!NeedsQuotes(argument)) {
        line += argument;
        return;
    }
    line += u'"';
    // A run of backslashes is held back until the next character shows how many to write: in a\"b
    // the run of 1 becomes 3 before the quote.
    std::size_t backslashes = 0;
    for (const WChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        line.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, u'\\');
    line += u'"';
}

}  // namespace

WString JoinCommandLine(const std::vector<WString>& argv) {
    WString line;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        if (i == 0) {
            line += u'"' + argv[0] + u'"';
        } else {
            line += u' ';
            AppendQuoted(line, argv[i]);
        }
    }
    return line;
}

}  // namespace zyld::platform::win32
