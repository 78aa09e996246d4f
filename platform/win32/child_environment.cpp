#include "platform/process.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

// The folder Windows is installed in, as the system reports it.
WString WindowsFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemWindowsDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? win32::FromWide(folder, length) : WString();
}

}  // namespace

// Taken from the system, never from this process's environment, where a host's SystemRoot could
// name a folder whose DLLs the system's own libraries would then load.
ChildEnvironment SystemChildEnvironment() {
    const WString windows = WindowsFolder();
    if (windows.empty()) return {};
    const WString system = windows + u"\\System32";
    return {
        {"SystemRoot", windows},
        {"windir", windows},
        {"SystemDrive", windows.substr(0, 2)},
        {"PATH", system + u";" + windows + u";" + system + u"\\Wbem"},
    };
}

}  // namespace zyld::platform
