// Which program the tool driver runs: only one that no one but the user and the administrator
// can change, found by an absolute path before any run changes its working folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using platform::ProgramDistrust;
using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const char* kPassword = "pw of the id";

class ToolProgramTest : public testing::Test {
protected:
    // The ID is made while the real tool is installed; tests that need a record of runs then
    // switch to the fake one, which writes to this log.
    ToolProgramTest() {
        sandbox.InstallRealTool();
        test::MakeIdFile(Id(), u"Jane", W(kPassword));
        sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", Log().string());
    }

    fs::path Id() const { return sandbox.root() / "id.pfx"; }
    fs::path Log() const { return sandbox.root() / "runs.log"; }
    fs::path Marker() const { return sandbox.root() / "planted-program-ran"; }

    // A program that, if ever run, leaves the marker.
    void Plant(const fs::path& program) const {
        // Owner-only permissions keep the planted program from being refused merely as writable by
        // others, so a missing marker speaks for the path rule under test.
        fs::create_directories(program.parent_path());
        test::WriteFile(program, "#!/bin/sh\ntouch '" + Marker().string() + "'\n");
        fs::permissions(program, fs::perms::owner_all);
    }

    // The fake tool on the search path, and nowhere else.
    void FakeToolOnSearchPath(const std::string& searchPath) {
        // PATH is replaced, not extended, so a system openssl outside these entries cannot be
        // picked up. A prefix that isn't empty must end in a colon: "planted:.:" gives
        // "planted:.:" followed by the bin folder.
        const fs::path bin = sandbox.root() / "bin";
        fs::create_directories(bin);
        fs::create_symlink(test::FakeToolPath(), bin / "openssl");
        sandbox.SetEnv("PATH", searchPath + bin.string());
    }

    Sandbox sandbox;
};

// A relative install value would be taken from the store, where a planted program could wait
// for the password.
TEST_F(ToolProgramTest, ARelativeInstallValueCountsAsMissing) {
    sandbox.RegisterValues({{"ProgramPath32", "planted"}});
    // Planted under both folders a relative path might be resolved against: the store, and the
    // temporary folder the tool runs in.
    Plant(sandbox.StoreFolder() / "planted" / "Security" / "openssl");
    Plant(sandbox.TempFolder() / "planted" / "Security" / "openssl");
    FakeToolOnSearchPath("");
    COpenSsl openSsl;
    EXPECT_EQ(test::Utf8(openSsl.GetToolFolder()), "");
    // Success here comes from the fake tool on the search path, which shows that the lookup went
    // on after dropping the install value.
    EXPECT_EQ(openSsl.CheckPassword(W(Id().string()), test::Secret(kPassword)), 1);
    EXPECT_FALSE(fs::exists(Marker()));
    EXPECT_EQ(test::ReadToolLog(Log()).size(), 1u);  // the key opened, written nowhere
}

TEST_F(ToolProgramTest, RelativeEntriesOfTheSearchPathArePassedOver) {
    // With no install value registered, the search path decides.
    sandbox.RegisterValues({});
    Plant(sandbox.TempFolder() / "planted" / "openssl");
    FakeToolOnSearchPath("planted:.:");
    COpenSsl openSsl;
    // Comparing the path also covers the "." entry, for which no program is planted. The result
    // names the link in bin, not the file it leads to.
    EXPECT_EQ(test::Utf8(openSsl.GetToolProgram().path),
              (sandbox.root() / "bin" / "openssl").string());
    EXPECT_EQ(openSsl.CheckPassword(W(Id().string()), test::Secret(kPassword)), 1);
    EXPECT_FALSE(fs::exists(Marker()));
}

// One way an installation can be unfit, with the refusal the driver must report for it.
struct DistrustCase {
    const char* name;
    // Opens the installation to others; returns the path that is to blame.
    fs::path (*arrange)(const fs::path& install);
    ProgramDistrust::Reason reason;
};

void PrintTo(const DistrustCase& c, std::ostream* os) { *os << c.name; }

// Takes only the parameter interface because the fixture already derives from testing::Test;
// TestWithParam would bring in a second copy of that base.
class ToolOthersMayChange : public ToolProgramTest,
                            public testing::WithParamInterface<DistrustCase> {};

TEST_P(ToolOthersMayChange, IsRefusedAsAMissingToolIs) {
    sandbox.InstallFakeTool();
    // The installation is altered before the driver is made, so its lookup cannot have seen the
    // earlier state.
    const fs::path blamed = GetParam().arrange(sandbox.InstallFolder());
    COpenSsl openSsl;
    const auto& program = openSsl.GetToolProgram();
    EXPECT_TRUE(program.path.empty());
    ASSERT_TRUE(program.refusal);
    EXPECT_EQ(program.refusal->reason, GetParam().reason);
    EXPECT_EQ(test::Utf8(program.refusal->where), blamed.string());
    // A result of 0 alone could also mean a run that failed; the empty log proves that the tool
    // was never started with the password.
    EXPECT_EQ(openSsl.CheckPassword(W(Id().string()), test::Secret(kPassword)), 0);
    EXPECT_TRUE(test::ReadToolLog(Log()).empty());
}

