/*
 * Checks conversion between UTF-16 and two byte forms. Well-formed text in the table has to
 * survive both directions, while malformed UTF-8 and unpaired surrogates turn into U+FFFD. The
 * narrow form is gentler on bytes it cannot decode: it carries them as lone surrogates, so a file
 * name comes back unchanged. The narrow encoding is a setting shared by the whole process, so the
 * test that switches it has to put the previous one back.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace zyld::platform {
namespace {

struct Utf8Case {
    const char* name;
    std::u16string wide;
    std::string utf8;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8RoundTrip : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8RoundTrip, ConvertsBothWays) {
    EXPECT_EQ(ToUtf8(GetParam().wide), GetParam().utf8);
    EXPECT_EQ(FromUtf8(GetParam().utf8), GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8RoundTrip,
    testing::Values(Utf8Case{"Empty", u"", ""}, Utf8Case{"Ascii", u"plain", "plain"},
                    Utf8Case{"Latin", u"Jörg", "J\xC3\xB6rg"},
                    Utf8Case{"Cyrillic", u"Иван", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},
                    Utf8Case{"Cjk", u"電子", "\xE9\x9B\xBB\xE5\xAD\x90"},
                    Utf8Case{"Astral", u"\U0001F600", "\xF0\x9F\x98\x80"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Utf8, UnpairedSurrogatesBecomeReplacementCharacters) {
    // The lone unit is built by count because a hex escape takes in all hex digits that follow: in
    // u"\xD800a" the letter would become part of the number. The split literals below avoid the
    // same trap.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800') + u"a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    EXPECT_EQ(FromUtf8("\xC3"), u"\uFFFD");                      // cut short
    EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong
    // After the lead byte ED a second byte may be at most 9F, so A0 ends the sequence at once and
    // each of the three bytes is replaced by itself.
    EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
}

TEST(NarrowEncoding, FileNamesThatAreNoUtf8ComeBackByteForByte) {
    const std::string names[] = {
        "Caf\xE9.pfx",                    // Latin-1, from an old system
        "\xFF\xFE",                       // no lead byte at all
        "cut \xE5\xB1.pfx",               // a sequence cut short
        "\xED\xA0\x80",                   // an encoded surrogate
        "\xC0\xAF over long",             // an overlong form
        "\xE5\xB1\xB1 \xF0\x9F\x98\x80",  // valid UTF-8 stays as it was
    };
    for (const std::string& name : names) {
        EXPECT_EQ(ToNarrow(FromNarrow(name)), name) << testing::PrintToString(name);
    }
    // Byte E9 is carried as 0xDC00 + 0xE9 = 0xDCE9, which ToNarrow can turn back into the byte.
    EXPECT_EQ(FromNarrow("Caf\xE9"), u"Caf\xDCE9");
    EXPECT_EQ(FromNarrow("\xE5\xB1\xB1"), u"\u5C71");
    // Other unpaired surrogates cannot be written and stay replaced.
    EXPECT_EQ(ToNarrow(u"\xD800x\xDC10"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
    // Text meant as UTF-8 keeps its replacement characters.
    EXPECT_EQ(FromUtf8("Caf\xE9"), u"Caf\uFFFD");
}

TEST(NarrowEncoding, Latin1TurnsWhatItLacksIntoQuestionMarks) {
    // The setter returns the encoding it replaces; the later call restores that one and checks
    // that Latin1 was in force until then.
    const NarrowEncoding native = SetNarrowEncoding(NarrowEncoding::Latin1);
    // The last character is a surrogate pair, two units, yet yields a single question mark; the
    // other one stands for the Cyrillic letter.
    EXPECT_EQ(ToNarrow(u"J\u00F6rg \u0418\U0001F600"), "J\xF6rg ??");
    EXPECT_EQ(FromNarrow("J\xF6rg"), u"J\u00F6rg");
    EXPECT_EQ(SetNarrowEncoding(native), NarrowEncoding::Latin1);
    EXPECT_EQ(ToNarrow(u"J\u00F6rg"), "J\xC3\xB6rg");
}

}  // namespace
}  // namespace zyld::platform
