// The tool's workspace on Windows: the host's installation from the machine's registry, the
// roaming application data and the user's temporary folder.
#include <gtest/gtest.h>

#include <memory>

#include "platform/win32/system.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"
#include "tool/temp_file.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

// The path is relative to the root key, and WriteValues creates it under HKEY_LOCAL_MACHINE.
constexpr const wchar_t* kHostKey = L"Software\\ZYL Technologies\\Ostrafel7";

// One registry value to write. The text counts only for REG_SZ and REG_EXPAND_SZ; for another type
// WriteValues ignores it and stores the number 1.
struct Value {
    const wchar_t* name;
    DWORD type;
    std::wstring text;
};

// One installation and the tool folder expected from it. The name becomes the end of the test's
// name, so it must be unique and hold only letters, digits and underscores. An empty toolFolder
// means that no value gave a usable folder.
struct InstallCase {
    const char* name;
    std::vector<Value> values;
    const char16_t* toolFolder;
};

// gtest finds this by argument-dependent lookup and prints a failing case by its name instead of
// its raw bytes.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

// Creates the key even for an empty list, so the NoValues case meets a key without values. A
// failed assertion leaves only this function, not the test that called it.
void WriteValues(const std::vector<Value>& values) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kHostKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    for (const Value& value : values) {
        const DWORD number = 1;
        // String data is sized in bytes with its terminating null: C:\B has 4 characters, so (4 +
        // 1) * 2 = 10 bytes are written. Other types get the 4 bytes of the number.
        const bool isText = value.type == REG_SZ || value.type == REG_EXPAND_SZ;
        ::RegSetValueExW(
            key, value.name, 0, value.type,
            isText ? reinterpret_cast<const BYTE*>(value.text.c_str())
                   : reinterpret_cast<const BYTE*>(&number),
            isText ? static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t)) : sizeof number);
    }
    ::RegCloseKey(key);
}

// Lets everyone change the folder, as the Windows folder's temporary folder does.
void ShareWithEveryone(const fs::path& folder) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The string is a DACL with one entry: full access for Everyone, inherited by files and
    // subfolders. The call allocates the descriptor, which LocalFree must release.
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)", 1,
                                                                       &descriptor, nullptr));
    // Only the DACL is replaced; owner and group stay as they were.
    EXPECT_TRUE(::SetFileSecurityW(folder.c_str(), DACL_SECURITY_INFORMATION, descriptor));
    ::LocalFree(descriptor);
}

class ToolFolder : public testing::TestWithParam<InstallCase> {};

TEST_P(ToolFolder, ComesFromTheHostsInstallation) {
    Sandbox sandbox;
    // The values must be in place before the COpenSsl object that is asked for the folder.
    WriteValues(GetParam().values);
    COpenSsl openSsl;
    EXPECT_EQ(WString(openSsl.GetToolFolder()), GetParam().toolFolder);
}

// ProgramPath32 wins whatever the order of writing, and ProgramPath is used when it is missing,
// empty or not text. A final backslash is not doubled. In the last case \Host names no drive, so
// it counts as relative too and nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Registry, ToolFolder,
    testing::Values(
        InstallCase{"NoValues", {}, u""},
        InstallCase{"ProgramPath32",
                    {{L"ProgramPath32", REG_SZ, L"C:\\Apps\\Host"}},
                    u"C:\\Apps\\Host\\Security\\"},
        InstallCase{"FinalBackslash",
                    {{L"ProgramPath32", REG_SZ, L"C:\\Apps\\Host\\"}},
                    u"C:\\Apps\\Host\\Security\\"},
        InstallCase{"ProgramPath32First",
                    {{L"ProgramPath", REG_SZ, L"C:\\B"}, {L"ProgramPath32", REG_SZ, L"C:\\A"}},
                    u"C:\\A\\Security\\"},
        InstallCase{"EmptyProgramPath32",
                    {{L"ProgramPath32", REG_SZ, L""}, {L"ProgramPath", REG_SZ, L"C:\\B"}},
                    u"C:\\B\\Security\\"},
        InstallCase{"NumberCountsAsMissing",
                    {{L"ProgramPath32", REG_DWORD, L""}, {L"ProgramPath", REG_SZ, L"C:\\B"}},
                    u"C:\\B\\Security\\"},
        InstallCase{"ExpandableTakenLiterally",
                    {{L"ProgramPath", REG_EXPAND_SZ, L"C:\\%Vendor%\\Host"}},
                    u"C:\\%Vendor%\\Host\\Security\\"},
        InstallCase{"RelativeCountsAsMissing",
                    {{L"ProgramPath32", REG_SZ, L"Host"}, {L"ProgramPath", REG_SZ, L"\\Host"}},
                    u""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Workspace, WorkFolderIsTheStoreFolderInRoamingApplicationData) {
    Sandbox sandbox;
    COpenSsl openSsl;
    EXPECT_TRUE(fs::is_directory(sandbox.StoreFolder()));
    // The work folder ends in a backslash, which the sandbox's path lacks.
    EXPECT_EQ(test::Utf8(openSsl.GetWorkFolder()), sandbox.StoreFolder().string() + "\\");
}

// One name for as long as the process lives, as on every platform.
TEST(Workspace, ObjectsShareOneRandomStateFileInTheTemporaryFolder) {
    Sandbox sandbox;
    auto first = std::make_unique<COpenSsl>();
    const std::string file = test::Utf8(first->GetRandomStateFile());
    auto second = std::make_unique<COpenSsl>();
    EXPECT_EQ(test::Utf8(second->GetRandomStateFile()), file);
    EXPECT_EQ(fs::path(file).parent_path(), sandbox.TempFolder());
    EXPECT_TRUE(test::IsPrivateToUser(file));
    // The file must outlive the second object, because the first still uses it; only the last one
    // to go removes it.
    second.reset();
    EXPECT_TRUE(fs::exists(file));
    first.reset();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

TEST(Workspace, NoApplicationDataFolderIsAnError) {
    Sandbox sandbox;
    sandbox.HideApplicationData();
    // The constructor itself must throw, so no half-prepared object is ever handed out.
    EXPECT_THROW(COpenSsl(), ToolError);
}

TEST(TempFiles, ASharedTemporaryFolderIsRefusedForOneOfTheUsersOwn) {
    Sandbox sandbox;
    const fs::path shared = sandbox.root() / "shared";
    fs::create_directory(shared);
    ShareWithEveryone(shared);
    // Windows looks at TMP before TEMP when it picks the temporary folder, so setting this one is
    // enough to offer the shared folder.
    sandbox.SetEnv("TMP", shared.string());
    const auto folder = PrepareTempFolder();
    ASSERT_TRUE(folder);
    EXPECT_NE(fs::path(test::Utf8(*folder)).parent_path().parent_path(), shared);
    // The replacement must be usable as well as different, so a file is made in it.
    EXPECT_TRUE(TempFile::MakeIn(*folder));
}

}  // namespace
}  // namespace zyld
