/*
 * Finds the module and owner window that the backend's dialogs need, and applies the module's
 * manifest to the windows a thread makes. The control registration and the activation context are
 * each made once and kept.
 */
#include "ui/kit/win32/module_instance.h"

namespace zyld::kit::win32 {

// Looks the module up by an address inside it, so a DLL gets its own handle and not the host
// program's. The reference count stays as it was, so callers must not free the handle.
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
        // A foreground window of another thread is not taken as owner.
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

namespace {

// The module's manifest as an activation context, made once for the process.
HANDLE ModuleContext() {
    static const HANDLE context = [] {
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.hModule = ModuleInstance();
        request.lpResourceName = MAKEINTRESOURCEW(2);  // ISOLATIONAWARE_MANIFEST_RESOURCE_ID
        return ::CreateActCtxW(&request);
    }();
    return context;
}

}  // namespace

ModuleActivation::ModuleActivation() {
    const HANDLE context = ModuleContext();
    m_active = context != INVALID_HANDLE_VALUE && ::ActivateActCtx(context, &m_cookie) != FALSE;
}

// Activations nest per thread: end each on the thread that began it, innermost first.
ModuleActivation::~ModuleActivation() {
    if (m_active) ::DeactivateActCtx(0, m_cookie);
}

}  // namespace zyld::kit::win32
