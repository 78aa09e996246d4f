/*
 * Checks text made fit for a terminal: ForTerminal returns the UTF-8 to print with the columns it
 * takes, optionally cut to a width, and TypedFileName writes a file name as it can be typed into a
 * shell.
 */
#include "host/terminal_text.h"

#include <gtest/gtest.h>

namespace zyld::host {
namespace {

struct ShownCase {
    std::u16string text;
    std::string shown;
    int columns;
};

class Terminal : public testing::TestWithParam<ShownCase> {};

TEST_P(Terminal, ShowsWhatCannotSteerItAndMeasuresIt) {
    const TerminalText shown = ForTerminal(GetParam().text);
    EXPECT_EQ(shown.utf8, GetParam().shown);
    EXPECT_EQ(shown.columns, GetParam().columns);
}

// Each replaced control counts one column, so four letters and four direction controls make 8. Of
// an escape sequence only the ESC is replaced, and the harmless "[31m" stays as text.
INSTANTIATE_TEST_SUITE_P(
    Texts, Terminal,
    testing::Values(ShownCase{u"Jane", "Jane", 4}, ShownCase{u"J\u00fcrgen", "J\u00fcrgen", 6},
                    ShownCase{u"\u5c71\u7530", "\u5c71\u7530", 4},
                    ShownCase{u"e\u0301", "e\u0301", 1},        // a combining accent takes none
                    ShownCase{u"\U0001F600", "\U0001F600", 2},  // outside the BMP, wide
                    ShownCase{u"a\u202Eb\u202Ac\u2066d\u2069", "a\uFFFDb\uFFFDc\uFFFDd\uFFFD", 8},
                    ShownCase{u"\u200E\u200F\u2028\u2029", "\uFFFD\uFFFD\uFFFD\uFFFD", 4},
                    ShownCase{u"\x1b[31m\x7f\u0085", "\uFFFD[31m\uFFFD\uFFFD", 7},
                    ShownCase{std::u16string(1, u'\xD800'), "\uFFFD",
                              1}));  // an unpaired surrogate

TEST(Terminal, CutsAWideTextWithAnEllipsisAtItsWidth) {
    EXPECT_EQ(ForTerminal(u"Jane Doe", 8).utf8, "Jane Doe");
    const TerminalText cut = ForTerminal(u"Jane Doe", 6);
    // Five columns of text and one for the ellipsis make the 6 allowed.
    EXPECT_EQ(cut.utf8, "Jane \u2026");
    EXPECT_EQ(cut.columns, 6);
    // A wide character that would straddle the edge goes whole.
    const TerminalText wide = ForTerminal(u"\u5c71\u7530\u592a", 4);
    EXPECT_EQ(wide.utf8, "\u5c71\u2026");
    EXPECT_EQ(wide.columns, 3);
}

TEST(Terminal, TypesFileNamesBackAsTheShellTakesThem) {
    EXPECT_EQ(TypedFileName(u"my id.p12"), "my id.p12");
    EXPECT_EQ(TypedFileName(u"J\u00f6rg's.pfx"), "J\u00f6rg's.pfx");
    // The $'...' form is used once a control needs an escape. \x takes at most two hex digits in
    // bash, so the b after \x0A stays a letter.
    EXPECT_EQ(TypedFileName(u"a\nb'\\.pfx"), "$'a\\x0Ab\\'\\\\.pfx'");
    EXPECT_EQ(TypedFileName(u"x\u202Egpj.pfx"), "$'x\\u202Egpj.pfx'");
}

}  // namespace
}  // namespace zyld::host
