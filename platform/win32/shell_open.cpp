/*
 * Opens a file with the shell's "open" verb and reports whether that started, without waiting for
 * the program to end. An empty work folder leaves the current directory in use.
 */
#include "platform/shell_open.h"

#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

bool OpenWithAssociatedProgram(const WString& path, const WString& workFolder) {
    if (path.empty()) return false;
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", win32::Wide(path), nullptr,
                        workFolder.empty() ? nullptr : win32::Wide(workFolder), SW_SHOWNORMAL);
    // Values above 32 mean the program was started.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace zyld::platform
