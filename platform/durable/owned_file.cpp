#include "platform/durable/owned_file.h"

// What owned files are on every platform; their locks are each platform's own.
namespace zyld::platform {

OwnedFile::OwnedFile(OwnedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_handle(other.m_handle) {
    other.m_path.clear();
    other.m_handle = -1;
}

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
    if (this != &other) {
        Unlock();
        m_path = std::move(other.m_path);
        m_handle = other.m_handle;
        other.m_path.clear();
        other.m_handle = -1;
    }
    return *this;
}

OwnedFile::~OwnedFile() { Unlock(); }

}  // namespace zyld::platform
