#pragma once

#include <optional>
#include <string>

#include "platform/win32/system.h"

namespace zyld::platform::win32 {

// Security attributes that give the current user alone access to a new file or folder, with a
// protected DACL so that nothing is inherited from its folder. Not inheritable by child
// processes.
class OwnerOnlyAttributes {
public:
    OwnerOnlyAttributes();
    OwnerOnlyAttributes(const OwnerOnlyAttributes&) = delete;
    OwnerOnlyAttributes& operator=(const OwnerOnlyAttributes&) = delete;
    ~OwnerOnlyAttributes();

    // Null when no descriptor could be made.
    SECURITY_ATTRIBUTES* get() { return m_descriptor != nullptr ? &m_attributes : nullptr; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes{};
};

// The current user's SID in its string form, or empty.
const std::wstring& CurrentUserSid();

// What others than the user and the system's administrators may do to a file or folder.
struct OthersAccess {
    bool ownedByOthers = false;
    ACCESS_MASK rights = 0;  // every right an ACE grants to someone else
};

// Nothing when the file's owner and DACL cannot be read. A missing DACL grants everyone
// everything.
std::optional<OthersAccess> AccessOfOthers(const std::wstring& path);

}  // namespace zyld::platform::win32
