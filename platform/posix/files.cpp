/*
 * Asks about, reads, writes and removes files by path, with failures told as false or nullopt and
 * no reason given. Reading goes through OpenRegular, which checks the opened descriptor and not
 * the name, so the size and identity belong to the same file as the bytes that are read.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/durable/posix/descriptor.h"
#include "platform/posix/native_path.h"

namespace zyld::platform {
namespace {

using posix::Descriptor;

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

// Opens what stands at the path for reading without waiting on it, and tells whether it is a
// regular file.
Descriptor OpenRegular(const WString& path, struct stat& info) {
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before fstat
    // could turn it away.
    Descriptor file(::open(posix::NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return file;
}

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

FileIdentity IdentityOf(const struct stat& info) {
    // Device and inode tell which file it is; size and times tell whether it has changed. A time
    // of 2 s and 5 ns becomes 2000000005.
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            info.st_mtim.tv_sec * kNanosecondsPerSecond + info.st_mtim.tv_nsec,
            info.st_ctim.tv_sec * kNanosecondsPerSecond + info.st_ctim.tv_nsec};
}

}  // namespace

bool CreateFolder(const WString& path) {
    if (::mkdir(posix::NativePath(path).c_str(), kPrivateFolder) == 0) return true;
    // mkdir also reports EEXIST when a plain file has the name, so only an existing folder, or a
    // link to one, counts as success.
    return errno == EEXIST && IsFolder(path);
}

bool IsFile(const WString& path) {
    struct stat info {};
    // Whatever exists and is not a folder passes, devices and pipes included. Links are followed,
    // so one that leads nowhere is not a file.
    return ::stat(posix::NativePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsFolder(const WString& path) {
    struct stat info {};
    return ::stat(posix::NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// access() asks with the real user's rights, as the user's own programs would meet them, and
// says no on a file system mounted read-only.
bool IsWritableFile(const WString& path) {
    struct stat info {};
    const std::string native = posix::NativePath(path);
    return ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(native.c_str(), W_OK) == 0;
}

bool IsWritableFolder(const WString& path) {
    // Creating an entry in a folder takes the right to enter it as well as the right to write to
    // it.
    return IsFolder(path) && ::access(posix::NativePath(path).c_str(), W_OK | X_OK) == 0;
}

std::optional<std::uint64_t> RegularFileSize(const WString& path) {
    struct stat info {};
    if (!OpenRegular(path, info).valid()) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::string> ReadWholeFile(const WString& path, std::uint64_t maxBytes) {
    auto content = ReadFileWithIdentity(path, maxBytes);
    if (!content) return std::nullopt;
    return std::move(content->bytes);
}

std::optional<FileContent> ReadFileWithIdentity(const WString& path, std::uint64_t maxBytes) {
    struct stat info {};
    const Descriptor file = OpenRegular(path, info);
    // The size is checked before the reserve below, so an oversized file costs no memory.
    if (!file.valid() || static_cast<std::uint64_t>(info.st_size) > maxBytes) return std::nullopt;
    // The identity dates from before the first read. If the file changes during the reading, a
    // later IdentityOf(path) can differ from it.
    FileContent content{{}, IdentityOf(info)};
    content.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return content;
        // A file that grows while it is read is held to the same limit.
        if (content.bytes.size() + static_cast<std::size_t>(got) > maxBytes) return std::nullopt;
        content.bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

std::optional<FileIdentity> IdentityOf(const WString& path) {
    struct stat info {};
    if (::stat(posix::NativePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return IdentityOf(info);
}

bool WriteWholeFile(const WString& path, std::string_view bytes) {
    // An existing file is emptied and keeps its mode; kPrivateFile applies to a new one. A link as
    // the last part of the path makes the open fail.
    Descriptor file(::open(posix::NativePath(path).c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kPrivateFile));
    if (!file.valid() || !posix::WriteAllAt(file.get(), bytes, 0)) return false;
    // The descriptor is released first so that its destructor does not close it a second time, and
    // closed here because close can still report a failed write.
    return ::close(file.release()) == 0;
}

bool IsSameFile(const WString& a, const WString& b) {
    struct stat first {};
    struct stat second {};
    // Paths that reach one file through links, symbolic or hard, count as the same; if either
    // cannot be looked at, the answer is false.
    return ::stat(posix::NativePath(a).c_str(), &first) == 0 &&
           ::stat(posix::NativePath(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool RemoveFile(const WString& path) { return ::unlink(posix::NativePath(path).c_str()) == 0; }

bool RemoveEmptyFolder(const WString& path) {
    return ::rmdir(posix::NativePath(path).c_str()) == 0;
}

}  // namespace zyld::platform
