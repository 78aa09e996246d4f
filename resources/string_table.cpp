/*
 * Looks up a language's string table through that language's own data object.
 */
#include "resources/string_table.h"

#include "resources/language_data.h"

namespace zyld::resources {

std::span<const StringEntry> StringTable(Language language) { return DataOf(language).strings(); }

}  // namespace zyld::resources
