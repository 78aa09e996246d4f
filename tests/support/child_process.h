#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>

namespace zyld::test {

// What a child returns when the system would not let it set up what the test needs.
inline constexpr int kChildSkipped = 77;

// Starts body in a forked child process, as a host of its own; the child ends with body's
// result as its exit status, without running anything of the parent's clean-up.
pid_t StartChild(const std::function<int()>& body);

// The child's exit status; -N when signal N ended it.
int WaitForChild(pid_t child);

// Runs body in a child process and waits for it.
int RunInChild(const std::function<int()>& body);

// Runs body in a child process as a user without privileges: permissions hold for it even when
// the tests run as the administrator, who is then handed the tree first.
int RunUnprivileged(const std::filesystem::path& tree, const std::function<int()>& body);

// Runs body in a child process that sees an empty file system of that many bytes at folder
// (a tmpfs in a mount namespace of its own, private to the user). kChildSkipped when the system
// does not allow it.
int RunWithSmallFileSystem(const std::filesystem::path& folder, std::size_t bytes,
                           const std::function<int()>& body);

}  // namespace zyld::test
