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

}  // namespace zyld::host
