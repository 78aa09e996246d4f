#pragma once

#include "host/commands.h"

namespace zyld::host {

// The user's digital ID store managed from scripts, as the signature dialog's Import, Del and
// Export buttons manage it.
int RunImport(const Arguments& args);
int RunDelete(const Arguments& args);
int RunExportId(const Arguments& args);

}  // namespace zyld::host
