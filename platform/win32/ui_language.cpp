/*
 * Maps the user's Windows display language to a supported one by its primary part, so Austrian
 * German counts as German; others get English.
 */
#include "platform/ui_language.h"

#include "platform/win32/system.h"

namespace zyld::platform {

std::uint16_t UserInterfaceLanguage() {
    switch (PRIMARYLANGID(::GetUserDefaultUILanguage())) {
        case LANG_GERMAN:
            return kLangGerman;
        case LANG_JAPANESE:
            return kLangJapanese;
        case LANG_RUSSIAN:
            return kLangRussian;
        default:
            return kLangEnglishUs;
    }
}

}  // namespace zyld::platform
