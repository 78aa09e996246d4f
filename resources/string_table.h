#pragma once

#include <cstdint>
#include <span>

#include "platform/wide_string.h"
#include "resources/language.h"

namespace zyld::resources {

struct StringEntry {
    std::uint32_t id;
    WStringView text;
};

// The string table of one language, in ascending order of id. It holds only the ids the language
// defines: the ranges 141 to 387, 521 to 524 and 531 to 533 exist in Russian alone.
std::span<const StringEntry> StringTable(Language language);

}  // namespace zyld::resources
