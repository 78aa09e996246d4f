/*
 * Answers whether a path names an existing file or folder, with empty paths refused first.
 */
#include "store/file_exists.h"

#include "platform/files.h"

namespace zyld {

bool FileExists(const WString& path) { return !path.empty() && platform::IsFile(path); }

bool FolderExists(const WString& path) { return !path.empty() && platform::IsFolder(path); }

}  // namespace zyld
