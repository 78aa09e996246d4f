#include "platform/shell_open.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/sandbox.h"

namespace zyld::platform {
namespace {

using zyld::test::fs::path;

// An opener that writes down its folder and arguments, as xdg-open would be started.
class FakeOpener : public testing::Test {
protected:
    void SetUp() override {
        const path bin = m_sandbox.root() / "bin";
        zyld::test::fs::create_directories(bin);
        m_record = m_sandbox.root() / "opened.txt";
        zyld::test::WriteFile(bin / "xdg-open",
                              "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$@\" > \"" +
                                  m_record.string() + ".part\"\n/bin/mv \"" + m_record.string() +
                                  ".part\" \"" + m_record.string() + "\"\n");
        zyld::test::fs::permissions(bin / "xdg-open", zyld::test::fs::perms::owner_all);
        m_sandbox.SetEnv("PATH", bin.string());
        m_folder = m_sandbox.root() / "store";
        zyld::test::fs::create_directories(m_folder);
    }

    // What the opener wrote, once it has run; generous, as it runs detached.
    std::string Recorded() {
        for (int tries = 0; tries < 500 && !zyld::test::fs::exists(m_record); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return zyld::test::fs::exists(m_record) ? zyld::test::ReadFile(m_record) : "";
    }

    zyld::test::Sandbox m_sandbox;
    path m_record;
    path m_folder;
};

TEST_F(FakeOpener, GetsTheFileAloneInTheWorkFolder) {
    const std::string file = (m_folder / "Certs" / "B -x; $(rm).cer").string();
    ASSERT_TRUE(OpenWithAssociatedProgram(zyld::test::W(file), zyld::test::W(m_folder.string())));
    EXPECT_EQ(Recorded(), m_folder.string() + "\n1\n" + file + "\n");
}

TEST_F(FakeOpener, RelativeNamesAreTakenFromTheWorkFolder) {
    ASSERT_TRUE(OpenWithAssociatedProgram(u"-x.cer", zyld::test::W(m_folder.string())));
    EXPECT_EQ(Recorded(), m_folder.string() + "\n1\n" + m_folder.string() + "/-x.cer\n");
}

// As xdg-open ends when the desktop has no program for the file or nothing to show it on.
TEST_F(FakeOpener, AnOpenerThatFailsIsAFailure) {
    zyld::test::WriteFile(m_sandbox.root() / "bin" / "xdg-open", "#!/bin/sh\nexit 3\n");
    EXPECT_FALSE(OpenWithAssociatedProgram(u"/x.cer", zyld::test::W(m_folder.string())));
    zyld::test::WriteFile(m_sandbox.root() / "bin" / "xdg-open", "#!/bin/sh\nkill -KILL $$\n");
    EXPECT_FALSE(OpenWithAssociatedProgram(u"/x.cer", zyld::test::W(m_folder.string())));
}

// As xdg-open runs the viewer itself when the desktop has no launcher of its own.
TEST_F(FakeOpener, AnOpenerStillRunningHasStartedTheViewer) {
    zyld::test::WriteFile(m_sandbox.root() / "bin" / "xdg-open", "#!/bin/sh\nexec /bin/sleep 4\n");
    EXPECT_TRUE(OpenWithAssociatedProgram(u"/x.cer", zyld::test::W(m_folder.string())));
}

TEST_F(FakeOpener, NoOpenerOnThePathIsAFailure) {
    m_sandbox.SetEnv("PATH", (m_sandbox.root() / "empty").string());
    EXPECT_FALSE(OpenWithAssociatedProgram(u"/x.cer", zyld::test::W(m_folder.string())));
    EXPECT_FALSE(OpenWithAssociatedProgram(u"", zyld::test::W(m_folder.string())));
}

}  // namespace
}  // namespace zyld::platform
