#include "platform/shell_open.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/posix/native_path.h"

extern char** environ;

namespace zyld::platform {
namespace {

constexpr std::string_view kOpener = "xdg-open";
// How long the opener has to fail before it counts as started, and how often it is looked at.
constexpr long kVerdictWaitNs = 2'000'000'000L;
constexpr long kVerdictPollNs = 20'000'000L;

// The opener's full path from the search path, found before forking: the child may only make
// async-signal-safe calls.
std::optional<std::string> FindOpener() {
    const std::string searchPath = GetEnvironmentVariable("PATH").value_or("/usr/bin:/bin");
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::string folder = searchPath.substr(start, end - start);
        if (!folder.empty()) {
            std::string candidate = folder + "/" + std::string(kOpener);
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// In the grandchild: standard streams on /dev/null, no other descriptor of the host, every
// signal at its default, then the opener.
[[noreturn]] void RunOpener(const char* folder, int nullFd, char* const argv[]) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaults, nullptr);
    if (::chdir(folder) != 0) ::_exit(127);
    for (int fd = 0; fd < 3; ++fd) ::dup2(nullFd, fd);
    ::close_range(3, ~0u, 0);
    ::execve(argv[0], argv, environ);
    ::_exit(127);
}

// In the middle child: starts the opener and waits a while for its verdict. An opener that
// fails (no program for the file, nothing to show it on) says so at once; one that is still
// running has started the viewer, or is the viewer itself. Exits 0 for those, 1 for a failure.
[[noreturn]] void StartOpener(const char* folder, int nullFd, char* const argv[]) {
    ::setsid();
    // The host may ignore SIGCHLD, which would take the opener's status away.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &defaults, nullptr);
    const pid_t opener = ::_Fork();
    if (opener == 0) RunOpener(folder, nullFd, argv);
    if (opener < 0) ::_exit(1);
    const struct timespec pause { 0, kVerdictPollNs };
    for (long waited = 0; waited < kVerdictWaitNs; waited += kVerdictPollNs) {
        int status = 0;
        const pid_t ended = ::waitpid(opener, &status, WNOHANG);
        if (ended == opener) ::_exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
        if (ended < 0 && errno != EINTR) ::_exit(1);
        ::nanosleep(&pause, nullptr);
    }
    ::_exit(0);
}

}  // namespace

bool OpenWithAssociatedProgram(const WString& path, const WString& workFolder) {
    if (path.empty()) return false;
    const std::optional<std::string> opener = FindOpener();
    if (!opener) return false;
    // An absolute path: a name beginning with "-" cannot become an option of the opener, nor a
    // name with a colon a web address.
    WString target = path;
    if (target.front() != kPathSeparator) {
        WString base = workFolder;
        AppendSeparator(base);
        target = base + target;
    }
    std::string program = *opener;
    std::string argument = posix::NativePath(target);
    const std::string folder = posix::NativePath(workFolder.empty() ? WString(u"/") : workFolder);
    char* const argv[] = {program.data(), argument.data(), nullptr};

    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullFd < 0) return false;
    // Fork twice so that the opener belongs to no one in the host: the middle child waits for
    // the opener's verdict, ends and is reaped here; an opener still running is never left for
    // the host to reap.
    const pid_t middle = ::fork();
    if (middle == 0) StartOpener(folder.c_str(), nullFd, argv);
    ::close(nullFd);
    if (middle < 0) return false;
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zyld::platform
