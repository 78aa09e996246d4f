/*
 * Finds out why the certificate tool cannot do its work and puts it into words for the user.
 * ToolWorkProblem is for before the work and tests the tool, its folders and the given paths;
 * ToolRunFailure is for afterwards and looks at how the driver's last run ended. The two Say
 * functions print what these find to standard error and return true when there was something to
 * say, so a caller can turn that straight into an exit code.
 */
#include "host/tool_check.h"

#include <iostream>

#include "host/command_table.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tool/install_folder.h"

namespace zyld::host {
namespace {

std::string Narrow(const WString& text) { return platform::ToUtf8(text); }

// The values are read in their order until one names a folder.
void NoteIgnoredInstallValues() {
    const WString key = InstallKeyPath();
    for (const WStringView name : {WStringView(u"ProgramPath32"), WStringView(u"ProgramPath")}) {
        WString value;
        // A value that is unreadable or empty is passed over without a note.
        if (!ReadRegistryString(platform::RegistryRoot::LocalMachine, key, name, value,
                                platform::kMaxPath) ||
            value.empty()) {
            continue;
        }
        // An absolute path ends the search, so later names are not looked at. If ProgramPath32
        // holds "tools", that is noted and ProgramPath is read next.
        if (platform::IsAbsolutePath(value)) return;
        std::cerr << "zyldsign: note: the registered installation folder \"" << Narrow(value)
                  << "\" (" << Narrow(WString(name))
                  << ") is ignored: it is not an absolute path\n";
    }
}

// Lists the refused folders with the rule they must meet, as in ": refused A, B (it must be ...)".
// When none was refused, the rule is left out too.
std::string NoTempFolder() {
    const platform::TempFolderChoice choice = platform::ChooseUserTempFolder();
    std::string text = "no private temporary folder can be had";
    if (choice.refused.empty()) return text;
    text += ": refused";
    for (std::size_t i = 0; i < choice.refused.size(); ++i) {
        text += (i == 0 ? " " : ", ") + Narrow(choice.refused[i]);
    }
    return text + " (it must be " + platform::kPrivateFolderRule + ")";
}

std::string Refusal(const platform::ProgramDistrust& distrust) {
    using Reason = platform::ProgramDistrust::Reason;
    const std::string where = Narrow(distrust.where);
    switch (distrust.reason) {
        case Reason::WritableByOthers:
            return "the certificate tool is refused: others may change " + where;
        case Reason::OwnedByOthers:
            return "the certificate tool is refused: " + where +
                   " belongs to someone other than you or the administrator";
        // Leaves the switch for the return at the end, which words it as a tool that is not there
        // rather than one that is refused.
        case Reason::Missing:
            break;
    }
    return "no certificate tool: " + where + " is missing";
}

// The tool takes a path that the ANSI code page cannot carry only by its short name or through
// its own UTF-8 mode.
std::string OutOfReach(const WString& path) {
    return "the certificate tool cannot be handed " + Narrow(path) +
           ": its name holds characters that the system's code page lacks, and neither a short "
           "name nor the tool's UTF-8 mode can carry it (keep digital IDs and the temporary "
           "folder in folders whose names the code page holds)";
}

}  // namespace

std::optional<std::string> ToolRunFailure(const COpenSsl& openSsl) {
    // Must come first: GetLastRun is dereferenced below, and only a failed run is described.
    if (!openSsl.LastRunFailed()) return std::nullopt;
    const platform::ChildOutcome& run = *openSsl.GetLastRun();
    switch (run.end) {
        case platform::ChildEnd::Killed:
            return "the certificate tool crashed or was killed (" +
                   platform::DescribeKill(run.code) + ")";
        case platform::ChildEnd::TimedOut:
            return "the certificate tool ran out of time and was stopped";
        case platform::ChildEnd::OutputTooLarge:
            return "the certificate tool wrote more than it may and was stopped";
        case platform::ChildEnd::NotStarted:
            return "the certificate tool could not be started";
        // The tool came to its own end in these cases, so the caller is left to explain the result
        // as a refusal, such as a wrong password.
        case platform::ChildEnd::Exited:
        case platform::ChildEnd::EndedUnseen:
            break;
    }
    return std::nullopt;
}

bool SayToolRunFailed(const COpenSsl& openSsl, const std::string& what) {
    const auto failure = ToolRunFailure(openSsl);
    if (failure) std::cerr << "zyldsign: " << what << ": " << Sentence(*failure) << "\n";
    return failure.has_value();
}

// Makes a driver of its own just for the test, so it can be called before any work starts. A
// refused tool is reported ahead of an unreachable path, since no path matters while the tool may
// not be run.
std::optional<std::string> ToolWorkProblem(std::initializer_list<WStringView> paths) {
    NoteIgnoredInstallValues();
    try {
        const COpenSsl openSsl;
        const ToolProgram& tool = openSsl.GetToolProgram();
        if (tool.refusal) return Refusal(*tool.refusal);
        if (const auto path = openSsl.PathOutOfReach(paths)) return OutOfReach(*path);
        return std::nullopt;
    } catch (const ToolError& failure) {
        // The exception does not tell which part was lacking, so the choice of temporary folder is
        // made again here; if a folder can be had, the exception's text is the answer.
        if (!platform::ChooseUserTempFolder().folder) return NoTempFolder();
        return failure.what();
    }
}

// With no paths given, only the tool and its folders are judged.
bool SayToolUnusable(std::initializer_list<WStringView> paths) {
    const auto problem = ToolWorkProblem(paths);
    if (problem) std::cerr << "zyldsign: " << *problem << ".\n";
    return problem.has_value();
}

}  // namespace zyld::host
