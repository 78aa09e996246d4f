#pragma once

// The Windows API for the native backend, included after the kit's own headers. <windows.h>
// maps many names to their "W" functions with macros; those that are also names of the kit are
// undone here, so that the kit keeps its own and this backend calls the W functions by name.
#include <windows.h>
// After <windows.h>:
#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#undef GetWindowText
#undef SetWindowText
#undef MessageBox
#undef LoadIcon
#undef DrawText
