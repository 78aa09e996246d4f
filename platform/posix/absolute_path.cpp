/*
 * Makes POSIX paths absolute by joining them as text to the current folder; "." and ".." parts
 * stay.
 */
#include <unistd.h>

#include <climits>

#include "platform/paths.h"
#include "platform/text.h"

namespace zyld::platform {

bool IsAbsolutePath(WStringView path) { return !path.empty() && path.front() == kPathSeparator; }

WString AbsolutePath(const WString& path) {
    if (path.empty() || IsAbsolutePath(path)) return path;
    char current[PATH_MAX];
    // Without a current folder the path comes back still relative.
    if (::getcwd(current, sizeof current) == nullptr) return path;
    WString absolute = FromNarrow(current);
    AppendSeparator(absolute);
    return absolute + path;
}

}  // namespace zyld::platform
