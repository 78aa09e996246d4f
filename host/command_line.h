#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/options.h"
#include "platform/secret.h"
#include "platform/wide_string.h"

namespace zyld::host {

// Prints the message and the command's help to standard error; the usage exit code.
int UsageError(const std::string& message, const char* help);

// A command's arguments with exactly this many file arguments, the value options, and the
// switches --password-stdin, --help and the extra ones. Nothing when the command must not go on:
// exitCode is then that of the help it printed or of the usage error.
std::optional<ParsedOptions> ParseCommand(const Arguments& args, std::size_t positionals,
                                          const std::vector<std::string>& valueOptions,
                                          const char* help, int& exitCode,
                                          const std::vector<std::string>& extraSwitches = {});

// The password: from the first line of standard input with --password-stdin, else asked for at
// the terminal (twice when confirm), as UTF-8. Nothing, after saying why, when none was given.
std::optional<platform::SecretBytes> AskPassword(const ParsedOptions& parsed, bool confirm);

// The user's store folder, made if missing; nothing, after saying why, when the user has no
// application-data folder.
std::optional<WString> UserStore();

}  // namespace zyld::host
