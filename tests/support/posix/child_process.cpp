/*
 * Runs test bodies in forked children, so that a change of user or of mounts ends with the child.
 * The two special runners wrap the body in a function that prepares the child first; when that
 * fails they return kChildSkipped and the body does not run.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace zyld::test {
namespace {

namespace fs = std::filesystem;

// The account of the system's user without privileges.
constexpr uid_t kNobody = 65534;

// The text must go out in a single write, as the kernel accepts an ID map only whole.
bool WriteSmallFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// A mount namespace of our own: directly when we may, else inside a user namespace in which
// we are the administrator.
bool EnterOwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) == 0) return true;
    // Read before unshare, because inside the new user namespace the IDs are unmapped until the
    // maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // Must precede gid_map: the kernel refuses an unprivileged group map until setgroups is
    // denied.
    WriteSmallFile("/proc/self/setgroups", "deny");
    // For user 1000 this writes "0 1000 1": 0 inside stands for 1000 outside, in a range of one.
    return WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace

pid_t StartChild(const std::function<int()>& body) {
    // Output still buffered would be copied into the child and could appear twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // Only the low eight bits of the result reach the parent, so a body should return 0 to 255.
    if (child == 0) ::_exit(body());
    return child;
}

int WaitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // Far below any negated signal number, so it cannot be taken for one.
        if (errno != EINTR) return -1000;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

int RunInChild(const std::function<int()>& body) { return WaitForChild(StartChild(body)); }

int RunUnprivileged(const fs::path& tree, const std::function<int()>& body) {
    return RunInChild([&] {
        if (::geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(tree)) {
                ::lchown(entry.path().c_str(), kNobody, kNobody);
            }
            // The groups go before the user, since after setresuid the process may no longer
            // change them.
            if (::lchown(tree.c_str(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 ||
                ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                ::setresuid(kNobody, kNobody, kNobody) != 0) {
                return kChildSkipped;
            }
        }
        return body();
    });
}

int RunWithSmallFileSystem(const fs::path& folder, std::size_t bytes,
                           const std::function<int()>& body) {
    return RunInChild([&] {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        // The mounts are made private before the tmpfs is mounted, or it could spread to the
        // parent's namespace.
        if (!EnterOwnMountNamespace() ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return kChildSkipped;
        }
        return body();
    });
}

}  // namespace zyld::test
