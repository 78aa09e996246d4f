/*
 * Settles which program file a tool run starts and whether it may be started at all. The path
 * comes from the given folder or the search path, and either one then has to pass the platform's
 * distrust check.
 */
#include "tool/tool_program.h"

#include "platform/paths.h"

namespace zyld {

ToolProgram FindToolProgram(const WString& toolFolder) {
    ToolProgram program;
    if (toolFolder.empty()) {
        const auto found = platform::FindOnSearchPath(platform::kToolProgramName);
        if (!found) {
            program.refusal = platform::ProgramDistrust{platform::ProgramDistrust::Reason::Missing,
                                                        WString(platform::kToolProgramName)};
            return program;
        }
        program.path = *found;
    } else {
        program.path = toolFolder + WString(platform::kToolProgramName);
    }
    program.refusal = platform::DistrustOfProgram(program.path);
    // A refused program leaves no path behind, so a caller that looks only at the path cannot
    // start it.
    if (program.refusal) program.path.clear();
    return program;
}

}  // namespace zyld
