#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/wide_string.h"

namespace zyld::platform {

enum class ChildOutcome { NotStarted, Ended, TimedOut };

struct ChildRequest {
    // The program and its arguments, passed as they are, never through a shell. A program
    // without a separator is looked up on the search path.
    std::vector<WString> argv;
    WString workFolder;
    std::int32_t timeLimitMs = 0;
    // Bytes for the child's standard input, which is closed after them; without them the child
    // reads an empty input.
    std::optional<std::string> input;
};

// Runs a child process with standard output and error discarded and no other descriptor of
// ours, and waits for it up to its time limit. A child still running then is killed. The child
// is always reaped. Safe inside a host process: no signal disposition is changed.
ChildOutcome RunChild(const ChildRequest& request);

// Runs several children at once and waits for all; outcome i belongs to request i.
std::vector<ChildOutcome> RunChildren(std::span<const ChildRequest> requests);

}  // namespace zyld::platform
