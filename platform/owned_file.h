#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/files.h"
#include "platform/wide_string.h"

namespace zyld::platform {

// A file of the module's own, named prefix + hexadecimal number + ".tmp", created new and
// marked as in use for as long as this object lives, by this process or any other. When a
// process dies, its marks go with it: RemoveAbandonedFiles then takes what it left.
class OwnedFile {
public:
    // A new empty file under a free name in the folder; nothing on failure.
    static std::optional<OwnedFile> Create(const WString& folder, WStringView prefix,
                                           FileAccess access);
    // A new empty file under exactly this name; nothing when the name is taken or on failure.
    static std::optional<OwnedFile> CreateAt(const WString& path, FileAccess access);

    OwnedFile(OwnedFile&& other) noexcept;
    OwnedFile& operator=(OwnedFile&& other) noexcept;
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    // Gives up the mark; the file stays.
    ~OwnedFile();

    const WString& path() const { return m_path; }

    // Replaces the file's content; true when every byte reached it.
    bool Write(std::string_view bytes);

    // Removes the file, then gives up the mark.
    void Remove();

    // Gives up the mark but keeps the file, which Remove still removes: for an output that is
    // put here by renaming, which Windows refuses over a file held open. Until it is removed, a
    // sweep of abandoned files may take it.
    void Unmark() { Release(); }

private:
    OwnedFile(WString path, std::intptr_t handle) : m_path(std::move(path)), m_handle(handle) {}
    void Release();

    WString m_path;
    std::intptr_t m_handle = -1;  // the open file that carries the mark
};

// Removes from the folder the files prefix + hexadecimal number + ".tmp" that no living owner
// marks as in use: what a killed call left behind.
void RemoveAbandonedFiles(const WString& folder, WStringView prefix);

}  // namespace zyld::platform
