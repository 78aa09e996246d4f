/*
 * Checks the folders and files that a COpenSsl object prepares on a POSIX system: the tool folder
 * read from the host's registry text, the store folder, the random state file and the temporary
 * files. Each test first makes a Sandbox, then arranges registry, environment or folder
 * permissions, and only then constructs the object, because the constructor is what creates
 * folders, throws when none will do and clears away abandoned files. Objects declared after the
 * sandbox are destroyed before it, so their files go while its folders still stand. The tests of
 * abandoned files also fork a child process that is killed while it holds a file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <regex>

#include "platform/durable/owned_file.h"
#include "platform/folders.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

// The header and the section line of a registry text file. Value lines appended to it belong to
// this key.
constexpr const char* kKeyLine =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n";

// The name ends the test's name, so it must be unique and made of letters, digits and underscores.
// The expected toolFolder ends in a slash, or is empty when no value is usable.
struct InstallCase {
    const char* name;
    std::string values;  // value lines of the host's key
    std::string toolFolder;
};

// Lets gtest print a failing case by its name.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class ToolFolder : public testing::TestWithParam<InstallCase> {};

TEST_P(ToolFolder, ComesFromTheHostsInstallation) {
    Sandbox sandbox;
    sandbox.WriteRegistry(std::string(kKeyLine) + GetParam().values);
    COpenSsl openSsl;
    EXPECT_EQ(test::Utf8(openSsl.GetToolFolder()), GetParam().toolFolder);
}

// ProgramPath32 is preferred even when it stands second, and an empty, numeric or relative value
// makes way for ProgramPath. The hex(2) form is an expandable string, whose $X must stay as it is
// and not be replaced from the environment.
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
                    "\"ProgramPath\"=hex(2):2f,00,24,00,58,00,2f,00,79,00,00,00\r\n",
                    "/$X/y/Security/"},
        // A relative folder would be taken from wherever the tool runs.
        InstallCase{"RelativeCountsAsMissing",
                    "\"ProgramPath32\"=\"opt/host\"\r\n\"ProgramPath\"=\"/b\"\r\n", "/b/Security/"},
        InstallCase{"OnlyRelative", "\"ProgramPath32\"=\"Security/..\"\r\n", ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Workspace, WorkFolderIsTheStoreFolderAndIsMade) {
    Sandbox sandbox;
    COpenSsl openSsl;
    // The constructor has run by now, so the folder must exist before anything is stored in it.
    EXPECT_TRUE(fs::is_directory(sandbox.StoreFolder()));
    EXPECT_EQ(test::Utf8(openSsl.GetWorkFolder()), sandbox.StoreFolder().string() + "/");
}

// One name for as long as the process lives; the last object removes the file.
TEST(Workspace, ObjectsShareOneRandomStateFileUnderOneName) {
    Sandbox sandbox;
    auto first = std::make_unique<COpenSsl>();
    const std::string file = test::Utf8(first->GetRandomStateFile());
    auto second = std::make_unique<COpenSsl>();
    EXPECT_EQ(test::Utf8(second->GetRandomStateFile()), file);
    EXPECT_EQ(fs::path(file).parent_path(), sandbox.TempFolder());
    // With one object left the file must stay, since that object still hands out its name.
    second.reset();
    EXPECT_TRUE(fs::exists(file));
    first.reset();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(sandbox.TempFiles().empty());

    // The file was removed with the last object, so this constructor has to make it again. The
    // equal name shows that the name belongs to the process and not to any one object.
    const COpenSsl later;
    EXPECT_EQ(test::Utf8(later.GetRandomStateFile()), file);
    EXPECT_TRUE(fs::exists(file));
}

TEST(Workspace, NoApplicationDataFolderIsAnError) {
    Sandbox sandbox;
    // Both variables have to go, because HOME is the fallback for a missing XDG_DATA_HOME.
    sandbox.UnsetEnv("XDG_DATA_HOME");
    sandbox.UnsetEnv("HOME");
    EXPECT_THROW(COpenSsl(), ToolError);
    // A relative HOME would depend on the current directory, so it is refused like a missing one.
    sandbox.SetEnv("HOME", "relative/home");
    EXPECT_THROW(COpenSsl(), ToolError);
}

void MakePrivateFolder(const fs::path& folder) {
    fs::create_directories(folder);
    // The umask affects what create_directories grants, so the mode is then set to exactly 0700.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
}

// The private folder expected when the runtime folder is passed over, such as tmp/zyldsign-1000
// for effective user 1000. It matches only if the test has set TMPDIR to the sandbox's tmp folder.
fs::path FallbackFolder(const Sandbox& sandbox) {
    return sandbox.root() / "tmp" / ("zyldsign-" + std::to_string(::geteuid()));
}

// A way to make the runtime folder unusable. The lambdas capture nothing, so they convert to the
// plain function pointer.
struct RuntimeCase {
    const char* name;
    // Sets XDG_RUNTIME_DIR up, or leaves it unset.
    void (*arrange)(Sandbox&);
};

void PrintTo(const RuntimeCase& c, std::ostream* os) { *os << c.name; }

// A gtest suite has one fixture class, so plain tests on this subject need another suite name, as
// TempFolderChoice below has.
class TempFolder : public testing::TestWithParam<RuntimeCase> {};

// A runtime folder that is not the user's alone (one inherited across su, say) is passed over
// for a private folder under the system's temporary folder.
TEST_P(TempFolder, FallsBackToAPrivateFolderUnderTmpdir) {
    Sandbox sandbox;
    sandbox.SetEnv("TMPDIR", (sandbox.root() / "tmp").string());
    // Only the parent is made here. The fallback folder is left to the code under test, so the
    // mode checked at the end is the one it chose.
    fs::create_directories(sandbox.root() / "tmp");
    GetParam().arrange(sandbox);
    const COpenSsl openSsl;
    const auto file = openSsl.MakeTempFile();
    ASSERT_TRUE(file);
    const fs::path folder = FallbackFolder(sandbox);
    EXPECT_EQ(fs::path(test::Utf8(file->path())).parent_path(),
              folder / "ZYL Technologies" / "Ostrafel7");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    RuntimeFolders, TempFolder,
    testing::Values(RuntimeCase{"Unset", [](Sandbox& s) { s.UnsetEnv("XDG_RUNTIME_DIR"); }},
                    RuntimeCase{"OthersMayEnter",
                                [](Sandbox& s) {
                                    fs::permissions(s.Runtime(), fs::perms::others_exec,
                                                    fs::perm_options::add);
                                }},
                    RuntimeCase{"ALink",
                                [](Sandbox& s) {
                                    // The target is private in itself, so the link is the only
                                    // reason to pass it over.
                                    const fs::path real = s.root() / "real-runtime";
                                    MakePrivateFolder(real);
                                    fs::create_directory_symlink(real, s.root() / "linked");
                                    s.SetEnv("XDG_RUNTIME_DIR", (s.root() / "linked").string());
                                }},
                    RuntimeCase{"Missing",
                                [](Sandbox& s) {
                                    s.SetEnv("XDG_RUNTIME_DIR", (s.root() / "none").string());
                                }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TempFolderChoice, NamesEveryFolderItRefused) {
    Sandbox sandbox;
    sandbox.SetEnv("TMPDIR", (sandbox.root() / "tmp").string());
    // One extra permission bit on each candidate is enough: group entry spoils the runtime folder,
    // and entry for others spoils the fallback. With both refused the constructor has nowhere to
    // go and throws.
    fs::permissions(sandbox.Runtime(), fs::perms::group_exec, fs::perm_options::add);
    fs::create_directories(FallbackFolder(sandbox));
    fs::permissions(FallbackFolder(sandbox), fs::perms::others_exec, fs::perm_options::add);
    EXPECT_THROW(COpenSsl(), ToolError);
    const auto choice = platform::ChooseUserTempFolder();
    EXPECT_FALSE(choice.folder);
    // The refused folders come in the order they were tried, the runtime folder first.
    EXPECT_EQ(choice.refused, (std::vector<WString>{W(sandbox.Runtime().string()),
                                                    W(FallbackFolder(sandbox).string())}));
}

TEST(TempFiles, AreNewEmptyPrivateAndRemovedWhenTheyGo) {
    Sandbox sandbox;
    const COpenSsl openSsl;
    auto first = openSsl.MakeTempFile();
    auto second = openSsl.MakeTempFile();
    ASSERT_TRUE(first && second);
    // Both files are still held here, so their names must differ.
    EXPECT_NE(first->path(), second->path());
    const fs::path file(test::Utf8(first->path()));
    EXPECT_EQ(file.parent_path(), sandbox.TempFolder());
    // The whole name must match: ZYQ1A2F.tmp would, while lower-case digits or more than eight of
    // them would not.
    EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex("ZYQ[0-9A-F]{1,8}\\.tmp")));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    first.reset();
    EXPECT_FALSE(fs::exists(file));
}

// A file that a process makes and is then killed while it holds it.
fs::path FileOfAKilledProcess(const fs::path& folder) {
    // The child reports the file's path through this pipe, which also tells the parent that the
    // file exists.
    int report[2];
    EXPECT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        auto file =
            platform::OwnedFile::Create(W(folder.string()), platform::FileAccess::OwnerOnly);
        // If no file could be made, the child still sends one null byte, so the parent gets an
        // empty path instead of waiting, and the caller's check that the file exists fails.
        const std::string path = file ? test::Utf8(file->path()) : "";
        (void)!::write(report[1], path.c_str(), path.size() + 1);
        // The child must never return from here, or it would run the rest of the tests a second
        // time. SIGKILL cannot be caught, so no destructor runs and the file is left behind.
        for (;;) ::pause();
    }
    // The buffer starts zeroed and the read leaves its last byte alone, so the path is always
    // terminated.
    char path[4096] = {};
    EXPECT_GT(::read(report[0], path, sizeof path - 1), 0);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(report[0]);
    ::close(report[1]);
    return path;
}

TEST(TempFiles, WhatKilledCallsLeftIsRemovedByTheNextOne) {
    Sandbox sandbox;
    // This object stays alive throughout, so the cleaning below is shown to happen for a later
    // object too, not just for the first in the process.
    const COpenSsl first;
    const auto live = first.MakeTempFile();
    ASSERT_TRUE(live);
    const fs::path abandonedTemp = FileOfAKilledProcess(sandbox.TempFolder());
    const fs::path abandonedStage = FileOfAKilledProcess(sandbox.StoreFolder());
    fs::create_directories(sandbox.StoreFolder() / "Certs");
    const fs::path abandonedCertStage = FileOfAKilledProcess(sandbox.StoreFolder() / "Certs");
    // Files of the user's that merely look alike stay.
    const std::vector<fs::path> users{sandbox.StoreFolder() / "ZYQnotes.tmp",
                                      sandbox.StoreFolder() / "ZYQ12.txt",
                                      sandbox.StoreFolder() / "zyq12.tmp"};
    // Each name misses the pattern in one way: letters that are not hex digits, another extension,
    // and a lower-case prefix.
    for (const auto& file : users) test::WriteFile(file, "mine");
    for (const auto& file : {abandonedTemp, abandonedStage, abandonedCertStage}) {
        // Without this check a file that was never made would pass as removed.
        ASSERT_TRUE(fs::exists(file)) << file;
    }

    const COpenSsl next;
    EXPECT_FALSE(fs::exists(abandonedTemp));
    EXPECT_FALSE(fs::exists(abandonedStage));
    EXPECT_FALSE(fs::exists(abandonedCertStage));
    // This file matches the pattern too, but its owner still runs, so the cleaning must tell held
    // files from abandoned ones.
    EXPECT_TRUE(fs::exists(test::Utf8(live->path())));
    for (const auto& file : users) EXPECT_TRUE(fs::exists(file)) << file;
}

}  // namespace
}  // namespace zyld
