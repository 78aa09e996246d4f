/*
 * Checks which language the environment variables select, and that the resources follow it. Each
 * case starts from cleared language variables, sets its own and compares the language id. The
 * first variable with a non-empty value decides alone: if it names no supported language the
 * answer is English, and the later variables are not asked.
 */
#include "platform/ui_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/text/ui_environment.h"
#include "ui/text/resource_lookup.h"

namespace zyld::platform {
namespace {

struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::string> variables;  // the others are unset
    std::uint16_t language;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

class UiLanguage : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(UiLanguage, ComesFromTheFirstVariableSet) {
    test::Sandbox sandbox;
    // Clears the settings of the machine that runs the tests, so a case sees just its own
    // variables. All are set before the language is asked, so the map's order has no effect.
    for (const char* name : test::kLanguageVariables) sandbox.UnsetEnv(name);
    for (const auto& [name, value] : GetParam().variables) sandbox.SetEnv(name.c_str(), value);
    EXPECT_EQ(UserInterfaceLanguage(), GetParam().language);
}

// The language part must match as a whole, so dem_DE is not German. In a LANGUAGE list the first
// supported entry wins: fr:pt_BR:ja:de passes over fr and pt_BR and gives Japanese, while fr:en:de
// stops at en. The list fr:it finds nothing and gives English although LANG is German. Empty
// entries, as in ::ru_RU:, are skipped.
INSTANTIATE_TEST_SUITE_P(
    Environments, UiLanguage,
    testing::Values(
        EnvironmentCase{"NothingSet", {}, kLangEnglishUs},
        EnvironmentCase{"German", {{"LANG", "de_DE.UTF-8"}}, kLangGerman},
        EnvironmentCase{"Japanese", {{"LANG", "ja_JP.UTF-8"}}, kLangJapanese},
        EnvironmentCase{"Russian", {{"LANG", "ru_RU.UTF-8"}}, kLangRussian},
        EnvironmentCase{"BareLanguage", {{"LANG", "ru"}}, kLangRussian},
        EnvironmentCase{"Modifier", {{"LANG", "de_AT@euro"}}, kLangGerman},
        EnvironmentCase{"OtherEnglish", {{"LANG", "en_GB.UTF-8"}}, kLangEnglishUs},
        EnvironmentCase{"OtherLanguage", {{"LANG", "fr_FR.UTF-8"}}, kLangEnglishUs},
        EnvironmentCase{"LanguageLikePrefix", {{"LANG", "dem_DE"}}, kLangEnglishUs},
        EnvironmentCase{"C", {{"LANG", "C"}}, kLangEnglishUs},
        EnvironmentCase{"CUtf8", {{"LANG", "C.UTF-8"}}, kLangEnglishUs},
        EnvironmentCase{"Posix", {{"LANG", "POSIX"}}, kLangEnglishUs},
        EnvironmentCase{"MessagesBeforeLang",
                        {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
                        kLangJapanese},
        EnvironmentCase{"AllBeforeMessages",
                        {{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}},
                        kLangRussian},
        EnvironmentCase{
            "CLocaleAllHidesLang", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, kLangEnglishUs},
        EnvironmentCase{
            "LanguageBeforeAll", {{"LANGUAGE", "de"}, {"LC_ALL", "ru_RU.UTF-8"}}, kLangGerman},
        EnvironmentCase{
            "EmptyCountsAsUnset", {{"LANGUAGE", ""}, {"LANG", "ja_JP.UTF-8"}}, kLangJapanese},
        EnvironmentCase{"FirstKnownInList", {{"LANGUAGE", "fr:pt_BR:ja:de"}}, kLangJapanese},
        EnvironmentCase{"EnglishInList", {{"LANGUAGE", "fr:en:de"}}, kLangEnglishUs},
        EnvironmentCase{
            "NoneKnownInList", {{"LANGUAGE", "fr:it"}, {"LANG", "de_DE.UTF-8"}}, kLangEnglishUs},
        EnvironmentCase{"EmptyListEntries", {{"LANGUAGE", "::ru_RU:"}}, kLangRussian}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(UiLanguage, ChoosesTheResourcesLanguage) {
    test::Sandbox sandbox;
    test::UseLocale(sandbox, "ja_JP.UTF-8");
    // The language is worked out again after each change of locale; Spanish has no resources and
    // gives English.
    EXPECT_EQ(text::CurrentLanguage(), resources::Language::Japanese);
    test::UseLocale(sandbox, "es_ES.UTF-8");
    EXPECT_EQ(text::CurrentLanguage(), resources::Language::English);
}

}  // namespace
}  // namespace zyld::platform
