#pragma once

#include <cstdint>

namespace zyld::text {

// Ids of the module's string table.
inline constexpr std::uint32_t kIdsAppTitle = 57344;

}  // namespace zyld::text
