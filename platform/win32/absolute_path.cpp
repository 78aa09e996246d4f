#include <string>

#include "platform/paths.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

// A drive and its root ("C:\"), or a share ("\\server\share"); "\a" and "C:a" depend on the
// current drive and folder.
bool IsAbsolutePath(WStringView path) {
    if (path.size() >= 3 && path[1] == u':' && IsPathSeparator(path[2])) return true;
    return path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]);
}

WString AbsolutePath(const WString& path) {
    if (path.empty()) return path;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(win32::Wide(path), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) return win32::FromWide(full.data(), length);
        full.resize(length);
    }
}

}  // namespace zyld::platform
