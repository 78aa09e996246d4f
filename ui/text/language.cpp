/*
 * Maps the platform's user-interface language to one of the resource languages, asking the
 * platform anew at each call; a language without a case here becomes English.
 */
#include "ui/text/language.h"

#include "platform/ui_language.h"

namespace zyld::text {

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

}  // namespace zyld::text
