#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/wide_string.h"

namespace zyld::platform {

enum class ChildOutcome {
    NotStarted,
    Succeeded,  // exited with status 0 within its limit
    Failed,     // exited with another status, or was ended by a signal
    // Ended within its limit, but a host that reaps children itself took its status first.
    EndedUnseen,
    TimedOut,  // still running at its limit, and killed
};

// A child whose status a host took counts as succeeded: what it wrote is still checked by
// whoever reads its output, and hosts that reap their children must keep working.
inline bool IsSuccess(ChildOutcome outcome) {
    return outcome == ChildOutcome::Succeeded || outcome == ChildOutcome::EndedUnseen;
}

// How a child reads its arguments.
enum class ChildArguments {
    // From the narrow command line of its run-time (the ANSI code page on Windows): a child
    // whose arguments do not all reach it whole (ReachesNarrowChild) is not started.
    Narrow,
    // As UTF-8 from the wide command line, as OpenSSL's programs on Windows do when
    // OPENSSL_WIN32_UTF8 is in their environment, which the child then gets: every argument
    // must reach it whole (ReachesUtf8Child). On POSIX the same as Narrow.
    OpenSslUtf8,
};

struct ChildRequest {
    // The program (an absolute path) and its arguments, passed as they are, never through a
    // shell.
    std::vector<WString> argv;
    WString workFolder;
    std::int32_t timeLimitMs = 0;
    // Bytes for the child's standard input, which is closed after them; without them the child
    // reads an empty input.
    std::optional<std::string> input;
    ChildArguments arguments = ChildArguments::Narrow;
};

// Runs a child process with standard output and error discarded, no other descriptor of ours
// and core dumps disabled (its memory may hold a password), and waits for it up to its time
// limit. A child still running then is killed. The child is always reaped. Safe inside a host
// process: no signal disposition is changed.
ChildOutcome RunChild(const ChildRequest& request);

// Runs a child as RunChild does, with an empty standard input, and keeps what it writes to its
// standard output: at most maxBytes, read until it ends or its time limit passes (it is killed
// then). Nothing when it could not be started or the request carries input. For a program's
// report on itself, such as its version.
std::optional<std::string> ReadChildOutput(const ChildRequest& request, std::size_t maxBytes);

// Runs several children at once and waits for all; outcome i belongs to request i.
std::vector<ChildOutcome> RunChildren(std::span<const ChildRequest> requests);

}  // namespace zyld::platform
