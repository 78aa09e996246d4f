/*
 * Tests a password by the bytes the tool would read, not by the characters typed.
 */
#include "tool/password_rules.h"

namespace zyld {

bool ToolTakesPasswordWhole(const platform::SecretText& password, int linesRead) {
    const platform::SecretBytes narrow = platform::ToNarrowSecret(password.view());
    if (narrow.view().find_first_of("\r\n") != std::string_view::npos) return false;
    if (platform::FromNarrowSecret(narrow.view()) != password) return false;
    // Two lines read leave 1023 - 1 = 1022 bytes, one line the full 1023.
    return narrow.size() <= kToolPasswordLineBytes - static_cast<std::size_t>(linesRead - 1);
}

}  // namespace zyld
