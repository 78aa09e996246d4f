/*
 * Turns the host's raw text pointers into owned strings, secrets and absolute paths, and copies
 * results back into the host's buffer.
 */
#include "api/frame.h"

#include <algorithm>

#include "platform/paths.h"

namespace zyld::api {

namespace {

WStringView HostText(const ZYLD_WCHAR* text) {
    if (text == nullptr) return {};
    const ZYLD_WCHAR* end = text;
    while (*end != 0) ++end;
    return WStringView(reinterpret_cast<const WChar*>(text), static_cast<std::size_t>(end - text));
}

}  // namespace

WString OwnedText(const ZYLD_WCHAR* text) { return WString(HostText(text)); }

platform::SecretText OwnedSecret(const ZYLD_WCHAR* text) {
    return platform::SecretText(HostText(text));
}

WString OwnedPath(const ZYLD_WCHAR* path) { return platform::AbsolutePath(OwnedText(path)); }

void CopyToHost(WStringView text, ZYLD_WCHAR* buffer, std::uint32_t count) {
    // Without this return, count - 1 would wrap to the largest unsigned value.
    if (count == 0) return;
    std::fill_n(buffer, count, ZYLD_WCHAR{0});
    // With count 4, "abcdef" leaves "abc" and the zero written above.
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), count - 1), buffer);
}

}  // namespace zyld::api
