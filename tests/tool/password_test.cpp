// Passwords reach the tool whole or not at all: the tool reads one line of at most 1023 bytes
// per password, so a line break or a longer password would silently become another password.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"
#include "tool/open_ssl.h"
#include "tool/password_rules.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

std::string Bytes(std::size_t count) { return std::string(count, 'p'); }

// Expected verdicts for one password: 1023 bytes fit a run that reads one password, but a run that
// reads two takes at most 1022.
struct LimitCase {
    const char* name;
    WString password;
    bool oneLine;   // taken by a run that reads one password
    bool twoLines;  // taken by a run that reads two
};

// googletest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class PasswordLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(PasswordLimit, MatchesWhatTheToolTakesWhole) {
    // Only cases that expect acceptance are skipped. The lone surrogate has to be refused, so it
    // must run even where it does not survive the conversion.
    if (GetParam().oneLine &&
        platform::FromNarrow(platform::ToNarrow(GetParam().password)) != GetParam().password) {
        GTEST_SKIP() << "this platform's narrow encoding lacks the case's characters";
    }
    EXPECT_EQ(ToolTakesPasswordWhole(test::Secret(GetParam().password), 1), GetParam().oneLine);
    EXPECT_EQ(ToolTakesPasswordWhole(test::Secret(GetParam().password), 2), GetParam().twoLines);
}

// The lengths 1022, 1023 and 1024 stand on both sides of the two limits. The 341-character case
// shows that bytes count: measured in characters it would pass for two lines as well.
INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordLimit,
    testing::Values(LimitCase{"Short", u"a b \"c\" \\", true, true},
                    LimitCase{"LineFeed", u"secret\nanything", false, false},
                    LimitCase{"CarriageReturn", u"secret\r", false, false},
                    LimitCase{"Bytes1022", W(Bytes(1022)), true, true},
                    LimitCase{"Bytes1023", W(Bytes(1023)), true, false},
                    LimitCase{"Bytes1024", W(Bytes(1024)), false, false},
                    // 341 characters of three bytes each: 1023 bytes.
                    LimitCase{"Characters341Of3Bytes", WString(341, u'署'), true, false},
                    LimitCase{"LoneSurrogate", WString(1, char16_t(0xD800)), false, false}),
    [](const auto& test) { return std::string(test.param.name); });

// Holds no COpenSsl: each test makes its own, so that it can first swap the tool or prepare files.
class PasswordTool : public testing::Test {
protected:
    PasswordTool() { sandbox.InstallRealTool(); }

    fs::path Id(const char* name = "id.pfx") const { return sandbox.root() / name; }

    // A digital ID protected by password, made by the real tool directly (one password line).
    void MakeWithTool(const fs::path& id, const std::string& password) {
        const fs::path key = sandbox.root() / "key.pem";
        const fs::path cert = sandbox.root() / "cert.pem";
        test::MakeKeyAndCertificate(key, cert, "/CN=Made by the tool");
        // A failed ASSERT here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(test::RunRealTool({"pkcs12", "-export", "-in", cert.string(), "-inkey",
                                       key.string(), "-passout", "stdin", "-out", id.string()},
                                      password + "\n"));
    }

    Sandbox sandbox;
};

// Before, "secret\nanything" was read as "secret", and any password sharing the first 1023 bytes
// with the right one opened the ID.
TEST_F(PasswordTool, APasswordTheToolWouldCutNeverOpensAnId) {
    MakeWithTool(Id("short.pfx"), "secret");
    // The tool makes this ID directly because CreateSelfSignedID refuses 1023 bytes, while a
    // password check still takes them.
    MakeWithTool(Id("long.pfx"), Bytes(1023));
    COpenSsl openSsl;
    EXPECT_EQ(openSsl.CheckPassword(W(Id("short.pfx").string()), test::Secret(u"secret")), 1);
    EXPECT_EQ(openSsl.CheckPassword(W(Id("short.pfx").string()), test::Secret(u"secret\nanything")),
              0);
    EXPECT_EQ(openSsl.CheckPassword(W(Id("long.pfx").string()), test::Secret(Bytes(1023))), 1);
    EXPECT_EQ(openSsl.CheckPassword(W(Id("long.pfx").string()), test::Secret(Bytes(1023) + "x")),
              0);
    const fs::path cert = sandbox.root() / "cert.cer";
    EXPECT_EQ(openSsl.ExtractCertificate(W(cert.string()), W(Id("short.pfx").string()),
                                         test::Secret(u"secret\nanything")),
              0);
    EXPECT_FALSE(fs::exists(cert));
}

TEST_F(PasswordTool, TheLongestPasswordOfANewIdOpensIt) {
    COpenSsl openSsl;
    ASSERT_EQ(openSsl.CreateSelfSignedID(W(Id().string()), test::Secret(Bytes(1022)), u"Jane", u"",
                                         u"", u"", u"", false, 0),
              0);
    EXPECT_EQ(openSsl.CheckPassword(W(Id().string()), test::Secret(Bytes(1022))), 1);
    // One byte less must fail; it would open the ID if creation had dropped the last byte of the
    // password.
    EXPECT_EQ(openSsl.CheckPassword(W(Id().string()), test::Secret(Bytes(1021))), 0);
}

TEST_F(PasswordTool, ARefusedPasswordRunsNoToolAndWritesNothing) {
    const fs::path log = sandbox.root() / "runs.log";
    sandbox.InstallFakeTool();
    sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", log.string());
    test::WriteFile(Id(), "what the user had");
    // Made after the fake tool and its log are set up, so the empty log below covers the
    // constructor too.
    COpenSsl openSsl;
    // The second password is one byte over the creation limit of 1022, though a password check
    // would take it.
    for (const WString& password : {WString(u"a\nb"), W(Bytes(1023))}) {
        EXPECT_EQ(openSsl.CreateSelfSignedID(W(Id().string()), test::Secret(password), u"Jane", u"",
                                             u"", u"", u"", false, 0),
                  kPasswordRefused);
    }
    // 1024 bytes here, since a check accepts 1023 and would run the tool. A refusal has no code of
    // its own: 0 also stands for a wrong password.
    EXPECT_EQ(openSsl.CheckPassword(W(Id().string()), test::Secret(Bytes(1024))), 0);
    EXPECT_TRUE(test::ReadToolLog(log).empty());
    EXPECT_EQ(test::ReadFile(Id()), "what the user had");
}

}  // namespace
}  // namespace zyld
