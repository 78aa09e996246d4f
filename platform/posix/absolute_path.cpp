#include <unistd.h>

#include <climits>

#include "platform/paths.h"
#include "platform/text.h"

namespace zyld::platform {

WString AbsolutePath(const WString& path) {
    if (path.empty() || path.front() == kPathSeparator) return path;
    char current[PATH_MAX];
    if (::getcwd(current, sizeof current) == nullptr) return path;
    WString absolute = FromNarrow(current);
    AppendSeparator(absolute);
    return absolute + path;
}

}  // namespace zyld::platform
