#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/options.h"

namespace zyld::host {

// One option of a command, as its help describes it and its parser takes it.
struct Option {
    std::string name;   // with its dashes: "--key-bits"
    std::string value;  // the value's name in the help ("N"); empty for a switch
    std::string help;   // what it does; a line break starts another line of the help
};

struct Command;

// A command's run, with its arguments parsed by its own table.
using CommandRun = int (*)(const Command& command, const ParsedOptions& parsed);

// A command of the host program: everything its parser needs and everything its help says
// come from here, so that the two cannot disagree.
struct Command {
    std::string name;
    std::string operands;  // as the usage line names them: "ID DEST_FILE"
    std::size_t operandCount = 0;
    std::string summary;      // its line in 'zyldsign --help'
    std::string description;  // what 'zyldsign NAME --help' says before the options
    std::vector<Option> options;
    CommandRun run = nullptr;
};

// The help of a command: its usage line, its description and every option, --help included.
std::string CommandHelp(const Command& command);

// The message ending as a sentence does: with a full stop unless it has one, or a question mark.
std::string Sentence(const std::string& message);

// Prints the message, as a sentence, and the command's help to standard error; the usage exit
// code.
int UsageError(const Command& command, const std::string& message);

// Parses the arguments with the command's table and checks the number of operands. Nothing when
// the command must not go on: --help was printed (exitCode 0) or the arguments were wrong (the
// usage error printed, exitCode 2).
std::optional<ParsedOptions> ParseArguments(const Command& command, const Arguments& args,
                                            int& exitCode);

// Joins option groups into one table.
std::vector<Option> Options(std::initializer_list<std::vector<Option>> groups);

}  // namespace zyld::host
