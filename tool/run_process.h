#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/wide_string.h"

namespace zyld {

// Runs the tool's argument vector in the working folder and waits up to the time limit; a run
// still going then is killed. A password is handed over on standard input as one line, never on
// the command line. True exactly when the process started and ended within the limit; the
// tool's exit code is not looked at.
bool RunProcess(const std::vector<WString>& command, const WString& workFolder,
                std::int32_t timeLimitMs, const std::optional<WString>& password);

}  // namespace zyld
