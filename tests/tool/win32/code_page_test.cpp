// Passwords and the ANSI code page: the tool gets its standard input in the code page, so a
// password with a character the code page lacks would reach it changed, and is refused.
#include <gtest/gtest.h>

#include "tests/support/host_text.h"
#include "tests/support/sandbox.h"
#include "tool/password_rules.h"
#include "zyldsign/exports.h"

namespace zyld {
namespace {

TEST(CodePage, APasswordTheCodePageHoldsIsTakenAndOneItLacksIsRefused) {
    EXPECT_TRUE(ToolTakesPasswordWhole(test::Secret(u"J\u00f6rg \"\u00e9\" \\"), 1));
    EXPECT_FALSE(ToolTakesPasswordWhole(test::Secret(u"\u7f72\u540d"), 1));
    EXPECT_FALSE(
        ToolTakesPasswordWhole(test::Secret(u"a\uff02b"), 1));  // no look-alike quote either

    test::Sandbox sandbox;
    sandbox.InstallRealTool();
    const test::HostString id = test::H((sandbox.root() / "id.pfx").string());
    EXPECT_EQ(ZYLDCREATE(id.c_str(), L"\u7f72\u540d", L"Jane", L"", L"", L"", L"", 0, 0), -1);
    EXPECT_FALSE(test::fs::exists(sandbox.root() / "id.pfx"));
    ASSERT_EQ(ZYLDCREATE(id.c_str(), L"J\u00f6rg", L"Jane", L"", L"", L"", L"", 0, 0), 0);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), L"J\u00f6rg"), 1);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), L"J\u00f6rg\u7f72"), 0);
}

}  // namespace
}  // namespace zyld
