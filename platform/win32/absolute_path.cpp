#include <string>

#include "platform/paths.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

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
