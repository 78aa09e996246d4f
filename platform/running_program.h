#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/wide_string.h"

namespace zyld::platform {

// The arguments the program was started with, after its own name, as UTF-8: on POSIX argv's
// bytes as given; on Windows taken from the UTF-16 command line, which holds every character
// (argv has them in the ANSI code page, which lacks most).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The folder of the running program's file, without a trailing separator; nothing when the
// system cannot tell.
std::optional<WString> ProgramFolder();

}  // namespace zyld::platform
