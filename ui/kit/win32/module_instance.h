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

}  // namespace zyld::kit::win32
