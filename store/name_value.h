#pragma once

#include <string_view>

#include "platform/wide_string.h"

namespace zyld {

// Text in the narrow encoding of file names and the tool's output, as wide text; like every
// text of the module it ends at its first zero character.
WString AnsiToWide(std::string_view text);

// A name value as the tool prints it: each backslash and the two bytes after it stand for one
// byte given in hexadecimal (a lone trailing backslash is dropped), and the bytes are then read
// as UTF-8 without checks on continuation bytes: a four-byte character (an emoji, a rare CJK
// ideograph) becomes a surrogate pair. The text ends at its first zero character.
// A value without a backslash is plain narrow text.
WString DecodeNameValue(std::string_view value);

}  // namespace zyld
