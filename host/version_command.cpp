#include "host/version_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "host/module.h"
#include "host/tool_check.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tool/open_ssl.h"
#include "zyldsign/version.h"

extern char** environ;

namespace zyld::host {
namespace {

// The version a module's real file name carries after ".so.", such as 0.1.0.
std::string VersionOfFile(const std::string& file) {
    const std::string name = std::filesystem::path(file).filename().string();
    const auto suffix = name.find(".so.");
    return suffix == std::string::npos ? "unknown" : name.substr(suffix + 4);
}

// The first line the tool prints for "version", or why there is none. The tool gets five
// seconds, no input and none of our descriptors.
std::string ToolVersion(const std::string& tool) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return "(its version could not be asked)";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = tool;
    std::string argument = "version";
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (spawned == 0 && output.size() < 4096) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[512];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    if (spawned != 0) return "(it cannot be run)";
    ::kill(child, SIGKILL);  // harmless once it has ended; ends one that hangs
    int status = 0;
    ::waitpid(child, &status, 0);
    output = output.substr(0, output.find('\n'));
    return output.empty() ? "(it told no version)" : output;
}

}  // namespace

int RunVersion() {
    std::cout << "zyldsign " << ZYLDSIGN_VERSION_STRING << "\n";
    try {
        const Module module;
        const std::string file = module.File();
        std::cout << "module " << VersionOfFile(file) << ": " << file << "\n";
    } catch (const std::exception& error) {
        std::cout << "module: cannot be loaded: " << error.what() << "\n";
    }
    const std::string registry = platform::ToUtf8(platform::RegistryFile());
    std::cout << "registry file: " << registry
              << (std::filesystem::is_regular_file(registry) ? "" : " (missing)") << "\n";
    if (const auto problem = ToolWorkProblem()) {
        std::cout << "tool: " << *problem << "\n";
    } else {
        const COpenSsl openSsl;
        const std::string tool = platform::ToUtf8(openSsl.GetToolProgram().path);
        std::cout << "tool: " << tool << " " << ToolVersion(tool) << "\n";
    }
    return kExitOk;
}

}  // namespace zyld::host
