// The conversions of the ANSI code page, with each code page named: the system's own conversion
// refuses WC_NO_BEST_FIT_CHARS for UTF-8, which Windows can have as its ANSI code page.
#include "platform/win32/code_page.h"

#include <gtest/gtest.h>

namespace zyld::platform::win32 {
namespace {

constexpr unsigned kWestern = 1252;
constexpr unsigned kJapanese = 932;
constexpr unsigned kCyrillic = 1251;
constexpr unsigned kUtf8 = 65001;

struct ReachCase {
    const char* name;
    unsigned codePage;
    const char16_t* argument;
    bool reaches;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class Reach : public testing::TestWithParam<ReachCase> {};

TEST_P(Reach, AnArgumentReachesANarrowProgramOnlyWhole) {
    EXPECT_EQ(ReachesNarrowProgram(GetParam().codePage, GetParam().argument), GetParam().reaches);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, Reach,
    testing::Values(
        ReachCase{"ascii", kWestern, u"C:\\ids\\A.pfx", true},
        ReachCase{"western_umlaut", kWestern, u"C:\\Users\\J\u00fcrgen\\A.pfx", true},
        ReachCase{"western_kanji", kWestern, u"C:\\Users\\\u5c71\u7530", false},
        ReachCase{"western_cyrillic", kWestern, u"C:\\Users\\\u0418\u0432\u0430\u043d", false},
        ReachCase{"western_fullwidth_quote", kWestern, u"a\uff02 -out \uff02b", false},
        // Bytes that read as UTF-8 would open another file: "Ã©" is the UTF-8 of "é".
        ReachCase{"western_bytes_that_read_as_utf8", kWestern, u"C:\\\u00c3\u00a9.pfx", false},
        ReachCase{"japanese_kanji", kJapanese, u"C:\\Users\\\u5c71\u7530", true},
        ReachCase{"japanese_umlaut", kJapanese, u"C:\\Users\\J\u00fcrgen", false},
        ReachCase{"cyrillic_name", kCyrillic, u"C:\\Users\\\u0418\u0432\u0430\u043d", true},
        ReachCase{"cyrillic_umlaut", kCyrillic, u"C:\\Users\\J\u00fcrgen", false},
        ReachCase{"utf8_every_script", kUtf8, u"\u5c71\u7530 J\u00fcrgen \u0418\u0432\u0430\u043d",
                  true},
        ReachCase{"utf8_beyond_the_plane", kUtf8, u"\U0001F600.pfx", true},
        ReachCase{"utf8_lone_surrogate", kUtf8, u"a\xD800z", false}));

TEST(CodePage, UnicodeAsTheAnsiCodePageConvertsEveryCharacter) {
    const char16_t* text = u"\u5c71\u7530 J\u00fcrgen \u0418\u0432\u0430\u043d";
    const std::string utf8 =
        "\xe5\xb1\xb1\xe7\x94\xb0 J\xc3\xbcrgen \xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd";
    EXPECT_EQ(ToCodePage(kUtf8, text), utf8);
    EXPECT_EQ(FromCodePage(kUtf8, utf8), text);
}

TEST(CodePage, WhatACodePageLacksBecomesItsDefaultCharacter) {
    EXPECT_EQ(ToCodePage(kWestern, u"J\u00fcrgen \u5c71"), "J\xfcrgen ?");
    EXPECT_EQ(ToCodePage(kWestern, u"a\uff02b"), "a?b");  // no look-alike quote
    EXPECT_EQ(ToCodePage(kJapanese, u"\u5c71\u7530"), "\x8e\x52\x93\x63");
}

}  // namespace
}  // namespace zyld::platform::win32
