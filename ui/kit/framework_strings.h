#pragma once

#include <cstdint>

#include "platform/wide_string.h"

namespace zyld::kit {

// The framework's own messages, which exist in English only.
inline constexpr std::uint32_t kIdpParseStringSize = 61716;

// "Please enter no more than %1 characters." with the count in place of %1.
WString MaxCharsMessage(int maxChars);

}  // namespace zyld::kit
