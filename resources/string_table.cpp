#include "resources/string_table.h"

#include "resources/language_data.h"

namespace zyld::resources {

std::span<const StringEntry> StringTable(Language language) {
    switch (language) {
        case Language::German:
            return GermanStrings();
        case Language::Japanese:
            return JapaneseStrings();
        case Language::Russian:
            return RussianStrings();
        case Language::English:
            break;
    }
    return EnglishStrings();
}

}  // namespace zyld::resources
