#pragma once

#include <cstdint>
#include <optional>

#include "platform/wide_string.h"

namespace zyld::platform {

// Held while a change of several files of a folder is under way, so that the changes of one
// folder follow each other and never interleave, whichever processes make them. Like the locks
// of owned files, it ends with its process however that process ends.
class FolderLock {
public:
    // Waits a few seconds at most for a change of another call to end; nothing when it does not,
    // or the folder cannot be locked.
    static std::optional<FolderLock> Take(const WString& folder);

    FolderLock(FolderLock&& other) noexcept : m_handle(other.m_handle) { other.m_handle = -1; }
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(std::intptr_t handle) : m_handle(handle) {}

    std::intptr_t m_handle;
};

}  // namespace zyld::platform
