#pragma once

#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld::platform {

// The platform's own narrow encoding, behind ToNarrow and FromNarrow. A character it lacks
// becomes '?', never a look-alike that could mean something else to a program.
std::string ToNativeNarrow(WStringView text);
WString FromNativeNarrow(std::string_view bytes);

// UTF-8 that loses nothing, POSIX's narrow encoding: a byte of no valid sequence becomes the lone
// surrogate U+DC80 to U+DCFF and turns back into the same byte.
std::string ToUtf8KeepingBytes(WStringView text);
WString FromUtf8KeepingBytes(std::string_view bytes);

}  // namespace zyld::platform
