#include <iostream>

#include "host/commands.h"
#include "host/module.h"
#include "host/tool_check.h"
#include "platform/files.h"
#include "platform/module_version.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tool/install_folder.h"
#include "tool/open_ssl.h"
#include "zyldsign/version.h"

namespace zyld::host {
namespace {

// A version line is a few dozen bytes; the tool gets five seconds to tell it.
constexpr std::size_t kMaxVersionBytes = 4096;
constexpr std::int32_t kVersionTimeLimitMs = 5000;

// The first line the tool prints for "version", run as every run of the driver is, or why
// there is none.
std::string ToolVersion(const COpenSsl& openSsl) {
    const auto output = platform::ReadChildOutput(
        openSsl.ToolRequest(openSsl.ToolCommand({u"version"}), kVersionTimeLimitMs),
        kMaxVersionBytes);
    if (output.outcome.end == platform::ChildEnd::NotStarted) return "(it cannot be run)";
    std::string line = output.text.substr(0, output.text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.empty() ? "(it told no version)" : line;
}

// Where the host's installation is read from: the file that stands for the registry, or the
// system's registry key.
std::string RegistryLine() {
    if (const auto file = platform::RegistryFile()) {
        return "registry file: " + platform::ToUtf8(*file) +
               (platform::RegularFileSize(*file) ? "" : " (missing)");
    }
    return "registry key: HKEY_LOCAL_MACHINE\\" + platform::ToUtf8(InstallKeyPath());
}

}  // namespace

int RunVersion() {
    std::cout << "zyldsign " << ZYLDSIGN_VERSION_STRING << "\n";
    try {
        const Module module;
        const WString file = module.File();
        std::cout << "module " << platform::ModuleVersion(file).value_or("unknown") << ": "
                  << (file.empty() ? "unknown" : platform::ToUtf8(file)) << "\n";
    } catch (const std::exception& error) {
        std::cout << "module: cannot be loaded: " << error.what() << "\n";
    }
    std::cout << RegistryLine() << "\n";
    if (const auto problem = ToolWorkProblem()) {
        std::cout << "tool: " << *problem << "\n";
    } else {
        const COpenSsl openSsl;
        const WString& tool = openSsl.GetToolProgram().path;
        std::cout << "tool: " << platform::ToUtf8(tool) << " " << ToolVersion(openSsl) << "\n";
    }
    return kExitOk;
}

}  // namespace zyld::host
