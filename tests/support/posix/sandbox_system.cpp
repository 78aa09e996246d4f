/*
 * Supplies the POSIX side of Sandbox: a unique folder, the environment variables that lead the
 * module into it, a text file in place of the registry and a symbolic link to the tool. The
 * variables are changed through the sandbox's SetEnv and UnsetEnv, so that their former values are
 * remembered and put back when it ends.
 */
#include "tests/support/sandbox_system.h"

#include <stdlib.h>

#include <stdexcept>

#include "tests/support/sandbox.h"

namespace zyld::test::system {

std::filesystem::path MakeUniqueFolder() {
    std::string pattern = (fs::temp_directory_path() / "zyldtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::optional<std::string> GetEnv(const char* name) {
    const char* value = std::getenv(name);
    // Copied at once, as a later setenv may invalidate the pointer; nullopt keeps "unset" apart
    // from "empty".
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void PutEnv(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

void PointModuleAt(Sandbox& sandbox) {
    // Replaces whatever the umask left with 0700, the mode required of XDG_RUNTIME_DIR.
    fs::permissions(sandbox.Runtime(), fs::perms::owner_all, fs::perm_options::replace);
    sandbox.SetEnv("HOME", sandbox.Home().string());
    sandbox.SetEnv("XDG_DATA_HOME", sandbox.DataHome().string());
    // The desktop's settings, such as where documents go, come from the private home.
    sandbox.UnsetEnv("XDG_CONFIG_HOME");
    // The cache of certificate details lies in the private home too.
    sandbox.UnsetEnv("XDG_CACHE_HOME");
    sandbox.SetEnv("XDG_RUNTIME_DIR", sandbox.Runtime().string());
    // From here on fs::temp_directory_path() leads into the sandbox as well, and RunRealTool uses
    // it.
    sandbox.SetEnv("TMPDIR", (sandbox.root() / "tmp").string());
    sandbox.SetEnv("ZYLDSIGN_REGISTRY", sandbox.RegistryFile().string());
}

std::filesystem::path UserHome(const Sandbox& sandbox) { return sandbox.Home(); }

std::filesystem::path CacheFolder(const Sandbox& sandbox) {
    return sandbox.Home() / ".cache" / "zyldsign";
}

// A session's runtime folder is a tmpfs; the shared-memory folder is one. Where it is missing the
// sandbox's own runtime folder serves.
std::filesystem::path UseSessionTempFolder(Sandbox& sandbox) {
    std::string pattern = "/dev/shm/zyldbench-XXXXXX";
    if (!fs::is_directory("/dev/shm") || ::mkdtemp(pattern.data()) == nullptr) {
        return sandbox.TempFolder();
    }
    const fs::path runtime = pattern;
    sandbox.SetEnv("XDG_RUNTIME_DIR", runtime.string());
    // This folder lies outside the sandbox's root, which the destructor deletes, so it needs a
    // removal of its own; the path is captured by value because the action outlives this function.
    sandbox.AtEnd([runtime] {
        std::error_code ignored;
        fs::remove_all(runtime, ignored);
    });
    return runtime / "ZYL Technologies" / "Ostrafel7";
}

void HideApplicationData(Sandbox& sandbox) {
    sandbox.UnsetEnv("HOME");
    sandbox.UnsetEnv("XDG_DATA_HOME");
}

// The registry stand-in: an export file of the host's key.
void WriteInstallValues(Sandbox& sandbox, const std::map<std::string, std::string>& values) {
    // The text is built afresh and replaces the file, so values from an earlier call are gone
    // unless given again.
    std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n";
    for (const auto& [name, value] : values) {
        std::string escaped;
        for (const char c : value) {
            // A value C:\a is written as C:\\a, as the export format escapes backslashes and
            // quotes.
            if (c == '\\' || c == '"') escaped += '\\';
            escaped += c;
        }
        text.append("\"").append(name).append("\"=\"").append(escaped).append("\"\r\n");
    }
    sandbox.WriteRegistry(text);
}

void PlaceTool(const std::filesystem::path& program, const std::filesystem::path& security) {
    // create_symlink fails on an existing name; the removal takes away the link and not the
    // program it leads to.
    fs::remove(security / "openssl");
    fs::create_symlink(program, security / "openssl");
}

std::filesystem::path BuildTreePath(const std::string& path) { return path; }

}  // namespace zyld::test::system

namespace zyld::test {

bool IsPrivateToUser(const fs::path& file) {
    // Mode 0600 passes and 0640 does not. For a missing file the permissions are perms::unknown,
    // which has these bits set, so the answer is false.
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    return (fs::status(file).permissions() & others) == fs::perms::none;
}

}  // namespace zyld::test
