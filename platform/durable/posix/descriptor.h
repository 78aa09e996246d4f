#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/durable/posix/file_calls.h"

namespace zyld::platform::posix {

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Writes every byte at the offset, however few each write takes.
inline bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t put = durable::Calls().write(fd, bytes.data(), bytes.size(), offset);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
        offset += put;
    }
    return true;
}

// Makes the file hold exactly these bytes and flushes them to the disk. What the file held is
// never cut before the new bytes are written.
inline bool RewriteAndFlush(int fd, std::string_view bytes) {
    return WriteAllAt(fd, bytes, 0) &&
           durable::Calls().resize(fd, static_cast<off_t>(bytes.size())) == 0 &&
           durable::Calls().sync(fd) == 0;
}

// The same for a file that is not the module's own, written in place: the room the new bytes
// need beyond the old content is reserved first, so that a full disk fails the call with the
// old content whole. A file system that cannot reserve room takes no longer content over an
// old one.
inline bool RewriteInPlaceAndFlush(int fd, std::string_view bytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    const auto size = static_cast<off_t>(bytes.size());
    if (info.st_size > 0 && size > info.st_size &&
        durable::Calls().reserve(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        return false;
    }
    return RewriteAndFlush(fd, bytes);
}

}  // namespace zyld::platform::posix
