#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/secret.h"
#include "platform/wide_string.h"

namespace zyld::platform {

// How a child ended.
enum class ChildEnd {
    NotStarted,
    Exited,  // ended by itself within its limit, with an exit status
    // Ended by a signal (POSIX) or an unhandled exception (Windows), within its limit: it
    // crashed, or someone killed it.
    Killed,
    TimedOut,        // still running at its limit, and killed
    OutputTooLarge,  // wrote more than its reader takes, and was killed
    // Ended within its limit, but a host that reaps children itself took its status first.
    EndedUnseen,
};

struct ChildOutcome {
    ChildEnd end = ChildEnd::NotStarted;
    // Exited: the exit status. Killed: the signal, or the exception's code. Otherwise 0.
    std::uint32_t code = 0;

    bool operator==(const ChildOutcome&) const = default;
};

// A child whose status a host took counts as succeeded: what it wrote is still checked by
// whoever reads its output, and hosts that reap their children must keep working.
inline bool IsSuccess(const ChildOutcome& outcome) {
    return (outcome.end == ChildEnd::Exited && outcome.code == 0) ||
           outcome.end == ChildEnd::EndedUnseen;
}

// What ended a killed child, for a message: "signal 11 (Segmentation fault)", or on Windows
// "exception 0xC0000005".
std::string DescribeKill(std::uint32_t code);

// One variable of a child's environment.
struct EnvironmentEntry {
    std::string name;
    WString value;

    bool operator==(const EnvironmentEntry&) const = default;
};
using ChildEnvironment = std::vector<EnvironmentEntry>;

// What a program of the system needs of the environment, whoever starts it, made from the
// system's own facts and never from this process's environment: on POSIX a search path of the
// system's folders and the C locale; on Windows the system's folder variables and a search
// path of the system's folders.
ChildEnvironment SystemChildEnvironment();

// How a child reads its arguments.
enum class ChildArguments {
    // From the narrow command line of its run-time (the ANSI code page on Windows): a child
    // whose arguments do not all reach it whole (ReachesNarrowChild) is not started.
    Narrow,
    // As UTF-8 from the wide command line, as OpenSSL's programs on Windows do when
    // OPENSSL_WIN32_UTF8 is in their environment, which the runner then adds to the child's:
    // every argument must reach it whole (ReachesUtf8Child). On POSIX the same as Narrow.
    OpenSslUtf8,
};

struct ChildRequest {
    // The program (an absolute path) and its arguments, passed as they are, never through a
    // shell.
    std::vector<WString> argv;
    WString workFolder;
    std::int32_t timeLimitMs = 0;
    // Bytes for the child's standard input, which is closed after them; without them the child
    // reads an empty input. Wiped when the request goes: it may be a password.
    std::optional<SecretBytes> input;
    // The child's whole environment: nothing of this process's own reaches it.
    ChildEnvironment environment;
    ChildArguments arguments = ChildArguments::Narrow;
};

// Runs a child process with standard output and error discarded, no other descriptor of ours
// and core dumps disabled (its memory may hold a password), and waits for it up to its time
// limit. A child still running then is killed. The child is always reaped. Safe inside a host
// process: no signal disposition is changed.
ChildOutcome RunChild(const ChildRequest& request);

// What a child wrote to its standard output, and how it ended.
struct ChildOutput {
    ChildOutcome outcome;
    std::string text;  // at most the bytes wanted
};

// Runs a child as RunChild does, with an empty standard input, and keeps what it writes to its
// standard output: at most maxBytes, read until it ends or its time limit passes. A child that
// writes more is killed (OutputTooLarge). Not started when the request carries input. For a
// program's report on itself, such as its version.
ChildOutput ReadChildOutput(const ChildRequest& request, std::size_t maxBytes);

// Runs several children at once and waits for all; outcome i belongs to request i.
std::vector<ChildOutcome> RunChildren(std::span<const ChildRequest> requests);

}  // namespace zyld::platform
