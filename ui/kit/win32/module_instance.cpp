#include "ui/kit/win32/module_instance.h"

namespace zyld::kit::win32 {

HINSTANCE ModuleInstance() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ModuleInstance), &module);
    return module;
}

HWND OwnerWindow() {
    HWND active = ::GetActiveWindow();
    if (active == nullptr) {
        HWND foreground = ::GetForegroundWindow();
        if (foreground != nullptr &&
            ::GetWindowThreadProcessId(foreground, nullptr) == ::GetCurrentThreadId()) {
            active = foreground;
        }
    }
    return active != nullptr ? ::GetAncestor(active, GA_ROOT) : nullptr;
}

bool EnsureCommonControls() {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof classes,
                                     ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        return ::InitCommonControlsEx(&classes) != FALSE;
    }();
    return registered;
}

}  // namespace zyld::kit::win32
