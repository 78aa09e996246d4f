/*
 * Turns a path into the narrow string that system calls take.
 */
#pragma once

#include <string>

#include "platform/text.h"

namespace zyld::platform::posix {

inline std::string NativePath(const WString& path) { return ToNarrow(path); }

}  // namespace zyld::platform::posix
