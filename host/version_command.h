#pragma once

#include "host/commands.h"

namespace zyld::host {

// zyldsign --version: the program's and the module's version, the module's file, the registry
// file read, and the tool that would run, with the tool's own version.
int RunVersion();

}  // namespace zyld::host
