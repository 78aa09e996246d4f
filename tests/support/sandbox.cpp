/*
 * Gives a test a private folder tree and an environment that leads the module into it, and undoes
 * both at the end. The constructor makes the folders before PointModuleAt, which sets permissions
 * on one of them. Changes to the environment pass through Remember, which the destructor relies on
 * to restore it. The environment belongs to the whole process, so sandboxes that overlap must end
 * in the reverse order of their making. The free functions below convert text, handle files and
 * run the real tool.
 */
#include "tests/support/sandbox.h"

#include <fstream>
#include <sstream>

#include "platform/durable/owned_names.h"
#include "platform/process.h"
#include "platform/text.h"
#include "tests/support/sandbox_system.h"

namespace zyld::test {

Sandbox::Sandbox() : m_root(system::MakeUniqueFolder()) {
    fs::create_directories(Home());
    fs::create_directories(DataHome());
    fs::create_directories(Runtime());
    fs::create_directories(m_root / "tmp");
    system::PointModuleAt(*this);
    // Not changed here, only saved, so that whatever a test does to it is undone too.
    Remember("RANDFILE");
}

Sandbox::~Sandbox() {
    // Newest first, while the variables and the tree still stand as the test left them.
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo) (*undo)();
    for (const auto& [name, value] : m_savedEnv) system::PutEnv(name.c_str(), value);
    std::error_code ignored;
    // A test may have taken rights away from the root, which would block the deletion. Errors are
    // ignored because a destructor must not throw.
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
}

fs::path Sandbox::UserHome() const { return system::UserHome(*this); }

fs::path Sandbox::CacheFolder() const { return system::CacheFolder(*this); }

fs::path Sandbox::StoreFolder() const { return DataHome() / "ZYL Technologies" / "DigitalID"; }

fs::path Sandbox::TempFolder() const { return Runtime() / "ZYL Technologies" / "Ostrafel7"; }

std::vector<fs::path> Sandbox::TempFiles() const {
    std::vector<fs::path> files;
    std::error_code missing;
    // With an error code, a folder that does not exist gives an empty list instead of an
    // exception.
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
    system::PlaceTool(program, security);
    // The registered path is the install folder, not the Security folder inside it that holds the
    // tool.
    RegisterValues({{"ProgramPath32", InstallFolder().string()}});
}

void Sandbox::RegisterValues(const std::map<std::string, std::string>& values) {
    system::WriteInstallValues(*this, values);
}

void Sandbox::WriteRegistry(const std::string& text) { WriteFile(RegistryFile(), text); }

fs::path Sandbox::UseSessionTempFolder() { return system::UseSessionTempFolder(*this); }

void Sandbox::HideApplicationData() { system::HideApplicationData(*this); }

void Sandbox::Remember(const char* name) {
    // Only the first value is kept: if a variable goes from A to B to C, A is restored. One that
    // was unset is saved as nullopt and is unset again.
    if (m_savedEnv.count(name) == 0) m_savedEnv[name] = system::GetEnv(name);
}

void Sandbox::SetEnv(const char* name, const std::string& value) {
    Remember(name);
    system::PutEnv(name, value);
}

void Sandbox::UnsetEnv(const char* name) {
    Remember(name);
    system::PutEnv(name, std::nullopt);
}

void Sandbox::SetFakeToolVariable(const std::string& name, const std::string& value) {
    m_fakeToolVariables[name] = value;
    WriteFakeToolSettings();
}

void Sandbox::UnsetFakeToolVariable(const std::string& name) {
    m_fakeToolVariables.erase(name);
    WriteFakeToolSettings();
}

void Sandbox::WriteFakeToolSettings() const {
    // The file is rewritten whole, one name=value per line, so an erased variable disappears from
    // it; a value must not contain a line break.
    std::string settings;
    for (const auto& [variable, setting] : m_fakeToolVariables) {
        settings += variable + "=" + setting + "\n";
    }
    WriteFile(m_root / "fake-tool.env", settings);
}

void Sandbox::AtEnd(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }

WString W(const std::string& utf8) { return platform::FromUtf8(utf8); }

std::string Utf8(const WString& text) { return platform::ToUtf8(text); }

platform::SecretText Secret(const std::string& utf8) { return platform::SecretText(W(utf8)); }

platform::SecretText Secret(WStringView text) { return platform::SecretText(text); }

std::vector<fs::path> StagedFilesIn(const fs::path& folder) {
    std::vector<fs::path> staged;
    // Unlike TempFiles, this throws when the folder does not exist.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(platform::kOwnedPrefix)) {
            staged.push_back(entry.path());
        }
    }
    return staged;
}

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps CR LF as it is. A file that cannot be opened gives an empty string, just
    // as an empty file does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Earlier content is dropped, and the stream closes on return, so a tool started next finds
    // the bytes in place.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool RunRealTool(const std::vector<std::string>& args, const std::string& input) {
    // The program's own path comes first, as argv[0] does, followed by the arguments.
    std::vector<WString> argv{W(RealToolPath())};
    for (const auto& arg : args) argv.push_back(W(arg));
    const platform::ChildRequest request{argv, W(fs::temp_directory_path().string()), 60000,
                                         platform::SecretBytes(input),
                                         platform::SystemChildEnvironment()};
    // A failed run raises no test failure here; it shows in the result alone, and the certificate
    // readers then return an empty string.
    return platform::IsSuccess(platform::RunChild(request));
}

std::string RealToolPath() { return system::BuildTreePath(ZYLD_TEST_OPENSSL).string(); }

std::string FakeToolPath() { return system::BuildTreePath(ZYLD_TEST_FAKE_TOOL).string(); }

}  // namespace zyld::test
