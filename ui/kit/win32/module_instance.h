#pragma once

#include "ui/kit/win32/windows_api.h"

namespace zyld::kit::win32 {

// The module this backend is linked into (the DLL, or a program that links the kit): its
// resources hold the icons that the dialog templates name.
HINSTANCE ModuleInstance();

// The window new dialogs and message boxes are modal over: the calling thread's active window
// as its top-level window, which stays disabled while they run; null when the thread has none.
HWND OwnerWindow();

// Registers the common controls' window classes (list view, trackbar) once.
bool EnsureCommonControls();

// While it lives, the windows the thread makes use what the module's own manifest asks for (the
// common controls of version 6), whatever the host's says: a DLL's manifest (resource 2) holds
// only for what runs inside its activation. Does nothing in a program, whose manifest (resource
// 1) holds for the whole process.
class ModuleActivation {
public:
    ModuleActivation();
    ModuleActivation(const ModuleActivation&) = delete;
    ModuleActivation& operator=(const ModuleActivation&) = delete;
    ~ModuleActivation();

private:
    ULONG_PTR m_cookie = 0;
    bool m_active = false;
};

}  // namespace zyld::kit::win32
