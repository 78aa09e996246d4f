/*
 * Checks the secret text conversions against the plain ones, in both directions and for narrow
 * text and UTF-8. The plain results serve as the expected values, so no encoded bytes are written
 * out here.
 */
#include "platform/secret.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace zyld::platform {
namespace {

struct ConversionCase {
    const char* name;
    WString text;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class SecretConversion : public testing::TestWithParam<ConversionCase> {};

// The secret conversions go one character at a time, or wipe what they leave: their results are
// those of the plain ones, whatever the text holds.
TEST_P(SecretConversion, GivesWhatThePlainConversionGives) {
    const WString& text = GetParam().text;
    EXPECT_EQ(ToNarrowSecret(text).view(), ToNarrow(text));
    EXPECT_EQ(ToUtf8Secret(text).view(), ToUtf8(text));
    // The way back starts from the plain result, not from the original text, so a text that does
    // not survive the round trip can still be compared.
    const std::string narrow = ToNarrow(text);
    EXPECT_EQ(FromNarrowSecret(narrow).view(), FromNarrow(narrow));
    const std::string utf8 = ToUtf8(text);
    EXPECT_EQ(FromUtf8Secret(utf8).view(), FromUtf8(utf8));
}

// The surrogate pair is one character in two units, D83D DD11. Long has 400 units but needs 800
// bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, SecretConversion,
    testing::Values(ConversionCase{"Empty", u""}, ConversionCase{"Ascii", u"pass word \"1\""},
                    ConversionCase{"Accents", u"J\u00f6rg M\u00fcller"},
                    ConversionCase{"ThreeByteCharacters", u"\u7f72\u540d\u30d1\u30b9"},
                    ConversionCase{"SurrogatePair", u"key\U0001F511key"},
                    ConversionCase{"LoneSurrogates", WString{u'a', 0xD800, u'b', 0xDC00}},
                    ConversionCase{"EscapedBytes", WString{0xDCC3, 0xDCA9, u'x'}},
                    ConversionCase{"Long", WString(400, u'\u00e9')}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zyld::platform
