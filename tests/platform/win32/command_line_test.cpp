/*
 * Pins down how an argument vector becomes one Windows command line. Each row gives the arguments
 * and the exact line expected; the line is then split again by the system's parser, which has to
 * return the same arguments. The exact text matters besides the round trip, because differently
 * quoted lines can split into the same arguments.
 */
#include "platform/win32/command_line.h"

#include <gtest/gtest.h>

#include "platform/win32/system.h"

namespace zyld::platform::win32 {
namespace {

struct JoinCase {
    const char* name;
    std::vector<WString> argv;
    WString line;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinCommandLineTest : public testing::TestWithParam<JoinCase> {};

// Splits a line as the system's own parser does, for the round trip.
std::vector<WString> Split(const WString& line) {
    int count = 0;
    // The system returns the pointers and the strings in a single block, so the strings are copied
    // out before one LocalFree releases them all.
    wchar_t** parts = ::CommandLineToArgvW(reinterpret_cast<const wchar_t*>(line.c_str()), &count);
    std::vector<WString> argv;
    for (int i = 0; i < count; ++i) {
        argv.emplace_back(reinterpret_cast<const WChar*>(parts[i]));
    }
    ::LocalFree(parts);
    return argv;
}

TEST_P(JoinCommandLineTest, QuotesByTheRulesAndSplitsBackToTheArguments) {
    const WString line = JoinCommandLine(GetParam().argv);
    EXPECT_EQ(line, GetParam().line);
    EXPECT_EQ(Split(line), GetParam().argv);
}

// The program is quoted in each row; a later argument stays bare when it is like -out or 2048, but
// a blank, a backslash, a non-ASCII letter or emptiness brings quotes. Backslashes are doubled
// just where a quote follows: two before a quote become 2 * 2 + 1 = 5, the last one escaping the
// quote, and one at the end of a quoted argument becomes two, so that the closing quote still
// closes. Those in \\server\share stay single.
INSTANTIATE_TEST_SUITE_P(
    Table, JoinCommandLineTest,
    testing::Values(
        JoinCase{"ProgramAlwaysQuoted", {u"C:\\Apps\\openssl.exe"}, u"\"C:\\Apps\\openssl.exe\""},
        JoinCase{"ProgramWithBlanks",
                 {u"C:\\Program Files\\Host\\Security\\openssl.exe", u"version"},
                 u"\"C:\\Program Files\\Host\\Security\\openssl.exe\" version"},
        JoinCase{"OptionsAndNumbersBare",
                 {u"o.exe", u"genrsa", u"-out", u"C:\\t\\ZYQ1.tmp", u"2048"},
                 u"\"o.exe\" genrsa -out \"C:\\t\\ZYQ1.tmp\" 2048"},
        JoinCase{"Blanks", {u"o.exe", u"two words"}, u"\"o.exe\" \"two words\""},
        JoinCase{"TabsAndLineBreaks", {u"o.exe", u"a\tb\nc"}, u"\"o.exe\" \"a\tb\nc\""},
        JoinCase{"EmptyArgument", {u"o.exe", u"", u"x"}, u"\"o.exe\" \"\" x"},
        JoinCase{"Quotes", {u"o.exe", u"say \"hi\""}, u"\"o.exe\" \"say \\\"hi\\\"\""},
        JoinCase{
            "BackslashesBeforeAQuote", {u"o.exe", u"a\\\\\"b"}, u"\"o.exe\" \"a\\\\\\\\\\\"b\""},
        JoinCase{"BackslashesAtTheEnd",
                 {u"o.exe", u"C:\\dir with blank\\"},
                 u"\"o.exe\" \"C:\\dir with blank\\\\\""},
        JoinCase{"BackslashesInsideStayAsTheyAre",
                 {u"o.exe", u"\\\\server\\share\\a b"},
                 u"\"o.exe\" \"\\\\server\\share\\a b\""},
        JoinCase{"NonAscii",
                 {u"o.exe", u"J\u00f6rg \u65e5\u672c"},
                 u"\"o.exe\" \"J\u00f6rg \u65e5\u672c\""},
        JoinCase{"ShellCharactersAreJustText",
                 {u"o.exe", u"a&b|c>d%PATH%"},
                 u"\"o.exe\" \"a&b|c>d%PATH%\""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zyld::platform::win32
