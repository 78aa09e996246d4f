#pragma once

#include <optional>

#include "platform/programs.h"
#include "platform/wide_string.h"

namespace zyld {

// The certificate tool's program as a run of it would start it.
struct ToolProgram {
    // Its absolute path; empty when no program was found or the one found was refused.
    WString path;
    // Why the program found was refused: someone other than the user or the administrator could
    // change it, or it is missing. The tool then counts as missing.
    std::optional<platform::ProgramDistrust> refusal;
};

// The tool in the tool folder (ending in a separator), or on the search path when the folder is
// empty; made absolute now, before any run changes its working folder.
ToolProgram FindToolProgram(const WString& toolFolder);

}  // namespace zyld
