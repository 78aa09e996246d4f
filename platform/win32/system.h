#pragma once

// The Windows API for the platform layer's own files, in the order its headers need.
// <windows.h> maps many names to their "W" functions with macros; those that are also names of
// the platform interface are undone here, so that the interface keeps its own.
#include <windows.h>
// After <windows.h>:
#include <knownfolders.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>

#undef GetEnvironmentVariable
#undef ReplaceFile
