#include "api/frame.h"

#include <algorithm>

#include "platform/paths.h"

namespace zyld::api {

WString OwnedText(const ZYLD_WCHAR* text) {
    if (text == nullptr) return WString();
    const ZYLD_WCHAR* end = text;
    while (*end != 0) ++end;
    return WString(text, end);
}

WString OwnedPath(const ZYLD_WCHAR* path) { return platform::AbsolutePath(OwnedText(path)); }

void CopyToHost(WStringView text, ZYLD_WCHAR* buffer, std::uint32_t count) {
    if (count == 0) return;
    std::fill_n(buffer, count, ZYLD_WCHAR{0});
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), count - 1), buffer);
}

}  // namespace zyld::api
