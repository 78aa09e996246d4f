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
// defines: the range 141 to 533 exists in Russian alone, the framework's own strings in English
// alone.
std::span<const StringEntry> StringTable(Language language);

}  // namespace zyld::resources
