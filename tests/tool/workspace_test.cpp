#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"
#include "tool/temp_file.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const char* kKeyLine =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n";

struct InstallCase {
    const char* name;
    std::string values;  // value lines of the host's key
    std::string toolFolder;
};

void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class ToolFolder : public testing::TestWithParam<InstallCase> {};

TEST_P(ToolFolder, ComesFromTheHostsInstallation) {
    Sandbox sandbox;
    sandbox.WriteRegistry(std::string(kKeyLine) + GetParam().values);
    COpenSsl openSsl;
    EXPECT_EQ(test::Utf8(openSsl.GetToolFolder()), GetParam().toolFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, ToolFolder,
    testing::Values(
        InstallCase{"NoValues", "", ""},
        InstallCase{"ProgramPath32", "\"ProgramPath32\"=\"/opt/host\"\r\n", "/opt/host/Security/"},
        InstallCase{"FinalSeparator", "\"ProgramPath32\"=\"/opt/host/\"\r\n",
                    "/opt/host/Security/"},
        InstallCase{"ProgramPath32First", "\"ProgramPath\"=\"/b\"\r\n\"ProgramPath32\"=\"/a\"\r\n",
                    "/a/Security/"},
        InstallCase{"EmptyProgramPath32", "\"ProgramPath32\"=\"\"\r\n\"ProgramPath\"=\"/b\"\r\n",
                    "/b/Security/"},
        InstallCase{"NumberCountsAsMissing",
                    "\"ProgramPath32\"=dword:00000001\r\n\"ProgramPath\"=\"/b\"\r\n",
                    "/b/Security/"},
        InstallCase{"OnlyNumbers", "\"ProgramPath32\"=dword:1\r\n\"ProgramPath\"=dword:2\r\n", ""},
        InstallCase{"ExpandableTakenLiterally",
                    "\"ProgramPath\"=hex(2):24,00,58,00,2f,00,79,00,00,00\r\n", "$X/y/Security/"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Workspace, WorkFolderIsTheStoreFolderAndIsMade) {
    Sandbox sandbox;
    COpenSsl openSsl;
    EXPECT_TRUE(fs::is_directory(sandbox.StoreFolder()));
    EXPECT_EQ(test::Utf8(openSsl.GetWorkFolder()), sandbox.StoreFolder().string() + "/");
}

TEST(Workspace, EachObjectHasItsOwnRandomStateFile) {
    Sandbox sandbox;
    auto first = std::make_unique<COpenSsl>();
    const std::string firstFile = std::getenv("RANDFILE");
    auto second = std::make_unique<COpenSsl>();
    const std::string secondFile = std::getenv("RANDFILE");
    EXPECT_NE(firstFile, secondFile);
    EXPECT_EQ(fs::path(firstFile).parent_path(), sandbox.TempFolder());
    EXPECT_TRUE(fs::exists(firstFile));
    EXPECT_TRUE(fs::exists(secondFile));

    second.reset();
    EXPECT_FALSE(fs::exists(secondFile));
    EXPECT_TRUE(fs::exists(firstFile));
    EXPECT_EQ(std::getenv("RANDFILE"), secondFile);  // left as it was
    first.reset();
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

TEST(Workspace, NoApplicationDataFolderIsAnError) {
    Sandbox sandbox;
    sandbox.UnsetEnv("XDG_DATA_HOME");
    sandbox.UnsetEnv("HOME");
    EXPECT_THROW(COpenSsl(), ToolError);
    sandbox.SetEnv("HOME", "relative/home");
    EXPECT_THROW(COpenSsl(), ToolError);
}

TEST(Workspace, TemporaryFolderMustBeOursAlone) {
    Sandbox sandbox;
    fs::permissions(sandbox.Runtime(), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
    EXPECT_THROW(COpenSsl(), ToolError);

    const fs::path real = sandbox.root() / "real-runtime";
    fs::create_directory(real);
    fs::permissions(real, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path link = sandbox.root() / "linked-runtime";
    fs::create_directory_symlink(real, link);
    sandbox.SetEnv("XDG_RUNTIME_DIR", link.string());
    EXPECT_THROW(COpenSsl(), ToolError);
}

TEST(Workspace, WithoutRuntimeFolderAPrivateOneIsMadeUnderTmpdir) {
    Sandbox sandbox;
    sandbox.UnsetEnv("XDG_RUNTIME_DIR");
    fs::create_directories(sandbox.root() / "tmp");
    WString path;
    ASSERT_NE(MakeTempFile(path), 0u);
    const fs::path folder = sandbox.root() / "tmp" / ("zyldsign-" + std::to_string(::geteuid()));
    EXPECT_EQ(fs::path(test::Utf8(path)).parent_path(), folder / "ZYL Technologies" / "Ostrafel7");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
}

TEST(TempFiles, AreNewEmptyAndPrivate) {
    Sandbox sandbox;
    WString first;
    WString second;
    const unsigned number = MakeTempFile(first);
    ASSERT_NE(number, 0u);
    ASSERT_NE(MakeTempFile(second), 0u);
    EXPECT_NE(first, second);
    const fs::path file(test::Utf8(first));
    char expected[32];
    std::snprintf(expected, sizeof expected, "ZYQ%X.tmp", number);
    EXPECT_EQ(file.filename(), expected);
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(TempFiles, FailureLeavesThePathUnchanged) {
    Sandbox sandbox;
    sandbox.UnsetEnv("XDG_RUNTIME_DIR");
    sandbox.SetEnv("TMPDIR", (sandbox.root() / "missing" / "tmp").string());
    WString path = u"unchanged";
    EXPECT_EQ(MakeTempFile(path), 0u);
    EXPECT_EQ(path, u"unchanged");
}

}  // namespace
}  // namespace zyld
