/*
 * Reads environment variables as UTF-16, with a UTF-8 form built on top.
 */
#include "platform/environment.h"

#include "platform/text.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

std::optional<WString> GetEnvironmentPath(const char* name) {
    const WString wideName = FromUtf8(name);
    // The size includes the terminating null, so a variable that is set but empty gives 1 and
    // yields an empty string; 0 means failure, normally an unset variable.
    const DWORD size = ::GetEnvironmentVariableW(win32::Wide(wideName), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(win32::Wide(wideName), value.data(), size);
    // The value grew between the two calls.
    if (length >= size) return std::nullopt;
    return win32::FromWide(value.data(), length);
}

std::optional<std::string> GetEnvironmentVariable(const char* name) {
    const auto value = GetEnvironmentPath(name);
    if (!value) return std::nullopt;
    return ToUtf8(*value);
}

}  // namespace zyld::platform
