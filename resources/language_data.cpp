/*
 * Ties each language to the functions that supply its resources.
 */
#include "resources/language_data.h"

#include <array>

namespace zyld::resources {
namespace {

constexpr auto kData = std::to_array<LanguageData>({
    {Language::English, EnglishStrings, EnglishDialogs, EnglishLists},
    {Language::German, GermanStrings, GermanDialogs, GermanLists},
    {Language::Japanese, JapaneseStrings, JapaneseDialogs, JapaneseLists},
    {Language::Russian, RussianStrings, RussianDialogs, RussianLists},
});

}  // namespace

const LanguageData& DataOf(Language language) {
    for (const auto& data : kData) {
        if (data.language == language) return data;
    }
    // English has to remain the first row of kData, because a language without a row, such as
    // 1036, ends up here.
    return kData.front();
}

}  // namespace zyld::resources
