#pragma once

#include <string>
#include <vector>

namespace zyld::host {

// Exit codes of the host program.
enum ExitCode : int {
    kExitOk = 0,
    kExitRefused = 1,  // the work was not done (wrong password, creation failed, output lost...)
    kExitUsage = 2,    // the command line or the input is wrong
    // The module could not be loaded, the tool failed (crashed, killed, out of time), or an
    // unexpected error.
    kExitInternal = 3,
    kExitMissing = 4,  // the digital ID named does not exist
};

using Arguments = std::vector<std::string>;

struct Command;

// The commands of the host program, in the order its help lists them.
const std::vector<const Command*>& AllCommands();

// Each command's table, defined beside its run.
const Command& NewCommand();
const Command& CreateCommand();
const Command& ValidateCommand();
const Command& ExportCommand();
const Command& ShowCommand();
const Command& PasswdCommand();
const Command& ListCommand();
const Command& ImportCommand();
const Command& DeleteCommand();
const Command& ExportIdCommand();
const Command& SignCommand();

// zyldsign --version: the program's and the module's version, the module's file, the registry
// file read, and the tool that would run, with the tool's own version.
int RunVersion();

}  // namespace zyld::host
