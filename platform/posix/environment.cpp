#include "platform/environment.h"

#include <cstdlib>

#include "platform/text.h"

namespace zyld::platform {

std::optional<std::string> GetEnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<WString> GetEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return FromNarrow(value);
}

bool SetEnvironmentVariable(const char* name, const WString& value) {
    const std::string narrow = ToNarrow(value);
    const char* current = std::getenv(name);
    if (current != nullptr && narrow == current) return true;
    return ::setenv(name, narrow.c_str(), 1) == 0;
}

}  // namespace zyld::platform