// Adds the one permission and keeps the others, then returns the folder so that a case can name it
// as the one to blame.
fs::path OpenFolder(const fs::path& folder) {
    fs::permissions(folder, fs::perms::others_write, fs::perm_options::add);
    return folder;
}

// The blamed path is where the change is possible. For links that is the file or folder they lead
// to, so a check of the link's own location would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Installations, ToolOthersMayChange,
    testing::Values(DistrustCase{"InstallFolderWritableByAll",
                                 [](const fs::path& install) { return OpenFolder(install); },
                                 ProgramDistrust::Reason::WritableByOthers},
                    DistrustCase{"SecurityFolderWritableByTheGroup",
                                 [](const fs::path& install) {
                                     // Write permission for the group alone is already too much,
                                     // even with others still shut out.
                                     fs::permissions(install / "Security", fs::perms::group_write,
                                                     fs::perm_options::add);
                                     return install / "Security";
                                 },
                                 ProgramDistrust::Reason::WritableByOthers},
                    // The link is the user's, but the program it leads to may be changed by all.
                    DistrustCase{"LinkToAProgramWritableByAll",
                                 [](const fs::path& install) {
                                     // Works on a copy because permissions follow links: opening
                                     // the shared fake tool itself would affect other tests.
                                     const fs::path copy = install / "copy-of-the-tool";
                                     fs::copy_file(test::FakeToolPath(), copy);
                                     fs::permissions(copy, fs::perms::others_write,
                                                     fs::perm_options::add);
                                     // The old entry has to go first, since a link cannot be
                                     // created over an existing name.
                                     fs::remove(install / "Security" / "openssl");
                                     fs::create_symlink(copy, install / "Security" / "openssl");
                                     return copy;
                                 },
                                 ProgramDistrust::Reason::WritableByOthers},
                    DistrustCase{"LinkIntoAFolderWritableByAll",
                                 [](const fs::path& install) {
                                     const fs::path open = install / "open";
                                     fs::create_directories(open);
                                     fs::copy_file(test::FakeToolPath(), open / "openssl");
                                     // Here the whole Security folder becomes a link, so the
                                     // program's path looks unchanged while it really lies in the
                                     // open folder.
                                     fs::remove_all(install / "Security");
                                     fs::create_directory_symlink(open, install / "Security");
                                     return OpenFolder(open);
                                 },
                                 ProgramDistrust::Reason::WritableByOthers},
                    DistrustCase{"NoProgram",
                                 [](const fs::path& install) {
                                     // The folders stay as they were, so the reason must be
                                     // Missing, and the blame falls on the program's own path.
                                     fs::remove(install / "Security" / "openssl");
                                     return install / "Security" / "openssl";
                                 },
                                 ProgramDistrust::Reason::Missing}),
    [](const auto& param) { return std::string(param.param.name); });

// A folder that all may write but where none may replace what is someone else's (as /tmp) does
// not make the program in it changeable by others.
TEST_F(ToolProgramTest, AStickyFolderOnTheWayIsTrusted) {
    sandbox.InstallFakeTool();
    // The same write access for all that gets the install folder refused in the cases above; the
    // sticky bit makes the difference.
    fs::permissions(sandbox.InstallFolder(), fs::perms::all | fs::perms::sticky_bit);
    COpenSsl openSsl;
    EXPECT_FALSE(openSsl.GetToolProgram().refusal);
    EXPECT_EQ(openSsl.CheckPassword(W(Id().string()), test::Secret(kPassword)), 1);
}

TEST_F(ToolProgramTest, AProgramOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the administrator can hand a file to another user";
    sandbox.InstallFakeTool();
    // A copy again, because the change of owner would otherwise hit the shared fake tool.
    const fs::path copy = sandbox.InstallFolder() / "Security" / "copy";
    fs::copy_file(test::FakeToolPath(), copy);
    // Must succeed before going on: a copy still owned by the user running the test would give no
    // reason for a refusal.
    ASSERT_EQ(::chown(copy.c_str(), 65534, 65534), 0);
    fs::remove(sandbox.InstallFolder() / "Security" / "openssl");
    fs::create_symlink(copy, sandbox.InstallFolder() / "Security" / "openssl");
    COpenSsl openSsl;
    // Stops the test here when there is no refusal, as the next line reads through the optional.
    ASSERT_TRUE(openSsl.GetToolProgram().refusal);
    EXPECT_EQ(openSsl.GetToolProgram().refusal->reason, ProgramDistrust::Reason::OwnedByOthers);
}

}  // namespace
}  // namespace zyld
