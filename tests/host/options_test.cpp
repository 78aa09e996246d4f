/*
 * Checks ParseOptions through Parse, which gives the tests one fixed set: a first list of options
 * that take a value and a second of plain switches. Errors come back as text in the result, empty
 * on success.
 */
#include "host/options.h"

#include <gtest/gtest.h>

namespace zyld::host {
namespace {

ParsedOptions Parse(const std::vector<std::string>& args) {
    return ParseOptions(args, {"--name", "--key-bits"}, {"--replace", "--help"});
}

TEST(Options, TakeValuesBothWaysAndInAnyOrder) {
    const ParsedOptions parsed =
        Parse({"a.pfx", "--name=Jane Doe", "--key-bits", "1024", "--replace", "b"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.Value("--name"), "Jane Doe");
    EXPECT_EQ(parsed.Value("--key-bits"), "1024");
    EXPECT_TRUE(parsed.Has("--replace"));
    EXPECT_EQ(parsed.positionals, (std::vector<std::string>{"a.pfx", "b"}));
}

TEST(Options, EndAtTheDoubleDashAndTakeTheSingleDashAsAnOperand) {
    // --name takes the next word whatever it looks like, so the first --replace is its value; the
    // second follows the double dash and is an operand.
    const ParsedOptions parsed = Parse({"--name", "--replace", "--", "--replace", "-"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.Value("--name"), "--replace");
    EXPECT_FALSE(parsed.Has("--replace"));
    EXPECT_EQ(parsed.positionals, (std::vector<std::string>{"--replace", "-"}));
}

TEST(Options, AcceptUniqueAbbreviationsAndDashH) {
    // --rep and --na each fit a single name in Parse's lists; a new name there with the same
    // beginning would make them ambiguous.
    const ParsedOptions parsed = Parse({"--rep", "--na", "x", "-h"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.Has("--replace"));
    EXPECT_TRUE(parsed.Has("--help"));
    EXPECT_EQ(parsed.Value("--name"), "x");
}

TEST(Options, SayWhatIsWrong) {
    EXPECT_EQ(Parse({"--frob"}).error, "unknown option --frob");
    EXPECT_EQ(Parse({"-x"}).error, "unknown option -x");
    EXPECT_EQ(Parse({"a", "--name"}).error, "--name needs a value");
    EXPECT_EQ(Parse({"--replace=yes"}).error, "--replace takes no value");
}

TEST(Options, StartAfreshOnEveryCall) {
    EXPECT_EQ(Parse({"--frob"}).error, "unknown option --frob");
    EXPECT_EQ(Parse({"--replace", "z"}).positionals, (std::vector<std::string>{"z"}));
}

}  // namespace
}  // namespace zyld::host
