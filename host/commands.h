#pragma once

#include <string>
#include <vector>

namespace zyld::host {

// Exit codes of the host program.
enum ExitCode : int {
    kExitOk = 0,
    kExitRefused = 1,   // the module did not do the work (wrong password, creation failed...)
    kExitUsage = 2,     // the command line or the input is wrong
    kExitInternal = 3,  // the module could not be loaded or reported an unexpected error
};

using Arguments = std::vector<std::string>;

int RunCreate(const Arguments& args);
int RunNew(const Arguments& args);
int RunValidate(const Arguments& args);
int RunExport(const Arguments& args);

}  // namespace zyld::host
