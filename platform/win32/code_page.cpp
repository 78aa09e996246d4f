#include "platform/win32/code_page.h"

#include <climits>

#include "platform/text.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform::win32 {
namespace {

constexpr unsigned kGb18030 = 54936;

bool TakesNoFlags(unsigned codePage) { return codePage == CP_UTF8 || codePage == kGb18030; }

bool IsAscii(std::string_view bytes) {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string ToCodePage(unsigned codePage, WStringView text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const DWORD flags = TakesNoFlags(codePage) ? 0 : WC_NO_BEST_FIT_CHARS;
    const int size =
        ::WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, flags, wide, length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

WString FromCodePage(unsigned codePage, std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const int length = static_cast<int>(bytes.size());
    const int size = ::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) return {};
    // Straight into the result: a password's text leaves no other copy behind.
    WString wide(static_cast<std::size_t>(size), u'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), length,
                          reinterpret_cast<wchar_t*>(wide.data()), size);
    return wide;
}

// The program gets the bytes and turns them back with the same code page: whatever does not
// come back as it was (a character the code page lacks, one of two that share their bytes)
// would name another file.
bool ReachesNarrowProgram(unsigned codePage, WStringView argument) {
    if (argument.empty()) return true;
    const std::string narrow = ToCodePage(codePage, argument);
    if (narrow.empty() || FromCodePage(codePage, narrow) != argument) return false;
    if (IsAscii(narrow) || codePage == CP_UTF8) return true;
    const WString asUtf8 = FromUtf8(narrow);
    return asUtf8.find(u'\uFFFD') != WString::npos || asUtf8 == argument;
}

}  // namespace zyld::platform::win32
