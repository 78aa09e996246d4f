#pragma once

#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld::platform {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(WStringView text);

// UTF-8 to UTF-16; a byte that does not belong to a valid sequence becomes U+FFFD.
WString FromUtf8(std::string_view bytes);

// The narrow encoding of file names and of the tool's arguments and standard input.
std::string ToNarrow(WStringView text);
WString FromNarrow(std::string_view bytes);

}  // namespace zyld::platform
