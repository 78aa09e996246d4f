#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/paths.h"
#include "platform/posix/native_path.h"

namespace zyld::platform {
namespace {

constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kDefaultFile = 0666;  // narrowed by the user's umask
constexpr mode_t kPrivateFolder = 0700;
constexpr int kUniqueNameAttempts = 64;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether every write reached the file.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::uint32_t NonZeroRandom() {
    static thread_local std::random_device source;
    std::uint32_t number = 0;
    while (number == 0) number = source();
    return number;
}

WString HexName(std::u16string_view prefix, std::uint32_t number) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%X", number);
    WString name(prefix);
    for (const char* c = hex; *c != '\0'; ++c) name += static_cast<WChar>(*c);
    return name + u".tmp";
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

}  // namespace

bool CreateFolder(const WString& path) {
    if (::mkdir(posix::NativePath(path).c_str(), kPrivateFolder) == 0) return true;
    return errno == EEXIST && IsFolder(path);
}

bool IsFile(const WString& path) {
    struct stat info {};
    return ::stat(posix::NativePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsFolder(const WString& path) {
    struct stat info {};
    return ::stat(posix::NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::uint32_t> CreateUniqueFile(const WString& folder, std::u16string_view prefix,
                                              WString& path, FileAccess access) {
    const mode_t mode = access == FileAccess::OwnerOnly ? kPrivateFile : kDefaultFile;
    WString base = folder;
    AppendSeparator(base);
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const std::uint32_t number = NonZeroRandom();
        const WString candidate = base + HexName(prefix, number);
        Descriptor file(::open(posix::NativePath(candidate).c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.valid()) {
            path = candidate;
            return number;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> FileSize(const WString& path) {
    struct stat info {};
    if (::stat(posix::NativePath(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::string> ReadWholeFile(const WString& path, std::uint64_t maxBytes) {
    Descriptor file(::open(posix::NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return content;
        // A file that grows while it is read is held to the same limit.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) return std::nullopt;
        content.append(chunk, static_cast<std::size_t>(got));
    }
}

bool WriteWholeFile(const WString& path, std::string_view bytes) {
    Descriptor file(::open(posix::NativePath(path).c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPrivateFile));
    if (!file.valid() || !WriteAll(file.get(), bytes)) return false;
    return file.close();
}

bool CopyFileContents(const WString& from, const WString& to) {
    Descriptor source(::open(posix::NativePath(from).c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.valid()) return false;
    Descriptor target(::open(posix::NativePath(to).c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPrivateFile));
    if (!target.valid()) return false;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(source.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return target.close();
        if (!WriteAll(target.get(), std::string_view(chunk, static_cast<std::size_t>(got)))) {
            return false;
        }
    }
}

bool RemoveFile(const WString& path) { return ::unlink(posix::NativePath(path).c_str()) == 0; }

bool RemoveEmptyFolder(const WString& path) {
    return ::rmdir(posix::NativePath(path).c_str()) == 0;
}

bool ReplaceFile(const WString& from, const WString& to) {
    return ::rename(posix::NativePath(from).c_str(), posix::NativePath(to).c_str()) == 0;
}

}  // namespace zyld::platform
