/*
 * Implements the passwd command, which replaces the password of one digital ID. ChangePassword
 * finds the file, checks that the tool is usable, proves the old password, and only then asks for
 * the new one and has COpenSsl make the change. Each failure ends in a message and an exit code
 * that separates bad usage, a refusal and a tool that failed to run. RunPasswd wraps this to catch
 * ToolError, and PasswdCommand supplies the entry for the command table.
 */
#include <iostream>
#include <optional>
#include <string>

#include "host/command_table.h"
#include "host/named_id.h"
#include "host/password_input.h"
#include "host/tool_check.h"
#include "platform/text.h"
#include "tool/open_ssl.h"

namespace zyld::host {
namespace {

int OldRefused(const WString& idPath) {
    std::cerr << "zyldsign: the old password does not open " << Shown(idPath)
              << " (or it is no readable digital ID); nothing was changed.\n";
    return kExitRefused;
}

int ChangePassword(const Command& command, const ParsedOptions& parsed) {
    std::string error;
    auto passwords = PasswordInput::FromOptions(parsed, error);
    if (!passwords) return UsageError(command, error);
    int exitCode = kExitRefused;
    // positionals[0] is read without a test, so the parsed options must hold an operand by the
    // time this runs. FindId has already printed the reason when it yields nothing.
    const auto idPath = FindId(parsed.positionals[0], exitCode);
    if (!idPath) return exitCode;
    // Comes before the first prompt, so nobody types passwords for a tool that cannot run.
    if (SayToolUnusable({*idPath})) return kExitInternal;
    // The unpacking run reads the old password as the first of two lines.
    const auto oldPassword = passwords->Existing(2, "Old password: ");
    if (!oldPassword) return kExitUsage;
    COpenSsl openSsl;
    const platform::SecretText old = platform::FromUtf8Secret(oldPassword->view());
    // Any result but 1 stops here. SayToolRunFailed then tells a failed run, kExitInternal, from a
    // password that does not open the file, kExitRefused.
    if (openSsl.CheckPassword(*idPath, old) != 1) {
        if (SayToolRunFailed(openSsl, "the old password could not be checked")) {
            return kExitInternal;
        }
        return OldRefused(*idPath);
    }
    const auto newPassword = passwords->Chosen("New password: ", "New password again: ");
    if (!newPassword) return kExitUsage;
    switch (openSsl.ChangePassword(*idPath, old, platform::FromUtf8Secret(newPassword->view()))) {
        case PasswordChange::Changed:
            std::cout << "changed the password of " << Shown(*idPath) << "\n";
            return kExitOk;
        case PasswordChange::OldRefused:
            // The old password passed the check above, but the change uses it again and can still
            // report it refused.
            return OldRefused(*idPath);
        case PasswordChange::NewRefused:
            std::cerr << "zyldsign: the tool cannot take the new password whole; nothing was "
                         "changed.\n";
            return kExitRefused;
        case PasswordChange::NotWritten:
            // Leaves the switch for the shared ending below, which again separates a failed tool
            // run from other causes.
            break;
    }
    if (SayToolRunFailed(openSsl, "the password could not be changed; " + Shown(*idPath) +
                                      " is left as it was")) {
        return kExitInternal;
    }
    std::cerr << "zyldsign: the password could not be changed: a run of the tool failed, or the "
                 "new file could not be put in place; "
              << Shown(*idPath) << " is left as it was.\n";
    return kExitRefused;
}

int RunPasswd(const Command& command, const ParsedOptions& parsed) {
    try {
        return ChangePassword(command, parsed);
    } catch (const ToolError& failure) {
        // The text from ToolWorkProblem takes precedence when there is one; the exception's own
        // message is the fallback.
        std::cerr << "zyldsign: " << ToolWorkProblem().value_or(failure.what()) << ".\n";
        return kExitInternal;
    }
}

}  // namespace

const Command& PasswdCommand() {
    // Static because AllCommands keeps the address of this object.
    static const Command command{
        "passwd",
        "ID",
        1,
        "change the password of a digital ID",
        "Gives a digital ID a new password: the old one is asked for and proven first, then\n"
        "the new one twice. The new file is made and proven as a new ID is, and replaces the\n"
        "old one only once it opens with the new password: any failure leaves the old file as\n"
        "it was. The certificate copy stays as it is. ID is a path, or a name of the user's\n"
        "store as 'zyldsign list' shows it. With --password-stdin, --password-file or\n"
        "--password-fd the old password is the first line and the new one the line after it,\n"
        "unless one of the --new-password options says where the new one is.\n",
        Options({PasswordOptions(), NewPasswordOptions()}),
        RunPasswd};
    return command;
}

}  // namespace zyld::host
