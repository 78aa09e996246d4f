/*
 * Opens files that have no name and links them to one later, with errno telling the caller which
 * fallback applies.
 */
#include "platform/durable/posix/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zyld::platform::posix {

Descriptor OpenUnnamedFile(const std::string& folder, mode_t mode) {
    return Descriptor(
        durable::Calls().open(AT_FDCWD, folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
}

bool UnnamedFilesUnsupported(int error) {
    // A kernel that does not know O_TMPFILE sees a folder opened for writing and reports EISDIR.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool GiveName(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is a symbolic link, so without AT_SYMLINK_FOLLOW the link itself would be
    // named.
    if (durable::Calls().link(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
        return true;
    }
    if (errno != ENOENT) return false;
    return durable::Calls().link(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

bool NamingUnsupported(int error) { return error == ENOENT || error == EPERM; }

}  // namespace zyld::platform::posix
