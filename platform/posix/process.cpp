#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/paths.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Without a process descriptor (old kernels) an exit is noticed by polling at this pace.
constexpr int kExitPollMs = 10;

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

struct Child {
    pid_t pid = -1;
    int exitFd = -1;   // a process descriptor that becomes readable when the child ends
    int inputFd = -1;  // our end of the child's standard input, non-blocking
    std::string_view pendingInput;
    Clock::time_point deadline;
    std::optional<ChildOutcome> outcome;
};

// SIGPIPE stays blocked for this thread while we feed children, so that a child that exits
// without reading its input cannot kill the host; a SIGPIPE we caused is taken back out.
class SigpipeBlock {
public:
    SigpipeBlock() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;
    ~SigpipeBlock() {
        sigset_t pending;
        sigpending(&pending);
        if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec noWait{};
            while (sigtimedwait(&m_pipe, nullptr, &noWait) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending = false;
};

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// The child starts with an empty signal mask and every signal at its default action, whatever
// the host has ignored or blocked.
bool ResetSignals(posix_spawnattr_t& attributes) {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    return posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) ==
               0;
}

// Standard input from the descriptor, else empty; standard output to the descriptor, else
// discarded.
bool RedirectStreams(posix_spawn_file_actions_t& actions, int inputReadFd, int outputWriteFd,
                     const std::string& workFolder) {
    const bool input =
        inputReadFd >= 0
            ? posix_spawn_file_actions_adddup2(&actions, inputReadFd, 0) == 0
            : posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0;
    const bool output =
        outputWriteFd >= 0
            ? posix_spawn_file_actions_adddup2(&actions, outputWriteFd, 1) == 0
            : posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0;
    return input && output &&
           posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str()) == 0 &&
           posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
}

// "NAME=value" entries of the narrow encoding, and the array of them that a program receives.
class EnvironmentBlock {
public:
    explicit EnvironmentBlock(const ChildEnvironment& environment) {
        for (const EnvironmentEntry& entry : environment) {
            m_entries.push_back(entry.name + '=' + ToNarrow(entry.value));
        }
        for (std::string& entry : m_entries) m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }
    char** get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};

int OpenExitDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// The child's memory may hold a password: it dumps no core. It cannot have read one yet, since
// its input is written only after this.
bool DisableCoreDumps(pid_t pid) {
    const struct rlimit none {};
    return ::prlimit(pid, RLIMIT_CORE, &none, nullptr) == 0;
}

void Finish(Child& child, ChildOutcome outcome) {
    CloseFd(child.exitFd);
    CloseFd(child.inputFd);
    child.outcome = outcome;
}

// How the child ended, once it has; reaps it. A host that reaps children itself (or ignores
// SIGCHLD) leaves nothing to reap: ECHILD means it has ended, unseen.
std::optional<ChildOutcome> Reap(Child& child, int flags) {
    for (;;) {
        int status = 0;
        const pid_t got = ::waitpid(child.pid, &status, flags);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == ECHILD) return ChildOutcome{ChildEnd::EndedUnseen};
        if (got != child.pid) return std::nullopt;
        if (WIFSIGNALED(status)) {
            return ChildOutcome{ChildEnd::Killed, static_cast<std::uint32_t>(WTERMSIG(status))};
        }
        return ChildOutcome{ChildEnd::Exited, static_cast<std::uint32_t>(WEXITSTATUS(status))};
    }
}

// Ends the child with SIGKILL, which no child can ignore or catch (one that ignores SIGTERM would
// keep us waiting without end), and reaps it.
void Kill(Child& child, ChildEnd why) {
    ::kill(child.pid, SIGKILL);
    Reap(child, 0);
    Finish(child, ChildOutcome{why});
}

bool Spawn(const ChildRequest& request, Child& child, int outputWriteFd = -1) {
    // A relative program would be found from the child's working folder.
    if (request.argv.empty() || request.argv.front().empty() ||
        request.argv.front().front() != kPathSeparator) {
        return false;
    }
    std::vector<std::string> args;
    for (const WString& arg : request.argv) args.push_back(ToNarrow(arg));
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int inputPipe[2] = {-1, -1};
    if (request.input && ::pipe2(inputPipe, O_CLOEXEC) != 0) return false;

    SpawnSetup setup;
    EnvironmentBlock environment(request.environment);
    pid_t pid = -1;
    int rc = EINVAL;
    if (ResetSignals(setup.attributes) &&
        RedirectStreams(setup.actions, inputPipe[0], outputWriteFd, ToNarrow(request.workFolder))) {
        rc = ::posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(),
                           environment.get());
    }
    CloseFd(inputPipe[0]);
    if (rc != 0) {
        CloseFd(inputPipe[1]);
        return false;
    }
    child.pid = pid;
    // Better no run than a password that could end up in a core file.
    if (!DisableCoreDumps(pid)) {
        CloseFd(inputPipe[1]);
        Kill(child, ChildEnd::NotStarted);
        return false;
    }
    child.exitFd = OpenExitDescriptor(pid);
    child.inputFd = inputPipe[1];
    if (child.inputFd >= 0) {
        ::fcntl(child.inputFd, F_SETFL, O_NONBLOCK);
        child.pendingInput = request.input->view();
    }
    child.deadline = Clock::now() + std::chrono::milliseconds(std::max(0, request.timeLimitMs));
    return true;
}

