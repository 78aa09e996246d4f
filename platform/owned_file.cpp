#include "platform/owned_file.h"

// What owned files are on every platform; their marks are each platform's own.
namespace zyld::platform {

OwnedFile::OwnedFile(OwnedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_handle(other.m_handle) {
    other.m_path.clear();
    other.m_handle = -1;
}

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
    if (this != &other) {
        Release();
        m_path = std::move(other.m_path);
        m_handle = other.m_handle;
        other.m_path.clear();
        other.m_handle = -1;
    }
    return *this;
}

OwnedFile::~OwnedFile() { Release(); }

}  // namespace zyld::platform
