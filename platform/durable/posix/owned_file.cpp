#include "platform/durable/owned_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/durable/file_change.h"
#include "platform/durable/folder_lock.h"
#include "platform/durable/owned_names.h"
#include "platform/durable/posix/descriptor.h"
#include "platform/paths.h"
#include "platform/posix/native_path.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

using durable::Calls;
using posix::Descriptor;

constexpr int kUniqueNameAttempts = 64;
constexpr auto kLongestWaitForAChange = std::chrono::seconds(10);
constexpr auto kPauseBetweenTries = std::chrono::milliseconds(5);

// The lock of a file in use is an exclusive lock on it, which ends with the process that holds
// it however that process ends.
bool Lock(int fd) { return Calls().lock(fd, LOCK_EX | LOCK_NB) == 0; }

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file is created under its name, then locked, then checked to be still the one under that
// name: a sweep that took it in between (finding it unlocked) makes us try another name.
Descriptor CreateLocked(const std::string& path, mode_t mode, int& error) {
    Descriptor fd(Calls().open(AT_FDCWD, path.c_str(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.valid()) {
        error = errno;
        return {};
    }
    struct stat own {};
    struct stat named {};
    if (!Lock(fd.get())) {
        // Locked by a sweep that takes it: another name. Else the file cannot be locked at all.
        error = errno == EWOULDBLOCK ? EEXIST : errno;
        if (error != EEXIST) Calls().remove(AT_FDCWD, path.c_str(), 0);
        return {};
    }
    if (::fstat(fd.get(), &own) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        !SameFile(own, named)) {
        error = EEXIST;
        return {};
    }
    return fd;
}

mode_t ModeFor(FileAccess access) { return access == FileAccess::OwnerOnly ? 0600 : 0666; }

// The content of a file that may hold a record of a change, read through its descriptor.
std::string ReadHead(int fd, std::size_t most) {
    std::string content;
    char chunk[16384];
    while (content.size() <= most) {
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(content.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        content.append(chunk, static_cast<std::size_t>(got));
    }
    return content;
}

}  // namespace

std::optional<OwnedFile> OwnedFile::Create(const WString& folder, FileAccess access) {
    WString base = folder;
    AppendSeparator(base);
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const WString candidate = base + FromNarrow(RandomOwnedName());
        int error = 0;
        Descriptor fd = CreateLocked(posix::NativePath(candidate), ModeFor(access), error);
        if (fd.valid()) return OwnedFile(candidate, fd.release());
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<OwnedFile> OwnedFile::CreateAt(const WString& path, FileAccess access) {
    int error = 0;
    Descriptor fd = CreateLocked(posix::NativePath(path), ModeFor(access), error);
    if (!fd.valid()) return std::nullopt;
    return OwnedFile(path, fd.release());
}

void OwnedFile::Unlock() {
    if (m_handle >= 0) ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

bool OwnedFile::Write(std::string_view bytes) {
    return m_handle >= 0 && posix::RewriteAndFlush(static_cast<int>(m_handle), bytes);
}

void OwnedFile::Remove() {
    if (!m_path.empty()) Calls().remove(AT_FDCWD, posix::NativePath(m_path).c_str(), 0);
    m_path.clear();
    Unlock();
}

// The lock of the folder itself, which nothing else takes.
std::optional<FolderLock> FolderLock::Take(const WString& folder) {
    Descriptor fd(Calls().open(AT_FDCWD, posix::NativePath(folder).c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!fd.valid()) return std::nullopt;
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWaitForAChange;
    while (Calls().lock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > giveUp) return std::nullopt;
        std::this_thread::sleep_for(kPauseBetweenTries);
    }
    return FolderLock(fd.release());
}

FolderLock::~FolderLock() {
    if (m_handle >= 0) ::close(static_cast<int>(m_handle));
}

void SweepAbandonedFiles(const WString& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(posix::NativePath(folder).c_str()),
                                                  &::closedir);
    if (!dir) return;
    const int folderFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsOwnedName(std::string_view(entry->d_name))) continue;
        const Descriptor fd(Calls().open(folderFd, entry->d_name,
                                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
        struct stat own {};
        if (!fd.valid() || ::fstat(fd.get(), &own) != 0 || !S_ISREG(own.st_mode) ||
            own.st_uid != ::geteuid() || !Lock(fd.get())) {
            continue;
        }
        // Locked now by this sweep: still the file under that name, or one that a living call
        // made there since (and locked) after another sweep took this one?
        struct stat named {};
        if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !SameFile(own, named)) {
            continue;
        }
        if (!RollBackAbandonedChange(folder, ReadHead(fd.get(), kMostChangeRecordBytes))) continue;
        Calls().remove(folderFd, entry->d_name, 0);
    }
}

}  // namespace zyld::platform
