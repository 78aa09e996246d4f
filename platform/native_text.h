#pragma once

#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld::platform {

// The platform's own narrow encoding, behind ToNarrow and FromNarrow. A character it lacks
// becomes '?', never a look-alike that could mean something else to a program.
std::string ToNativeNarrow(WStringView text);
WString FromNativeNarrow(std::string_view bytes);

}  // namespace zyld::platform
