#include "tests/support/sandbox.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/process.h"
#include "platform/text.h"

namespace zyld::test {

Sandbox::Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "zyldtest-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    fs::create_directories(Home());
    fs::create_directories(DataHome());
    fs::create_directories(Runtime());
    fs::create_directories(m_root / "tmp");
    fs::permissions(Runtime(), fs::perms::owner_all, fs::perm_options::replace);
    SetEnv("HOME", Home().string());
    SetEnv("XDG_DATA_HOME", DataHome().string());
    // The desktop's settings, such as where documents go, come from the private home.
    UnsetEnv("XDG_CONFIG_HOME");
    SetEnv("XDG_RUNTIME_DIR", Runtime().string());
    SetEnv("TMPDIR", (m_root / "tmp").string());
    SetEnv("ZYLDSIGN_REGISTRY", RegistryFile().string());
    Remember("RANDFILE");
}

Sandbox::~Sandbox() {
    for (const auto& [name, value] : m_savedEnv) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::error_code ignored;
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
}

fs::path Sandbox::StoreFolder() const { return DataHome() / "ZYL Technologies" / "DigitalID"; }

fs::path Sandbox::TempFolder() const { return Runtime() / "ZYL Technologies" / "Ostrafel7"; }

std::vector<fs::path> Sandbox::TempFiles() const {
    std::vector<fs::path> files;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(TempFolder(), missing)) {
        files.push_back(entry.path());
    }
    return files;
}

void Sandbox::InstallRealTool() { InstallTool(RealToolPath()); }

void Sandbox::InstallFakeTool() { InstallTool(FakeToolPath()); }

void Sandbox::InstallTool(const fs::path& program) {
    const fs::path security = InstallFolder() / "Security";
    fs::create_directories(security);
    fs::remove(security / "openssl");
    fs::create_symlink(program, security / "openssl");
    RegisterValues({{"ProgramPath32", InstallFolder().string()}});
}

void Sandbox::RegisterValues(const std::map<std::string, std::string>& values) {
    std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n";
    for (const auto& [name, value] : values) {
        std::string escaped;
        for (const char c : value) {
            if (c == '\\' || c == '"') escaped += '\\';
            escaped += c;
        }
        text.append("\"").append(name).append("\"=\"").append(escaped).append("\"\r\n");
    }
    WriteRegistry(text);
}

void Sandbox::WriteRegistry(const std::string& text) { WriteFile(RegistryFile(), text); }

void Sandbox::Remember(const char* name) {
    if (m_savedEnv.count(name) != 0) return;
    const char* value = std::getenv(name);
    m_savedEnv[name] = value ? std::optional<std::string>(value) : std::nullopt;
}

void Sandbox::SetEnv(const char* name, const std::string& value) {
    Remember(name);
    ::setenv(name, value.c_str(), 1);
}

void Sandbox::UnsetEnv(const char* name) {
    Remember(name);
    ::unsetenv(name);
}

WString W(const std::string& utf8) { return platform::FromUtf8(utf8); }

std::string Utf8(const WString& text) { return platform::ToUtf8(text); }

std::vector<fs::path> StagedFilesIn(const fs::path& folder) {
    std::vector<fs::path> staged;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("ZYQ", 0) == 0) staged.push_back(entry.path());
    }
    return staged;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool RunRealTool(const std::vector<std::string>& args, const std::string& input) {
    std::vector<WString> argv{W(RealToolPath())};
    for (const auto& arg : args) argv.push_back(W(arg));
    const platform::ChildRequest request{argv, W("/"), 60000, input};
    return platform::RunChild(request) == platform::ChildOutcome::Succeeded;
}

std::string RealToolPath() { return ZYLD_TEST_OPENSSL; }

std::string FakeToolPath() { return ZYLD_TEST_FAKE_TOOL; }

}  // namespace zyld::test
