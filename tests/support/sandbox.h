#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/secret.h"
#include "platform/wide_string.h"

namespace zyld::test {

namespace fs = std::filesystem;

// Gives a test its own home, application-data, runtime and temporary folders and its own
// registry file, never the user's. The environment it changed is put back when it ends.
class Sandbox {
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    ~Sandbox();

    const fs::path& root() const { return m_root; }
    fs::path Home() const { return m_root / "home"; }
    // The user's home folder as the module finds it: Home(), except on Windows, where no
    // process can move the user's profile folder.
    fs::path UserHome() const;
    // The module's cache folder.
    fs::path CacheFolder() const;
    fs::path DataHome() const { return m_root / "data"; }
    fs::path Runtime() const { return m_root / "runtime"; }
    fs::path RegistryFile() const { return m_root / "registry.reg"; }
    fs::path InstallFolder() const { return m_root / "install"; }
    // The digital ID store and the module's temporary folder under this sandbox.
    fs::path StoreFolder() const;
    fs::path TempFolder() const;

    // Files left in the module's temporary folder.
    std::vector<fs::path> TempFiles() const;

    // Registers an installation whose Security folder holds the real tool.
    void InstallRealTool();
    // Registers an installation whose Security folder holds the test suite's fake tool.
    void InstallFakeTool();
    // Writes the registry file: the host's key with these string values.
    void RegisterValues(const std::map<std::string, std::string>& values);
    void WriteRegistry(const std::string& text);

    // Gives the module the temporary folder of a session where the platform keeps it in memory
    // (a tmpfs, as /run/user/<uid> is); returns the module's temporary folder.
    fs::path UseSessionTempFolder();

    // Makes the user's application-data folder impossible to find or make.
    void HideApplicationData();

    // Gives the fake tool a setting (a ZYLD_FAKE_... variable) for the rest of the test: the
    // module starts the tool with an environment of its own, so the sandbox leaves the settings
    // in a file where the fake tool, installed here, finds them.
    void SetFakeToolVariable(const std::string& name, const std::string& value);
    void UnsetFakeToolVariable(const std::string& name);

    // Sets a variable for the rest of the test.
    void SetEnv(const char* name, const std::string& value);
    void UnsetEnv(const char* name);

    // Undoes a change outside the sandbox's folders when the sandbox ends, last change first.
    void AtEnd(std::function<void()> undo);

private:
    void WriteFakeToolSettings() const;

    void Remember(const char* name);
    void InstallTool(const fs::path& program);

    fs::path m_root;
    std::map<std::string, std::optional<std::string>> m_savedEnv;
    std::map<std::string, std::string> m_fakeToolVariables;
    std::vector<std::function<void()>> m_undo;
};

// True when no one but the user may open the file.
bool IsPrivateToUser(const fs::path& file);

WString W(const std::string& utf8);
std::string Utf8(const WString& text);
// A password as the module takes it.
platform::SecretText Secret(const std::string& utf8);
platform::SecretText Secret(WStringView text);

// Files the module builds beside a destination before moving them into place.
std::vector<fs::path> StagedFilesIn(const fs::path& folder);

std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);

// Runs the real tool with these arguments (and this standard input); true when it ended.
bool RunRealTool(const std::vector<std::string>& args, const std::string& input = {});

// Path of the real tool and of the fake one.
std::string RealToolPath();
std::string FakeToolPath();

}  // namespace zyld::test
