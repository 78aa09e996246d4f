#include "platform/native_text.h"

#include <climits>

#include "platform/win32/system.h"

namespace zyld::platform {

// WC_NO_BEST_FIT_CHARS: a character the code page lacks becomes '?' instead of a look-alike,
// so that a fullwidth quote, say, can never turn into a real one.
std::string ToNativeNarrow(WStringView text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0,
                                           nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, narrow.data(), size, nullptr,
                          nullptr);
    return narrow;
}

WString FromNativeNarrow(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const int length = static_cast<int>(bytes.size());
    const int size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    // Straight into the result: a password's text leaves no other copy behind.
    WString wide(static_cast<std::size_t>(size), u'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(wide.data()),
                          size);
    return wide;
}

}  // namespace zyld::platform
