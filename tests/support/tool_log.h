#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zyld::test {

// One run of the fake tool as it recorded it.
struct ToolRun {
    std::string subcommand;
    int pid = 0;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<int> extraFds;         // descriptors above 2
    std::vector<std::string> signals;  // "SigBlk: ..." and "SigIgn: ..." of the child
    // The largest core file it may dump; nothing where the platform has no such limit to show
    // (Windows, where the run's job lets a crashing tool die without a dump).
    std::optional<unsigned long long> coreLimit;
    std::string cwd;
    std::string input;
};

std::vector<ToolRun> ReadToolLog(const std::filesystem::path& log);

// True when text appears in any argument or environment entry of any run.
bool AppearsOnCommandLineOrEnvironment(const std::vector<ToolRun>& runs, const std::string& text);

}  // namespace zyld::test
