#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zyld::test {

// One run of the fake tool as it recorded it.
struct ToolRun {
    std::string subcommand;
    int pid = 0;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<int> extraFds;             // descriptors above 2
    std::vector<std::string> signals;      // "SigBlk: ..." and "SigIgn: ..." of the child
    unsigned long long coreLimit = ~0ULL;  // the largest core file it may dump
    std::string cwd;
    std::string input;
};

std::vector<ToolRun> ReadToolLog(const std::filesystem::path& log);

// True when text appears in any argument or environment entry of any run.
bool AppearsOnCommandLineOrEnvironment(const std::vector<ToolRun>& runs, const std::string& text);

}  // namespace zyld::test
