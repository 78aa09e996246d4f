#include "tool/password_rules.h"

#include "platform/text.h"

namespace zyld {

bool ToolTakesPasswordWhole(const WString& password, int linesRead) {
    const std::string narrow = platform::ToNarrow(password);
    if (narrow.find_first_of("\r\n") != std::string::npos) return false;
    if (platform::FromNarrow(narrow) != password) return false;
    return narrow.size() <= kToolPasswordLineBytes - static_cast<std::size_t>(linesRead - 1);
}

}  // namespace zyld
