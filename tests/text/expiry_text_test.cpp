// The Expires column: the tool's time text as the user's language writes a date.
#include "ui/text/expiry_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/text/ui_environment.h"

namespace zyld::text {
namespace {

struct ParseCase {
    const char16_t* text;
    std::optional<std::time_t> moment;
};

TEST(ToolTime, IsReadInTheToolsFormOnly) {
    const ParseCase cases[] = {
        {u"Dec 22 01:31:28 2036 GMT", 2113522288},
        {u"Jan  1 00:00:00 1970 GMT", 0},  // one-digit days are padded with a blank
        {u"Jan  1 00:00:01.25 1970 GMT", 1},
        {u"Dec 22 01:31:28 2036 UTC", std::nullopt},
        {u"Dez 22 01:31:28 2036 GMT", std::nullopt},
        {u"Dec 22 01:31 2036 GMT", std::nullopt},
        {u"Dec 32 01:31:28 2036 GMT", std::nullopt},
        {u"", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(ParseToolTime(c.text), c.moment) << std::u16string_view(c.text).size();
    }
}

struct ShownCase {
    const char* locale;
    const char16_t* valid;
    const char16_t* expired;
};

class ExpiryShown : public testing::TestWithParam<ShownCase> {};

// Noon, so that the day is the same in every time zone a test machine may have.
constexpr const char16_t* kNoon = u"Jun  5 12:00:00 2036 GMT";
constexpr std::time_t kNoonMoment = 2096280000;

TEST_P(ExpiryShown, IsTheLanguagesDateMarkedOnceItPassed) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes the interface language from the user's settings, not from "
                    "the environment";
#endif
    test::Sandbox sandbox;
    test::UseLocale(sandbox, GetParam().locale);
    EXPECT_EQ(ExpiryAsShown(kNoon, kNoonMoment - 1), GetParam().valid);
    EXPECT_EQ(ExpiryAsShown(kNoon, kNoonMoment), GetParam().expired);
    // A text in no form the tool writes stays as it is.
    EXPECT_EQ(ExpiryAsShown(u"", 0), u"");
    EXPECT_EQ(ExpiryAsShown(u"someday", 0), u"someday");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ExpiryShown,
    testing::Values(ShownCase{"en_US.UTF-8", u"6/5/2036", u"6/5/2036 (expired)"},
                    ShownCase{"de_DE.UTF-8", u"05.06.2036", u"05.06.2036 (abgelaufen)"},
                    ShownCase{"ja_JP.UTF-8", u"2036/06/05", u"2036/06/05 (期限切れ)"},
                    ShownCase{"ru_RU.UTF-8", u"05.06.2036", u"05.06.2036 (срок истёк)"}),
    [](const auto& param) { return std::string(param.param.locale).substr(0, 2); });

}  // namespace
}  // namespace zyld::text
