#pragma once

#include <cstddef>

#include "path_constants.h"  // the platform's own: platform/posix or platform/win32
#include "platform/wide_string.h"

namespace zyld::platform {

bool EndsWithSeparator(WStringView path);

// Appends the separator unless the path already ends with one.
void AppendSeparator(WString& path);

// The folder part of a path, without its trailing separator unless that is its root; "." for a
// bare file name.
WString FolderOf(WStringView path);

// The last part of a path: the file name with its extension.
WString FileNameOf(WStringView path);

// True for a path that names the same file from whatever folder it is used.
bool IsAbsolutePath(WStringView path);

// The path itself when absolute, else the path taken from the current folder.
WString AbsolutePath(const WString& path);

}  // namespace zyld::platform
