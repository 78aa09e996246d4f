#pragma once

#include <string>
#include <vector>

namespace zyld::host {

// Exit codes of the host program.
enum ExitCode : int {
    kExitOk = 0,
    kExitRefused = 1,  // the module did not do the work (wrong password, creation failed...)
    kExitUsage = 2,    // the command line or the input is wrong
    // The module could not be loaded, the tool failed (crashed, killed, out of time), or an
    // unexpected error.
    kExitInternal = 3,
};

using Arguments = std::vector<std::string>;

int RunCreate(const Arguments& args);
int RunNew(const Arguments& args);
int RunValidate(const Arguments& args);
int RunExport(const Arguments& args);

}  // namespace zyld::host
