/*
 * Takes paths apart as text alone, without asking the file system.
 */
#include "platform/paths.h"

namespace zyld::platform {

bool EndsWithSeparator(WStringView path) { return !path.empty() && IsPathSeparator(path.back()); }

void AppendSeparator(WString& path) {
    if (!EndsWithSeparator(path)) path += kPathSeparator;
}

WString FolderOf(WStringView path) {
    std::size_t last = path.size();
    while (last > 0 && !IsPathSeparator(path[last - 1])) --last;
    if (last == 0) return u".";
    const std::size_t root = RootLength(path);
    // Keeps the root whole: with a root length of 1, "/a" has last 1 and gives "/", while "/a/b"
    // has last 3 and gives "/a".
    return WString(path.substr(0, last - 1 < root ? root : last - 1));
}

WString FileNameOf(WStringView path) {
    std::size_t start = path.size();
    while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
    return WString(path.substr(start));
}

}  // namespace zyld::platform
