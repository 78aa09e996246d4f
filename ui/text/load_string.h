#pragma once

#include <cstdint>
#include <optional>

#include "platform/wide_string.h"

namespace zyld::text {

// The string-table entry of the user-interface language; nothing when the id is missing or its
// text is empty.
std::optional<WString> LoadString(std::uint32_t id);

}  // namespace zyld::text
