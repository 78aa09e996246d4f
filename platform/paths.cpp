#include "platform/paths.h"

namespace zyld::platform {

bool EndsWithSeparator(WStringView path) { return !path.empty() && path.back() == kPathSeparator; }

void AppendSeparator(WString& path) {
    if (!EndsWithSeparator(path)) path += kPathSeparator;
}

WString FolderOf(WStringView path) {
    const auto last = path.rfind(kPathSeparator);
    if (last == WStringView::npos) return u".";
    if (last == 0) return WString(1, kPathSeparator);
    return WString(path.substr(0, last));
}

WString FileNameOf(WStringView path) {
    const auto last = path.rfind(kPathSeparator);
    return WString(last == WStringView::npos ? path : path.substr(last + 1));
}

}  // namespace zyld::platform
