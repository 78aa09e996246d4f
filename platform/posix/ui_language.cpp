/*
 * Picks the language from the locale variables of the environment: the first one that is set and
 * not empty decides, its colon-separated entries are tried in order, and US English is the
 * fallback.
 */
#include "platform/ui_language.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace zyld::platform {
namespace {

// The language of a locale name such as "de_DE.UTF-8@euro" or "ru"; nothing for a language the
// resources do not have.
std::optional<std::uint16_t> LanguageOfLocale(std::string_view locale) {
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return kLangEnglishUs;
    // "de_DE.UTF-8@euro" is cut to "de"; without a separator find_first_of gives npos and the
    // whole name stays.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language == "en") return kLangEnglishUs;
    if (language == "de") return kLangGerman;
    if (language == "ja") return kLangJapanese;
    if (language == "ru") return kLangRussian;
    return std::nullopt;
}

std::uint16_t FirstKnownLanguage(std::string_view preferences) {
    while (!preferences.empty()) {
        const std::size_t colon = preferences.find(':');
        // For "fr:de" the first entry is unknown, so the second gives German.
        if (const auto language = LanguageOfLocale(preferences.substr(0, colon))) return *language;
        if (colon == std::string_view::npos) break;
        preferences.remove_prefix(colon + 1);
    }
    return kLangEnglishUs;
}

}  // namespace

std::uint16_t UserInterfaceLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = GetEnvironmentVariable(name);
        // A value without a known language still ends the search: LANGUAGE="fr" gives English even
        // when LANG is "de_DE".
        if (value && !value->empty()) return FirstKnownLanguage(*value);
    }
    return kLangEnglishUs;
}

}  // namespace zyld::platform