// Writes what the pipe takes now; closes our end when all is written, so that the child sees the
// end of its input, or when the child stopped reading: a broken pipe counts as ready to write
// on every wait, which would turn the wait into a busy loop.
void FeedInput(Child& child) {
    while (child.inputFd >= 0 && !child.pendingInput.empty()) {
        const ssize_t put =
            ::write(child.inputFd, child.pendingInput.data(), child.pendingInput.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (put <= 0) break;
        child.pendingInput.remove_prefix(static_cast<std::size_t>(put));
    }
    CloseFd(child.inputFd);
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 1 << 30));
}

void WaitForAll(std::vector<Child>& children) {
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<Child*> owners;
        int timeout = -1;
        for (Child& child : children) {
            if (child.outcome) continue;
            int wait = MillisecondsUntil(child.deadline);
            if (child.exitFd >= 0) {
                watched.push_back({child.exitFd, POLLIN, 0});
                owners.push_back(&child);
            } else {
                wait = std::min(wait, kExitPollMs);
            }
            if (child.inputFd >= 0) {
                watched.push_back({child.inputFd, POLLOUT, 0});
                owners.push_back(&child);
            }
            timeout = timeout < 0 ? wait : std::min(timeout, wait);
        }
        if (timeout < 0) return;
        if (::poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) return;

        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents != 0 && watched[i].fd == owners[i]->inputFd) {
                FeedInput(*owners[i]);
            }
        }
        for (Child& child : children) {
            if (child.outcome) continue;
            if (const auto ended = Reap(child, WNOHANG)) {
                Finish(child, *ended);
            } else if (Clock::now() >= child.deadline) {
                Kill(child, ChildEnd::TimedOut);
            }
        }
    }
}

// Reads what the child writes until it closes its output or its time limit passes, and one
// byte past maxBytes at most; true when that byte came.
bool ReadOutput(int outputFd, const Child& child, std::size_t maxBytes, std::string& output) {
    char chunk[4096];
    while (output.size() <= maxBytes) {
        pollfd wait{outputFd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, MillisecondsUntil(child.deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got =
            ::read(outputFd, chunk, std::min(sizeof chunk, maxBytes + 1 - output.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.append(chunk, static_cast<std::size_t>(got));
    }
    if (output.size() <= maxBytes) return false;
    output.resize(maxBytes);
    return true;
}

}  // namespace

std::string DescribeKill(std::uint32_t code) {
    const char* name = ::sigdescr_np(static_cast<int>(code));
    return "signal " + std::to_string(code) + (name ? std::string(" (") + name + ")" : "");
}

ChildOutput ReadChildOutput(const ChildRequest& request, std::size_t maxBytes) {
    ChildOutput result;
    int outputPipe[2] = {-1, -1};
    if (request.input || ::pipe2(outputPipe, O_CLOEXEC) != 0) return result;
    std::vector<Child> children(1);
    Child& child = children.front();
    const bool started = Spawn(request, child, outputPipe[1]);
    CloseFd(outputPipe[1]);
    if (started && ReadOutput(outputPipe[0], child, maxBytes, result.text)) {
        Kill(child, ChildEnd::OutputTooLarge);
    }
    CloseFd(outputPipe[0]);
    if (!started) return result;
    WaitForAll(children);
    if (!child.outcome) Kill(child, ChildEnd::TimedOut);
    result.outcome = *child.outcome;
    return result;
}

std::vector<ChildOutcome> RunChildren(std::span<const ChildRequest> requests) {
    SigpipeBlock sigpipeBlock;
    std::vector<Child> children(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!Spawn(requests[i], children[i])) {
            children[i].outcome = ChildOutcome{ChildEnd::NotStarted};
        } else {
            FeedInput(children[i]);
        }
    }
    WaitForAll(children);
    std::vector<ChildOutcome> outcomes;
    for (Child& child : children) {
        if (!child.outcome) Kill(child, ChildEnd::TimedOut);
        outcomes.push_back(*child.outcome);
    }
    return outcomes;
}

ChildOutcome RunChild(const ChildRequest& request) {
    return RunChildren(std::span<const ChildRequest>(&request, 1)).front();
}

}  // namespace zyld::platform
