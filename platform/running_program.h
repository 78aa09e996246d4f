#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wide_string.h"

namespace zyld::platform {

// The arguments the program was started with, after its own name, as UTF-8: on POSIX argv's
// bytes as given; on Windows taken from the UTF-16 command line, which holds every character
// (argv has them in the ANSI code page, which lacks most).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The text or file name an argument of ProgramArguments stands for, and back: on POSIX the bytes
// of a name that is no valid UTF-8 are kept (as FromNarrow keeps them), so that such a file can
// be named on the command line; on Windows the arguments are UTF-8 of UTF-16 already.
WString FromArgument(std::string_view argument);
std::string ToArgument(WStringView text);

// The folder of the running program's file, without a trailing separator; nothing when the
// system cannot tell.
std::optional<WString> ProgramFolder();

}  // namespace zyld::platform
