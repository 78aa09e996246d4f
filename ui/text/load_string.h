#pragma once

#include <cstdint>
#include <optional>

#include "platform/wide_string.h"
#include "resources/language.h"

namespace zyld::text {

// The string-table entry of the user-interface language (CurrentLanguage); nothing when the id
// is missing or its text is empty.
std::optional<WString> LoadString(std::uint32_t id);

// The same in a given language. A block of 16 ids that the language lacks is taken from the
// English table, the complete set (FindString); an id missing inside a block the language has
// stays missing.
std::optional<WString> LoadString(std::uint32_t id, resources::Language language);

}  // namespace zyld::text
