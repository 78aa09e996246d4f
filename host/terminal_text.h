#pragma once

#include <string>

#include "platform/wide_string.h"

namespace zyld::host {

// Characters that would steer a terminal rather than show: C0 and C1 controls, the
// bidirectional controls (U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) and the line and
// paragraph separators (U+2028, U+2029).
bool SteersTerminal(char32_t c);

// A text as a terminal table shows it: UTF-8 in which every character that steers the
// terminal or that it cannot show is U+FFFD, and the columns it takes there.
struct TerminalText {
    std::string utf8;
    int columns = 0;
};
TerminalText ForTerminal(WStringView text);

// The same cut to at most maxColumns columns: a text that is wider ends in "…" at that width.
TerminalText ForTerminal(WStringView text, int maxColumns);

// A file name as the user can type it back: the name itself when it shows as it is, else in the
// shell's $'...' quoting, with \xHH for each byte that is no UTF-8 and for the control
// characters, and \uHHHH for the other characters that would steer the terminal. Given as an
// argument in that quoting, the name comes back whole to the program.
std::string TypedFileName(WStringView name);

// A JSON string that reaches a terminal harmless: what would steer it, and unpaired
// surrogates (file names that are no valid UTF-8), stand escaped.
std::string JsonString(const WString& value);

}  // namespace zyld::host
