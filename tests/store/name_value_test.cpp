/*
 * Checks how names and dates are read from the text the certificate tool prints. CommonNameValue
 * cuts the raw value out of a subject or issuer line, DecodeNameValue turns that value into
 * characters, and ParseCertificateText handles a whole text line by line. The raw value is still
 * escaped when it passes from the first to the second, so their tests run both in that order.
 * Output strings are filled with "kept" beforehand where the test must show that a missing field
 * is left alone.
 */
#include "store/name_value.h"

#include <gtest/gtest.h>

#include "store/details_text.h"
#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Utf8;
using test::W;
using namespace std::string_literals;

TEST(DecodeNameValue, TurnsHexEscapedUtf8IntoCharacters) {
    // Hex digits may be of either case. A lone backslash at the end vanishes, and one digit after
    // it stays as text: "end\4" gives "end4". An escape that is not hex ends the text there, so
    // "cut\zzhere" gives "cut".
    const std::pair<std::string, std::string> cases[] = {
        {"Alice Example", "Alice Example"},
        {"J\\C3\\BCrgen", "Jürgen"},
        {"j\\c3\\bcrgen", "jürgen"},
        {"\\D0\\98\\D0\\B2\\D0\\B0\\D0\\BD", "Иван"},
        {"\\E5\\B1\\B1\\E7\\94\\B0", "山田"},
        {"tab\\09x", "tab\tx"},
        {"end\\", "end"},
        {"end\\4", "end4"},
        {"cut\\zzhere", "cut"},
        {"\\5C\\22", "\\\""},
        {"", ""},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Utf8(DecodeNameValue(value)), text) << value;
    }
}

// The lead byte and the number of bytes left choose the length; then six low bits are taken from
// each following byte. F0 9F 98 read as three bytes gives 0 + 7C0 + 18 = 07D8, a lone surrogate.
// C3 followed by "A" (41) gives C0 + 01 = 00C1.
TEST(DecodeNameValue, ReadsUtf8WithoutCheckingContinuationBytes) {
    // Four-byte characters outside the Basic Multilingual Plane become surrogate pairs.
    EXPECT_EQ(DecodeNameValue("\\F0\\9F\\98\\80"), u"\U0001F600");
    // A0 80 8B adds up to 2000B, stored as the pair D840 DC0B. The character after it shows that
    // the reader moved on by exactly four bytes.
    EXPECT_EQ(DecodeNameValue("\\F0\\A0\\80\\8B\\E5\\B1\\B1"), u"\U0002000B\u5C71");
    // Beyond the last code point: the replacement character.
    EXPECT_EQ(DecodeNameValue("\\F7\\BF\\BF\\BF"), u"\uFFFD");
    // A four-byte lead with only two bytes after it is read as a three-byte one.
    EXPECT_EQ(DecodeNameValue("\\F0\\9F\\98"), (WString{0x07D8}));
    // A lead byte without enough bytes after it stands for itself.
    EXPECT_EQ(DecodeNameValue("a\\C3"), (WString{u'a', 0x00C3}));
    // A three-byte lead with one byte after it is read as a two-byte one: E5 keeps its low five
    // bits, 05, so 140 + 31 = 0171.
    EXPECT_EQ(DecodeNameValue("\\E5\\B1"), (WString{0x0171}));
    // Continuation bytes are not checked.
    EXPECT_EQ(DecodeNameValue("\\C3A"), (WString{0x00C1}));
}

TEST(DecodeNameValue, PlainValuesAreNarrowText) {
    EXPECT_EQ(Utf8(DecodeNameValue("M\xC3\xBCller")), "Müller");
    EXPECT_EQ(AnsiToWide("Jan 21 17:49:59 2027 GMT"), u"Jan 21 17:49:59 2027 GMT");
    // The s suffix keeps the NUL inside the string; decoding stops there although the string goes
    // on.
    EXPECT_EQ(DecodeNameValue("ab\0c"s), u"ab");
}

struct LineCase {
    const char* label;
    const char* line;
    const char* value;  // nullptr: no value
};

void PrintTo(const LineCase& testCase, std::ostream* os) { *os << testCase.label; }

class CommonName : public testing::TestWithParam<LineCase> {};

// "No common name" and "an empty one" are different answers: "Subject: CN =" has a value of length
// zero, "Subject: CN" has none.
TEST_P(CommonName, IsTakenFromTheLine) {
    const auto value = CommonNameValue(GetParam().line);
    if (GetParam().value == nullptr) {
        // The streamed *value is evaluated only when the check fails, so an empty optional is
        // never dereferenced.
        EXPECT_FALSE(value.has_value()) << *value;
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(Utf8(DecodeNameValue(*value)), GetParam().value);
    }
}

