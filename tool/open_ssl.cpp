/*
 * Prepares the folders and environment the external tool runs with, then builds, starts and
 * remembers its runs. The constructor looks for the tool and throws ToolError when no
 * application-data or temporary folder can be had. A command from ToolCommand goes through RunTool
 * to ToolRequest, which puts its arguments into a form that reaches the tool, and the outcome
 * lands in m_lastRun for LastRunFailed to judge. Passwords travel as lines of the child's input,
 * built by PasswordLines.
 */
#include "tool/open_ssl.h"

#include "platform/child_arguments.h"
#include "platform/durable/owned_file.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tool/install_folder.h"
#include "tool/tool_arguments.h"
#include "tool/workspace_names.h"

namespace zyld {
namespace {

// The store, ending in a separator, with its folders made when missing.
WString PrepareWorkFolder() {
    const auto appData = platform::AppDataFolder();
    if (!appData) throw ToolError("the application-data folder cannot be found");
    WString folder = *appData;
    // Outer folder first, since the store lies inside it.
    for (const WStringView level : {kMakerFolderName, kStoreFolderName}) {
        platform::AppendSeparator(folder);
        folder += level;
        if (!platform::IsFolder(folder)) platform::CreateFolder(folder);
    }
    platform::AppendSeparator(folder);
    return folder;
}

// What killed calls staged in the store and did not finish, their changes rolled back.
void RemoveAbandonedStagedFiles(const WString& store) {
    platform::SweepAbandonedFiles(store);
    platform::SweepAbandonedFiles(store + WString(kCertsFolderName));
}

}  // namespace

COpenSsl::COpenSsl() {
    WString installFolder;
    if (GetInstallFolder(installFolder, platform::kMaxPath)) {
        m_toolFolder = installFolder;
        platform::AppendSeparator(m_toolFolder);
        m_toolFolder += kToolSubfolderName;
        platform::AppendSeparator(m_toolFolder);
    }
    // Without an installation folder, m_toolFolder is still empty here.
    m_tool = FindToolProgram(m_toolFolder);

    m_workFolder = PrepareWorkFolder();
    const auto tempFolder = PrepareTempFolder();
    if (!tempFolder) throw ToolError("no private temporary folder can be had");
    m_tempFolder = *tempFolder;
    RemoveAbandonedTempFiles(m_tempFolder);
    RemoveAbandonedStagedFiles(m_workFolder);

    m_randFile.emplace(m_tempFolder);
    m_toolEnvironment = platform::SystemChildEnvironment();
    // RANDFILE points OpenSSL's seed file at a temporary file held by this object, in place of the
    // default in the user's home.
    m_toolEnvironment.push_back({"RANDFILE", m_randFile->path()});
}

COpenSsl::~COpenSsl() = default;

std::vector<WString> COpenSsl::ToolCommand(std::initializer_list<WStringView> arguments) const {
    std::vector<WString> command{m_tool.path};
    for (const WStringView argument : arguments) command.emplace_back(argument);
    return command;
}

std::optional<TempFile> COpenSsl::MakeTempFile() const { return TempFile::MakeIn(m_tempFolder); }

// When the arguments have no form that reaches the tool, argv stays empty; PathOutOfReach can name
// the path at fault beforehand.
platform::ChildRequest COpenSsl::ToolRequest(std::vector<WString> command, std::int32_t timeLimitMs,
                                             std::optional<platform::SecretBytes> input) const {
    platform::ChildRequest request{
        {}, m_tempFolder, timeLimitMs, std::move(input), m_toolEnvironment};
    if (auto arguments = ArgumentsReachingTool(std::move(command), m_tempFolder)) {
        request.argv = std::move(arguments->argv);
        request.arguments = arguments->reading;
    }
    return request;
}

std::optional<WString> COpenSsl::PathOutOfReach(std::initializer_list<WStringView> paths) const {
    // With no tool path there is no command to test, so no path is blamed.
    if (m_tool.path.empty()) return std::nullopt;
    const auto outOfReach = [this](WStringView path) {
        return !ArgumentsReachingTool({m_tool.path, WString(path)}, m_tempFolder);
    };
    // Every temporary file the tool gets lies in the run folder, under a name of ASCII letters,
    // and it writes keys there through the narrow file calls of its run-time: the folder must
    // reach it as it stands or by its short name.
    const auto narrowForm = [](const WString& path) {
        const auto shortPath = platform::ShortPathOf(path);
        return platform::ReachesNarrowChild(path) ||
               (shortPath && platform::ReachesNarrowChild(*shortPath));
    };
    if (!narrowForm(m_tempFolder) || outOfReach(m_tempFolder)) return m_tempFolder;
    for (const WStringView path : paths) {
        if (outOfReach(path)) return WString(path);
    }
    return std::nullopt;
}

platform::ChildOutcome COpenSsl::RunTool(const std::vector<WString>& command,
                                         std::int32_t timeLimitMs,
                                         std::optional<platform::SecretBytes> input) {
    // If RunChild throws, m_lastRun keeps the outcome before it, unless the caller has reset it.
    m_lastRun = platform::RunChild(ToolRequest(command, timeLimitMs, std::move(input)));
    return *m_lastRun;
}

// False when nothing has run, and also when the tool exited with an error: that is its own
// verdict, which ChangePassword may then read as a wrong password.
bool COpenSsl::LastRunFailed() const {
    return m_lastRun && !platform::IsSuccess(*m_lastRun) &&
           m_lastRun->end != platform::ChildEnd::Exited;
}

platform::SecretBytes PasswordLines(const platform::SecretText& password, int lines) {
    platform::SecretBytes line = platform::ToNarrowSecret(password.view());
    line.push_back('\n');
    platform::SecretBytes text;
    for (int i = 0; i < lines; ++i) text.append(line.view());
    return text;
}

}  // namespace zyld
