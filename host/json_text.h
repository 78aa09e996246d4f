#pragma once

#include <string>

#include "platform/wide_string.h"

namespace zyld::host {

// A JSON string that reaches a terminal harmless: what would steer it, and unpaired
// surrogates (file names that are no valid UTF-8), stand escaped.
std::string JsonString(const WString& value);

}  // namespace zyld::host
