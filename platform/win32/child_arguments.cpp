#include "platform/child_arguments.h"

#include <atomic>
#include <vector>

#include "platform/win32/code_page.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

// The child's run-time turns the wide command line into the ANSI code page.
bool ReachesNarrowChild(WStringView argument) {
    return win32::ReachesNarrowProgram(::GetACP(), argument);
}

bool ReachesUtf8Child(WStringView argument) {
    for (std::size_t i = 0; i < argument.size(); ++i) {
        const WChar unit = argument[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < argument.size() &&
            argument[i + 1] >= 0xDC00 && argument[i + 1] <= 0xDFFF) {
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

namespace {

std::atomic<bool> g_shortPathsKept{true};

}  // namespace

std::optional<WString> ShortPathOf(const WString& path) {
    if (!g_shortPathsKept) return std::nullopt;
    const DWORD size = ::GetShortPathNameW(win32::Wide(path), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<wchar_t> buffer(size);
    const DWORD length = ::GetShortPathNameW(win32::Wide(path), buffer.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    WString shortPath = win32::FromWide(buffer.data(), length);
    if (shortPath == path) return std::nullopt;
    return shortPath;
}

bool SetShortPathsKept(bool kept) { return g_shortPathsKept.exchange(kept); }

}  // namespace zyld::platform
