#pragma once

#include "platform/wide_string.h"

namespace zyld::platform {

// Opens a file with the program the user's desktop associates with it, started detached in
// workFolder (a relative path is taken from there). True when the opener was started; what it
// then does is not followed.
bool OpenWithAssociatedProgram(const WString& path, const WString& workFolder);

}  // namespace zyld::platform
