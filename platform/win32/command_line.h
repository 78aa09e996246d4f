#pragma once

#include <vector>

#include "platform/wide_string.h"

namespace zyld::platform::win32 {

// Joins an argument vector into one command line that the C run-time's parser (and
// CommandLineToArgvW) splits back into exactly these arguments. The program comes first, always
// in double quotes; the parser takes it up to the next quote without escapes, so it must hold
// no quote itself. Every other argument stands in quotes unless it is made only of ASCII
// letters, digits, '-', '_' and '.', so that options and numbers stand bare and every path in
// quotes. Inside quotes a quote is escaped with a backslash, and the backslashes before a quote
// or before the closing quote are doubled; other backslashes stay as they are.
WString JoinCommandLine(const std::vector<WString>& argv);

}  // namespace zyld::platform::win32
