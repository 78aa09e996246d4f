#pragma once

#include "platform/wide_string.h"

namespace zyld::kit {

// Opens a file with the program associated with it, started in workFolder. False when no
// program could be started for it.
bool OpenWithAssociatedProgram(const WString& path, const WString& workFolder);

}  // namespace zyld::kit
