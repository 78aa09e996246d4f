/*
 * Returns the Windows user name. The reported size counts the terminator, so 1 means an empty name
 * and gives nothing.
 */
#include "platform/user_account.h"

#include <lmcons.h>

#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

std::optional<WString> LoginName() {
    wchar_t name[UNLEN + 1];
    DWORD size = UNLEN + 1;
    if (!::GetUserNameW(name, &size) || size <= 1) return std::nullopt;
    return win32::FromWide(name, size - 1);
}

}  // namespace zyld::platform
