/*
 * Checks that a process with no usable display gets failure values from the kit's dialogs, message
 * boxes and file dialogs, and no Qt application object. The fixture clears the variables that name
 * a display or platform and installs the Qt backend; each test then sets the variables of its own
 * case and opens all three windows through one helper. The test that makes an application object
 * is declared last, because SetUp skips the tests that follow it in the same process.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <filesystem>
#include <string>

#include "tests/kit/test_dialog.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/qt/application.h"
#include "ui/kit/qt/qt_backend.h"

namespace zyld::kit::test {
namespace {

// Without a usable display every window fails as the kit reports it, and the host process
// carries on: no application object is made (it would abort the process).
class NoDisplay : public testing::Test {
protected:
    void SetUp() override {
        // With an application object already there, the last check of ExpectNoWindows would fail
        // whatever the variables say.
        if (QCoreApplication::instance() != nullptr) GTEST_SKIP() << "an application exists";
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("XDG_SESSION_TYPE");
        ::unsetenv("QT_QPA_PLATFORM");
        m_previous = SetBackend(&qt::QtBackend::Instance());
    }
    void TearDown() override { SetBackend(m_previous); }

    void ExpectNoWindows() {
        TestDialog dialog;
        EXPECT_EQ(dialog.DoModal(), -1);
        // The failure value depends on the window: 0 from a message box, -1 from a dialog, and
        // from a file dialog the same kIdCancel as when a user cancels.
        EXPECT_EQ(MessageBox(u"text", MessageButtons::YesNo, MessageIcon::Question), 0);
        FileDialog open(true, u"", u"", kFileMustExist, u"All|*.*||");
        EXPECT_EQ(open.DoModal(), kIdCancel);
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
    }

private:
    Backend* m_previous = nullptr;
};

TEST_F(NoDisplay, NoDisplayNamed) { ExpectNoWindows(); }

TEST_F(NoDisplay, XPlatformWithoutAServer) {
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("DISPLAY", ":987", 1);
    ExpectNoWindows();
}

TEST_F(NoDisplay, EveryCandidateUnusable) {
    ::setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
    ExpectNoWindows();
}

TEST_F(NoDisplay, AUsablePlatformLaterStillWorks) {
    ExpectNoWindows();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_TRUE(qt::EnsureApplication());
}

}  // namespace
}  // namespace zyld::kit::test

int main(int argc, char** argv) {
    std::string runtime = (std::filesystem::temp_directory_path() / "zyldqt-XXXXXX").string();
    if (::mkdtemp(runtime.data()) != nullptr) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(runtime);
    return result;
}
