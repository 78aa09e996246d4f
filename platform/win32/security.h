#pragma once

#include <memory>

#include "platform/win32/system.h"

namespace zyld::platform::win32 {

// Security attributes that give the current user alone access to a new file, with a protected
// DACL so that nothing is inherited from its folder. Not inheritable by child processes.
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

}  // namespace zyld::platform::win32
