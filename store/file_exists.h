#pragma once

#include "platform/wide_string.h"

namespace zyld {

// True when a file (not a folder) of that name exists.
bool FileExists(const WString& path);

// True when the folder exists; an empty path is no folder.
bool FolderExists(const WString& path);

}  // namespace zyld
