#include <windows.h>
// After <windows.h>:
#include <aclapi.h>
#include <sddl.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "platform/text.h"
#include "tests/support/sandbox.h"
#include "tests/support/sandbox_system.h"

namespace zyld::test::system {
namespace {

constexpr const wchar_t* kShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const wchar_t* kHostKey = L"Software\\ZYL Technologies\\Ostrafel7";

std::wstring Wide(const std::string& utf8) {
    const WString text = platform::FromUtf8(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string Narrow(const std::wstring& wide) {
    return platform::ToUtf8(WString(wide.begin(), wide.end()));
}

void SetString(HKEY root, const wchar_t* keyPath, const std::wstring& name,
               const std::wstring& value, DWORD type) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(root, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        throw std::runtime_error("registry key not writable");
    }
    ::RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
}

std::optional<std::wstring> GetString(HKEY root, const wchar_t* keyPath, const wchar_t* name) {
    wchar_t value[MAX_PATH * 4];
    DWORD size = sizeof value;
    if (::RegGetValueW(root, keyPath, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                       nullptr, value, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(value);
}

}  // namespace

std::filesystem::path MakeUniqueFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / ("zyldtest-" + std::to_string(random()));
        if (::CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    }
    throw std::runtime_error("no sandbox folder");
}

std::optional<std::string> GetEnv(const char* name) {
    const std::wstring wideName = Wide(name);
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
    return Narrow(value);
}

// Through the run-time library, so that both its copy and the system's change.
void PutEnv(const char* name, const std::optional<std::string>& value) {
    ::_wputenv_s(Wide(name).c_str(), value ? Wide(*value).c_str() : L"");
}

namespace {

// Points one of the user's shell folders at a folder of the sandbox until the sandbox ends.
void RedirectShellFolder(Sandbox& sandbox, const wchar_t* name, const fs::path& folder) {
    const auto previous = GetString(HKEY_CURRENT_USER, kShellFolders, name);
    SetString(HKEY_CURRENT_USER, kShellFolders, name, folder.wstring(), REG_EXPAND_SZ);
    sandbox.AtEnd([name, previous] {
        if (previous) SetString(HKEY_CURRENT_USER, kShellFolders, name, *previous, REG_EXPAND_SZ);
    });
}

}  // namespace

// Windows finds the roaming application data and the documents through the user's shell
// folders and the temporary folder through TMP; the host's installation through the machine's
// registry. Each test runs in a Wine prefix of its own, so the changes reach no one else. The
// documents are the sandbox's home, as on a desktop that names no documents folder of its own.
void PointModuleAt(Sandbox& sandbox) {
    sandbox.AtEnd([] { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kHostKey); });
    RedirectShellFolder(sandbox, L"AppData", sandbox.DataHome());
    RedirectShellFolder(sandbox, L"Personal", sandbox.Home());
    // The cache of certificate details.
    fs::create_directories(sandbox.root() / "local");
    RedirectShellFolder(sandbox, L"Local AppData", sandbox.root() / "local");
    sandbox.SetEnv("TMP", sandbox.Runtime().string());
    sandbox.SetEnv("TEMP", sandbox.Runtime().string());
    // As on a machine with the tool installed: a module with no host installation registered
    // finds it on the search path. A copy inside the prefix, so that it is trusted wherever the
    // build tree stands (a folder such as /tmp looks writable by all to a Windows program).
    const fs::path toolFolder = sandbox.root() / "path";
    fs::create_directory(toolFolder);
    fs::copy_file(RealToolPath(), toolFolder / "openssl.exe");
    sandbox.SetEnv("PATH", toolFolder.string() + ";" + GetEnv("PATH").value_or(""));
}

// The profile folder cannot be moved for one process: the user's own serves.
std::filesystem::path UserHome(const Sandbox&) {
    return fs::path(Wide(GetEnv("USERPROFILE").value_or("")));
}

std::filesystem::path CacheFolder(const Sandbox& sandbox) {
    return sandbox.root() / "local" / "zyldsign";
}

// Windows keeps no temporary folder in memory: the sandbox's own serves.
std::filesystem::path UseSessionTempFolder(Sandbox& sandbox) { return sandbox.TempFolder(); }

// A folder below a file can never be made.
void HideApplicationData(Sandbox& sandbox) {
    const fs::path file = sandbox.root() / "not-a-folder";
    WriteFile(file, "");
    SetString(HKEY_CURRENT_USER, kShellFolders, L"AppData", (file / "AppData").wstring(),
              REG_EXPAND_SZ);
}

void WriteInstallValues(Sandbox&, const std::map<std::string, std::string>& values) {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kHostKey);
    for (const auto& [name, value] : values) {
        SetString(HKEY_LOCAL_MACHINE, kHostKey, Wide(name), Wide(value), REG_SZ);
    }
}

void PlaceTool(const std::filesystem::path& program, const std::filesystem::path& security) {
    fs::copy_file(program, security / "openssl.exe", fs::copy_options::overwrite_existing);
}

// Wine shows the build machine's root as drive Z.
std::filesystem::path BuildTreePath(const std::string& path) {
    return fs::path("Z:" + path).make_preferred();
}

}  // namespace zyld::test::system

namespace zyld::test {
namespace {

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text)) return {};
    std::wstring result(text);
    ::LocalFree(text);
    return result;
}

std::wstring CurrentUserSid() {
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    ::CloseHandle(token);
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
}

}  // namespace

// The file's DACL allows the user alone, besides the system itself. (Wine keeps no DACL of its
// own; it shows one made from the file's mode, which it set from the DACL the file was made
// with.)
bool IsPrivateToUser(const fs::path& file) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    bool privateToUser = dacl != nullptr;
    const std::wstring user = CurrentUserSid();
    for (DWORD i = 0; privateToUser && i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        if (!::GetAce(dacl, i, reinterpret_cast<void**>(&ace))) return false;
        const std::wstring sid = SidText(&ace->SidStart);
        privateToUser =
            ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE || sid == user || sid == L"S-1-5-18";
    }
    ::LocalFree(descriptor);
    return privateToUser;
}

}  // namespace zyld::test
