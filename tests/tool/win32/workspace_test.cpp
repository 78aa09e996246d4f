// The tool's workspace on Windows: the host's installation from the machine's registry, the
// roaming application data and the user's temporary folder.
#include <gtest/gtest.h>

#include <memory>

#include "platform/environment.h"
#include "platform/win32/system.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"
#include "tool/temp_file.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const wchar_t* kHostKey = L"Software\\ZYL Technologies\\Ostrafel7";

struct Value {
    const wchar_t* name;
    DWORD type;
    std::wstring text;
};

struct InstallCase {
    const char* name;
    std::vector<Value> values;
    const char16_t* toolFolder;
};

void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

void WriteValues(const std::vector<Value>& values) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kHostKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    for (const Value& value : values) {
        const DWORD number = 1;
        const bool isText = value.type == REG_SZ || value.type == REG_EXPAND_SZ;
        ::RegSetValueExW(
            key, value.name, 0, value.type,
            isText ? reinterpret_cast<const BYTE*>(value.text.c_str())
                   : reinterpret_cast<const BYTE*>(&number),
            isText ? static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t)) : sizeof number);
    }
    ::RegCloseKey(key);
}

class ToolFolder : public testing::TestWithParam<InstallCase> {};

TEST_P(ToolFolder, ComesFromTheHostsInstallation) {
    Sandbox sandbox;
    WriteValues(GetParam().values);
    COpenSsl openSsl;
    EXPECT_EQ(WString(openSsl.GetToolFolder()), GetParam().toolFolder);
}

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
                    {{L"ProgramPath", REG_EXPAND_SZ, L"%ProgramFiles%\\Host"}},
                    u"%ProgramFiles%\\Host\\Security\\"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Workspace, WorkFolderIsTheStoreFolderInRoamingApplicationData) {
    Sandbox sandbox;
    COpenSsl openSsl;
    EXPECT_TRUE(fs::is_directory(sandbox.StoreFolder()));
    EXPECT_EQ(test::Utf8(openSsl.GetWorkFolder()), sandbox.StoreFolder().string() + "\\");
}

TEST(Workspace, EachObjectHasItsOwnRandomStateFileInTheTemporaryFolder) {
    Sandbox sandbox;
    auto first = std::make_unique<COpenSsl>();
    const std::string firstFile = *platform::GetEnvironmentVariable("RANDFILE");
    auto second = std::make_unique<COpenSsl>();
    const std::string secondFile = *platform::GetEnvironmentVariable("RANDFILE");
    EXPECT_NE(firstFile, secondFile);
    EXPECT_EQ(fs::path(firstFile).parent_path(), sandbox.TempFolder());
    EXPECT_TRUE(test::IsPrivateToUser(firstFile));
    second.reset();
    EXPECT_FALSE(fs::exists(secondFile));
    EXPECT_TRUE(fs::exists(firstFile));
    first.reset();
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

TEST(Workspace, NoApplicationDataFolderIsAnError) {
    Sandbox sandbox;
    sandbox.HideApplicationData();
    EXPECT_THROW(COpenSsl(), ToolError);
}

TEST(TempFiles, FailureLeavesThePathUnchanged) {
    Sandbox sandbox;
    sandbox.SetEnv("TMP", (sandbox.root() / "missing").string());
    WString path = u"unchanged";
    EXPECT_EQ(MakeTempFile(path), 0u);
    EXPECT_EQ(path, u"unchanged");
}

}  // namespace
}  // namespace zyld
