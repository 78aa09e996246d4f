/*
 * Reads environment variables as bytes or as a path; one that is set but empty gives an empty
 * value, and just an unset one gives nullopt.
 */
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

}  // namespace zyld::platform
