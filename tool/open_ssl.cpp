#include "tool/open_ssl.h"

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "tool/install_folder.h"
#include "tool/run_process.h"
#include "tool/temp_file.h"
#include "tool/workspace_names.h"

namespace zyld {

COpenSsl::COpenSsl() {
    WString installFolder;
    if (GetInstallFolder(installFolder, platform::kMaxPath)) {
        m_toolFolder = installFolder;
        platform::AppendSeparator(m_toolFolder);
        m_toolFolder += kToolSubfolderName;
        platform::AppendSeparator(m_toolFolder);
    }

    const auto appData = platform::AppDataFolder();
    if (!appData) throw ToolError("the application-data folder cannot be found");
    m_workFolder = *appData;
    for (const WStringView level : {kMakerFolderName, kStoreFolderName}) {
        platform::AppendSeparator(m_workFolder);
        m_workFolder += level;
        platform::CreateFolder(m_workFolder);
    }
    platform::AppendSeparator(m_workFolder);

    if (MakeTempFile(m_randFile) == 0) throw ToolError("no random-state file can be made");
    platform::SetEnvironmentVariable("RANDFILE", m_randFile);
}

COpenSsl::~COpenSsl() { platform::RemoveFile(m_randFile); }

std::vector<WString> COpenSsl::ToolCommand(std::initializer_list<WStringView> arguments) const {
    std::vector<WString> command{m_toolFolder + WString(platform::kToolProgramName)};
    for (const WStringView argument : arguments) command.emplace_back(argument);
    return command;
}

bool COpenSsl::RunTool(const std::vector<WString>& command, std::int32_t timeLimitMs,
                       const std::optional<WString>& password) const {
    return RunProcess(command, m_workFolder, timeLimitMs, password);
}

}  // namespace zyld
