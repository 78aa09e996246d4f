/*
 * Turns resource ids into strings, dialog templates and pictures; strings and dialogs follow the
 * user-interface language, with English as the fallback. The overloads without a language ask
 * CurrentLanguage on each call and pass the answer on, so no language is remembered here. The only
 * state kept is the set of string tables, which lookups share.
 */
#include "ui/text/resource_lookup.h"

#include <cstdlib>
#include <map>

#include "platform/ui_language.h"
#include "resources/dialog_templates.h"
#include "resources/icons.h"
#include "resources/string_table.h"
#include "ui/kit/bitmap_header.h"
#include "ui/text/string_blocks.h"

namespace zyld::text {
namespace {

// Each language's table, English for a language the resources lack.
const StringBlocks& BlocksOf(resources::Language language) {
    // The initializer runs on the first call only, and threads arriving meanwhile wait for it. The
    // map is const afterwards, so the references returned stay valid and need no lock.
    static const auto tables = [] {
        std::map<resources::Language, StringBlocks> built;
        for (const auto each : resources::kLanguages) {
            built.try_emplace(each, resources::StringTable(each));
        }
        return built;
    }();
    const auto found = tables.find(language);
    // at() throws when English is absent, so kLanguages must keep it.
    return found != tables.end() ? found->second : tables.at(resources::Language::English);
}

}  // namespace

resources::Language CurrentLanguage() {
    switch (platform::UserInterfaceLanguage()) {
        case platform::kLangGerman:
            return resources::Language::German;
        case platform::kLangJapanese:
            return resources::Language::Japanese;
        case platform::kLangRussian:
            return resources::Language::Russian;
        default:
            return resources::Language::English;
    }
}

std::optional<WString> LoadString(std::uint32_t id) { return LoadString(id, CurrentLanguage()); }

std::optional<WString> LoadString(std::uint32_t id, resources::Language language) {
    const auto text = FindString(id, BlocksOf(language), BlocksOf(resources::Language::English));
    if (!text) return std::nullopt;
    return WString(*text);
}

const kit::DialogTemplate* FindDialogTemplate(int dialogId) {
    return FindDialogTemplate(dialogId, CurrentLanguage());
}

const kit::DialogTemplate* FindDialogTemplate(int dialogId, resources::Language language) {
    if (const auto* found = resources::FindDialogTemplate(language, dialogId)) return found;
    return resources::FindDialogTemplate(resources::Language::English, dialogId);
}

std::optional<kit::Bitmap> LoadIconResource(int iconId) {
    const std::optional<kit::BitmapFile> file = kit::ReadBitmapFile(resources::IconFile(iconId));
    if (!file) return std::nullopt;
    // A bitmap height is negative when the rows are stored top-down; -32 still means 32 rows.
    auto picture = kit::Bitmap::Create(file->header.width, std::abs(file->header.height));
    // A failed draw drops the new picture, so the caller gets nothing rather than a partly drawn
    // icon.
    if (!picture || !kit::DrawDib(*picture, file->info, file->bits)) return std::nullopt;
    return picture;
}

}  // namespace zyld::text