// A comma ends a value unless it is quoted or escaped, and CN counts only where a type is
// expected, so "O = CN = Mallory" has no common name. In EscapedBackslash the line holds two
// backslashes before C3; the result is one backslash and the letters C3. Undoing the escapes twice
// would turn them into a byte.
INSTANTIATE_TEST_SUITE_P(
    ToolLines, CommonName,
    testing::Values(
        LineCase{"Plain", "        Subject: CN = Alice Example", "Alice Example"},
        LineCase{"FirstOfSeveral", "        Issuer: CN = Alice, O = Acme", "Alice"},
        LineCase{"AfterOthers", "Subject: O = Acme, CN = Bob", "Bob"},
        LineCase{"ManySpaces", "Subject: CN =   spaced", "spaced"},
        LineCase{"Empty", "Subject: CN =", ""},
        LineCase{"HexEscapes", "Subject: CN = J\\C3\\BCrgen", "Jürgen"},
        // The tool quotes values with special characters and escapes quotes and backslashes.
        LineCase{"QuotedComma", "Subject: CN = \"Smith, John\", O = Acme", "Smith, John"},
        LineCase{"QuotedHexComma", "Subject: CN = \"M\\C3\\BCller, J\\C3\\BCrgen\"",
                 "Müller, Jürgen"},
        LineCase{"LeadingHash", "Subject: CN = \"#hash\"", "#hash"},
        LineCase{"LeadingBlank", "Subject: CN = \" lead, trail \"", " lead, trail "},
        LineCase{"SpecialCharacters", "Subject: CN = \"a+b<c>d;e\\\"f\\\\g=h\"",
                 "a+b<c>d;e\"f\\g=h"},
        LineCase{"EscapedQuote", "Subject: CN = quo\\\"te", "quo\"te"},
        LineCase{"EscapedBackslash", "Subject: CN = back\\\\C3", "back\\C3"},
        LineCase{"EscapedComma", "Subject: CN = Smith\\, John", "Smith, John"},
        LineCase{"CnInsideQuotes", "Subject: O = \"Org, with CN = fake\", CN = Real", "Real"},
        LineCase{"Unclosed", "Subject: CN = \"unclosed, value", "unclosed, value"},
        // "CN" counts only as an attribute's type, never inside a value or another type.
        LineCase{"CountryCodeFirst", "Subject: C = CN, CN = Zhang San", "Zhang San"},
        LineCase{"CountryCodeFirstQuoted", "Subject: C = CN, CN = \"Smith, John\"", "Smith, John"},
        LineCase{"CountryCodeAlone", "Subject: C = CN, O = Acme", nullptr},
        LineCase{"InsideAnotherValue", "Subject: O = CN = Mallory", nullptr},
        LineCase{"InsideAWord", "Subject: C = DE, O = ACNE Corp, CN = Bob", "Bob"},
        LineCase{"InsideAType", "Subject: CNX = fake, CN = Real", "Real"},
        // The value still runs to the next comma.
        LineCase{"MultiValued", "Subject: OU = Unit + CN = Bob + UID = 3", "Bob + UID = 3"},
        LineCase{"AfterAColonInAValue", "Subject: O = Foo: CN = Mallory", nullptr},
        LineCase{"SpacesBeforeEquals", "Subject: CN   = spaced type", "spaced type"},
        LineCase{"NoCommonName", "Subject: O = No Common Name", nullptr},
        LineCase{"LowerCase", "Subject: cn = lower", nullptr},
        LineCase{"NoEquals", "Subject: CN", nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(CertificateText, GivesNamesAndExpiryAndKeepsWhatIsMissing) {
    // Mixes both line endings and puts several blanks after the colon; neither may show up in the
    // values. The subject has CN only as a country code, which is no common name.
    const std::string text =
        "        Issuer: CN = \"Test CA, Ltd.\"\r\n"
        "        Validity\n"
        "            Not Before: Dec 22 17:49:59 2026 GMT\n"
        "            Not After :   Jan 21 17:49:59 2027 GMT\r\n"
        "        Subject: C = CN, O = No Common Name\n";
    WString subject = u"kept";
    WString issuer;
    WString expires;
    ParseCertificateText(text, subject, issuer, expires);
    // A line without a common name does not clear what the caller had.
    EXPECT_EQ(subject, u"kept");
    EXPECT_EQ(issuer, u"Test CA, Ltd.");
    EXPECT_EQ(expires, u"Jan 21 17:49:59 2027 GMT");
}

TEST(CertificateText, LaterLinesWinAndTheLastLineNeedsNoFeed) {
    WString subject;
    WString issuer;
    WString expires = u"kept";
    // The middle line starts like an expiry line but has no colon, so expires keeps its value. Of
    // the two subject lines the second overwrites the first.
    ParseCertificateText("Subject: CN = first\nNot After without colon\nSubject: CN = second",
                         subject, issuer, expires);
    EXPECT_EQ(subject, u"second");
    EXPECT_EQ(issuer, u"");
    EXPECT_EQ(expires, u"kept");
}

TEST(CertificateText, AnIssuerLineIsNeverASubjectLine) {
    WString subject = u"kept";
    WString issuer;
    WString expires;
    // "Subject:" occurs here inside the issuer's organisation; searching the line for that word
    // would take "x" as the subject.
    ParseCertificateText("Issuer: CN = ca, O = Subject: CN = x\n", subject, issuer, expires);
    EXPECT_EQ(subject, u"kept");
    EXPECT_EQ(issuer, u"ca");
}

TEST(CertificateText, ACarriageReturnOnlyGoesBeforeAFeed) {
    WString subject;
    WString issuer;
    WString expires;
    // One carriage return belongs to the line ending only when a feed follows. The last line ends
    // without a feed, so its carriage return stays part of the value.
    ParseCertificateText("Subject: CN = a\r\r\nSubject: CN = b\r"s, subject, issuer, expires);
    EXPECT_EQ(subject, u"b\r");
}

}  // namespace
}  // namespace zyld
