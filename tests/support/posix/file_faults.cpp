#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/durable/posix/file_calls.h"
#include "tests/support/file_faults_system.h"

namespace zyld::test::system {
namespace {

using platform::durable::Calls;
using platform::durable::SystemFileCalls;

int ErrorNumber(FileError error) {
    switch (error) {
        case FileError::Io:
            return EIO;
        case FileError::NoSpace:
            return ENOSPC;
        case FileError::Quota:
            return EDQUOT;
        case FileError::CrossDevice:
            return EXDEV;
        case FileError::Permission:
            return EPERM;
    }
    return EIO;
}

// True, with errno set, when the plan fails this call.
bool Fails(FileCall call) {
    const auto error = FileCallPlan::Current()->Enter(call);
    // Set after Enter has returned, because an action run inside it may change errno itself.
    if (error) errno = ErrorNumber(*error);
    return error.has_value();
}

// The constant true lets it end a chain of conditions, so errno is set only when the tests before
// it hold.
bool Refuse(int error) {
    errno = error;
    return true;
}

int Open(int folder, const char* path, int flags, mode_t mode) {
    // O_TMPFILE contains the bit of O_DIRECTORY, so the whole mask is compared; a plain non-zero
    // test would also catch the opening of a folder.
    if ((flags & O_TMPFILE) == O_TMPFILE && FileCallPlan::Current()->noUnnamedFiles()) {
        // The refused call is still entered, so it counts in the numbering used by KillAtCall and
        // FailFromCall; the error it may return gives way to EOPNOTSUPP.
        FileCallPlan::Current()->Enter(FileCall::Open);
        errno = EOPNOTSUPP;
        return -1;
    }
    if (Fails(FileCall::Open)) return -1;
    return SystemFileCalls().open(folder, path, flags, mode);
}

int Link(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    if (Fails(FileCall::Link)) return -1;
    // Without /proc the descriptor's path is missing, and without privilege a link by descriptor
    // is refused as if nothing stood there.
    if (FileCallPlan::Current()->noProc() &&
        (std::strncmp(from, "/proc/", 6) == 0 || (flags & AT_EMPTY_PATH) != 0) && Refuse(ENOENT)) {
        return -1;
    }
    return SystemFileCalls().link(fromFolder, from, toFolder, to, flags);
}

int Rename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    if (Fails(FileCall::Rename)) return -1;
    return SystemFileCalls().rename(fromFolder, from, toFolder, to, flags);
}

int Remove(int folder, const char* path, int flags) {
    if (Fails(FileCall::Remove)) return -1;
    return SystemFileCalls().remove(folder, path, flags);
}

int Sync(int fd) {
    struct stat info {};
    // Files and folders are synced through one table entry, so the descriptor's type decides the
    // kind; if fstat fails, it counts as a file.
    const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    if (Fails(folder ? FileCall::FolderSync : FileCall::Sync)) return -1;
    return SystemFileCalls().sync(fd);
}

int Lock(int fd, int operation) {
    if (Fails(FileCall::Lock)) return -1;
    return SystemFileCalls().lock(fd, operation);
}

ssize_t Write(int fd, const void* bytes, size_t count, off_t offset) {
    if (Fails(FileCall::Write)) return -1;
    // Ten bytes become five, while a single byte stays one, since a write of none would never get
    // a caller's loop to its end.
    if (FileCallPlan::Current()->shortWrites() && count > 1) count /= 2;
    return SystemFileCalls().write(fd, bytes, count, offset);
}

int Resize(int fd, off_t length) {
    if (Fails(FileCall::Resize)) return -1;
    return SystemFileCalls().resize(fd, length);
}

int Reserve(int fd, int mode, off_t offset, off_t length) {
    if (Fails(FileCall::Reserve)) return -1;
    return SystemFileCalls().reserve(fd, mode, offset, length);
}

}  // namespace

void InstallFileCallStandIns() {
    // The entries are matched to the table's fields by position, so their order matters.
    Calls() = {Open, Link, Rename, Remove, Sync, Lock, Write, Resize, Reserve};
}

void RestoreFileCalls() { Calls() = SystemFileCalls(); }

bool MakesFileCall(FileCall) { return true; }

}  // namespace zyld::test::system
