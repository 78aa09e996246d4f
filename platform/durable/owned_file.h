#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/files.h"
#include "platform/wide_string.h"

namespace zyld::platform {

// A file of the module's own (an owned name: see owned_names.h), created new and locked for as
// long as this object lives, against this process and every other. When a process dies, its
// locks go with it: SweepAbandonedFiles then takes what it left.
class OwnedFile {
public:
    // A new empty file under a free owned name in the folder; nothing on failure.
    static std::optional<OwnedFile> Create(const WString& folder, FileAccess access);
    // A new empty file under exactly this name; nothing when the name is taken or on failure.
    static std::optional<OwnedFile> CreateAt(const WString& path, FileAccess access);

    OwnedFile(OwnedFile&& other) noexcept;
    OwnedFile& operator=(OwnedFile&& other) noexcept;
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    // Gives up the lock; the file stays.
    ~OwnedFile();

    const WString& path() const { return m_path; }

    // Replaces the file's content and flushes it to disk; true when every byte reached it.
    bool Write(std::string_view bytes);

    // Removes the file, then gives up the lock.
    void Remove();

private:
    OwnedFile(WString path, std::intptr_t handle) : m_path(std::move(path)), m_handle(handle) {}
    void Unlock();

    WString m_path;
    std::intptr_t m_handle = -1;  // the open file that holds the lock
};

// Takes from the folder what calls of processes now dead left there: each file of an owned
// name that no living owner locks is removed, and a change such a call left half done (see
// file_change.h) is first rolled back.
void SweepAbandonedFiles(const WString& folder);

}  // namespace zyld::platform
