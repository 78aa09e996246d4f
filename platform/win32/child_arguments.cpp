/*
 * Judges whether an argument would survive the trip to a child process, and finds a short path
 * that can stand in for a file's name. One test round-trips the text through the system's ANSI
 * code page, the other only looks for broken UTF-16. A process-wide flag switches the short paths
 * off.
 */
#include "platform/child_arguments.h"

#include <atomic>
#include <cwchar>
#include <vector>

#include "platform/win32/code_page.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

namespace {

// The ANSI code page of the system, which the tool's run-time turns the wide command line into:
// a host's manifest may give its own process another one (UTF-8), which GetACP then tells.
unsigned ChildCodePage() {
    wchar_t text[16];
    DWORD size = sizeof text;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage",
                       L"ACP", RRF_RT_REG_SZ, nullptr, text, &size) == ERROR_SUCCESS) {
        const unsigned long codePage = std::wcstoul(text, nullptr, 10);
        // wcstoul gives 0 for text that is no number, which falls through to GetACP as a missing
        // value does.
        if (codePage > 0 && ::IsValidCodePage(static_cast<UINT>(codePage))) {
            return static_cast<unsigned>(codePage);
        }
    }
    return ::GetACP();
}

std::atomic<bool> g_shortPathsKept{true};

}  // namespace

bool ReachesNarrowChild(WStringView argument) {
    return win32::ReachesNarrowProgram(ChildCodePage(), argument);
}

bool ReachesUtf8Child(WStringView argument) {
    for (std::size_t i = 0; i < argument.size(); ++i) {
        const WChar unit = argument[i];
        // A high and a low surrogate (D83D DE00) are skipped together; either one alone has no
        // UTF-8 form.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < argument.size() &&
            argument[i + 1] >= 0xDC00 && argument[i + 1] <= 0xDFFF) {
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::optional<WString> ShortPathOf(const WString& path) {
    if (!g_shortPathsKept) return std::nullopt;
    // This size counts the terminating null, the later length does not, so length >= size means
    // the path grew between the calls.
    const DWORD size = ::GetShortPathNameW(win32::Wide(path), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<wchar_t> buffer(size);
    const DWORD length = ::GetShortPathNameW(win32::Wide(path), buffer.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    WString shortPath = win32::FromWide(buffer.data(), length);
    if (shortPath == path) return std::nullopt;
    return shortPath;
}

// Returns the previous setting, so a caller can put it back.
bool SetShortPathsKept(bool kept) { return g_shortPathsKept.exchange(kept); }

}  // namespace zyld::platform
