#pragma once

// What a sandbox does differently on each platform: tests/support/posix and tests/support/win32.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zyld::test {

class Sandbox;

namespace system {

// A new folder of the test's own, for the sandbox's root.
std::filesystem::path MakeUniqueFolder();

std::optional<std::string> GetEnv(const char* name);
// Sets a variable, or removes it when there is no value.
void PutEnv(const char* name, const std::optional<std::string>& value);

// Points the module's application-data and temporary folders at the sandbox's.
void PointModuleAt(Sandbox& sandbox);

// The user's home folder as the module finds it.
std::filesystem::path UserHome(const Sandbox& sandbox);
// Where the module keeps its cache.
std::filesystem::path CacheFolder(const Sandbox& sandbox);

// The session's temporary folder for the module, in memory where the platform has one.
std::filesystem::path UseSessionTempFolder(Sandbox& sandbox);

// Makes the module's application-data folder impossible to find or make.
void HideApplicationData(Sandbox& sandbox);

// Registers the host's installation values as the module reads them.
void WriteInstallValues(Sandbox& sandbox, const std::map<std::string, std::string>& values);

// Places a program as the tool of an installation's Security folder.
void PlaceTool(const std::filesystem::path& program, const std::filesystem::path& security);

// A path of the build tree as the tests' programs see it.
std::filesystem::path BuildTreePath(const std::string& path);

}  // namespace system
}  // namespace zyld::test
