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

}  // namespace
}  // namespace zyld::host
