/*
 * Looks up strings by id in one table per language, with the English table passed along as the
 * fallback. The tables are built once and kept, while the current language is asked for at each
 * call.
 */
#include "ui/text/load_string.h"

#include <map>

#include "resources/string_table.h"
#include "ui/text/language.h"
#include "ui/text/string_blocks.h"

namespace zyld::text {
namespace {

// Each language's table, English for a language the resources lack.
const StringBlocks& BlocksOf(resources::Language language) {
    static const auto tables = [] {
        std::map<resources::Language, StringBlocks> built;
        for (const auto each : resources::kLanguages) {
            built.try_emplace(each, resources::StringTable(each));
        }
        return built;
    }();
    const auto found = tables.find(language);
    // The call of at() throws if English has no table, so kLanguages must contain it.
    return found != tables.end() ? found->second : tables.at(resources::Language::English);
}

}  // namespace

std::optional<WString> LoadString(std::uint32_t id) { return LoadString(id, CurrentLanguage()); }

std::optional<WString> LoadString(std::uint32_t id, resources::Language language) {
    const auto text = FindString(id, BlocksOf(language), BlocksOf(resources::Language::English));
    if (!text) return std::nullopt;
    return WString(*text);
}

}  // namespace zyld::text
