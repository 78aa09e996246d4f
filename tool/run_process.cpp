/*
 * Hands one command to the platform's child runner and reduces the outcome to a yes or no.
 */
#include "tool/run_process.h"

#include "platform/process.h"
#include "platform/text.h"

namespace zyld {

bool RunProcess(const std::vector<WString>& command, const WString& workFolder,
                std::int32_t timeLimitMs, const std::optional<WString>& password) {
    platform::ChildRequest request{command, workFolder, timeLimitMs, std::nullopt};
    // An empty password still sends its line feed; only an absent one sends no input.
    if (password) request.input = platform::ToNarrow(*password) + '\n';
    return platform::RunChild(request) == platform::ChildOutcome::Ended;
}

}  // namespace zyld
