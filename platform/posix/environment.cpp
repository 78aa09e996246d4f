#include "platform/environment.h"

#include <cstdlib>

#include "platform/text.h"

namespace zyld::platform {

std::optional<std::string> GetEnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

bool SetEnvironmentVariable(const char* name, const WString& value) {
    return ::setenv(name, ToNarrow(value).c_str(), 1) == 0;
}

}  // namespace zyld::platform
