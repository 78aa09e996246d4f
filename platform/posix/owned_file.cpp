/*
 * Creates files marked as in use by a running process, and clears away those whose process has
 * gone. The mark is a lock held through the open descriptor: Create and CreateAt take it, an
 * OwnedFile holds it until Release or Remove, and RemoveAbandonedFiles deletes a file only after
 * getting the lock itself. Creator and cleaner each compare the locked file with the one under the
 * name, since the name may have changed hands before the lock was taken.
 */
#include "platform/owned_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/owned_names.h"
#include "platform/paths.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/native_path.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

using posix::Descriptor;

constexpr int kUniqueNameAttempts = 64;

// The mark of a file in use is an exclusive lock on it, which ends with the process that holds
// it however that process ends.
bool Mark(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file is created under its name, then marked, then checked to be still the one under that
// name: a cleaner that took it in between (finding it unmarked) makes us try another name.
Descriptor CreateMarked(const std::string& path, mode_t mode, int& error) {
    // O_EXCL makes the open fail if the name exists in any form, so a file or link already there
    // is never taken over.
    Descriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.valid()) {
        error = errno;
        return {};
    }
    struct stat own {};
    struct stat named {};
    if (!Mark(fd.get()) || ::fstat(fd.get(), &own) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        !SameFile(own, named)) {
        // EEXIST is the one error after which Create goes on to another name, so a lost race is
        // reported as a name already taken.
        error = EEXIST;
        return {};
    }
    return fd;
}

// The process's umask still takes bits away: with 022, 0666 becomes 0644.
mode_t ModeFor(FileAccess access) { return access == FileAccess::OwnerOnly ? 0600 : 0666; }

}  // namespace

std::optional<OwnedFile> OwnedFile::Create(const WString& folder, WStringView prefix,
                                           FileAccess access) {
    WString base = folder;
    AppendSeparator(base);
    const std::string narrowPrefix = ToNarrow(prefix);
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const WString candidate = base + FromNarrow(RandomOwnedName(narrowPrefix));
        int error = 0;
        Descriptor fd = CreateMarked(posix::NativePath(candidate), ModeFor(access), error);
        if (fd.valid()) return OwnedFile(candidate, fd.release());
        // Other errors, such as a missing folder, would come back with every name, so trying on is
        // pointless.
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// The name is the caller's, so there is no second try: a file already there gives nullopt.
std::optional<OwnedFile> OwnedFile::CreateAt(const WString& path, FileAccess access) {
    int error = 0;
    Descriptor fd = CreateMarked(posix::NativePath(path), ModeFor(access), error);
    if (!fd.valid()) return std::nullopt;
    return OwnedFile(path, fd.release());
}

void OwnedFile::Release() {
    // Closing the descriptor gives up the lock but leaves the file, which RemoveAbandonedFiles may
    // then delete if its name fits.
    if (m_handle >= 0) ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

bool OwnedFile::Write(std::string_view bytes) {
    return m_handle >= 0 && posix::RewriteAndFlush(static_cast<int>(m_handle), bytes);
}

void OwnedFile::Remove() {
    // The name goes while the lock is still held, so a cleaner cannot get hold of the file in
    // between.
    if (!m_path.empty()) ::unlink(posix::NativePath(m_path).c_str());
    // With the path cleared, a second call cannot delete a newer file that has since taken the
    // name.
    m_path.clear();
    Release();
}

void RemoveAbandonedFiles(const WString& folder, WStringView prefix) {
    const std::string narrowPrefix = ToNarrow(prefix);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(posix::NativePath(folder).c_str()),
                                                  &::closedir);
    if (!dir) return;
    const int folderFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsOwnedName(entry->d_name, narrowPrefix)) continue;
        // O_NONBLOCK keeps a pipe with a fitting name from halting the loop. The descriptor closes
        // at the end of each round, which drops the lock after the file has been dealt with.
        const Descriptor fd(
            ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat own {};
        struct stat named {};
        // Type and owner are checked before the lock is tried, so other users' files are never
        // locked. A lock that is refused means the file is still in use.
        if (!fd.valid() || ::fstat(fd.get(), &own) != 0 || !S_ISREG(own.st_mode) ||
            own.st_uid != ::geteuid() || !Mark(fd.get())) {
            continue;
        }
        // Between the open and the lock, the owner may have removed the file and another may have
        // been created under its name; that one must stay.
        if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(own, named)) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
    }
}

}  // namespace zyld::platform
