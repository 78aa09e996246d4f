// A host that ignores SIGCHLD (or reaps every child itself) takes the exit status of the runs.
// The key run writes nothing: its verdict is then proven by the key written again, encrypted
// with the same password.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

class ReapingHost : public testing::Test {
protected:
    ReapingHost() {
        sandbox.InstallRealTool();
        EXPECT_EQ(COpenSsl().CreateSelfSignedID(W(Id().string()), test::Secret(u"right"), u"Jane",
                                                u"", u"", u"", u"", false, 0),
                  0);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGCHLD, &ignore, &m_before);
    }
    ~ReapingHost() override { sigaction(SIGCHLD, &m_before, nullptr); }

    fs::path Id() const { return sandbox.root() / "id.pfx"; }
    int Check(const char16_t* password) {
        return COpenSsl().CheckPassword(W(Id().string()), test::Secret(password));
    }

    Sandbox sandbox;

private:
    struct sigaction m_before {};
};

TEST_F(ReapingHost, StillTellsTheRightPasswordFromAWrongOne) {
    EXPECT_EQ(Check(u"right"), 1);
    EXPECT_EQ(Check(u"wrong"), 0);
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

TEST_F(ReapingHost, AKeyThatIsNotWrittenAgainWholeIsNoProof) {
    sandbox.InstallFakeTool();
    for (const char* mode : {"ZYLD_FAKE_PARTIAL", "ZYLD_FAKE_CUT", "ZYLD_FAKE_GARBAGE"}) {
        sandbox.SetFakeToolVariable(mode, "pkcs12 -nocerts");
        EXPECT_EQ(Check(u"right"), 0) << mode;
        sandbox.UnsetFakeToolVariable(mode);
    }
    EXPECT_EQ(Check(u"right"), 1);
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

}  // namespace
}  // namespace zyld
