/*
 * Carries out the import, delete and export-id commands on the user's digital ID store. Each
 * Command object ties a name, an argument count, help text and options to a Run function, which
 * finds the store folder and returns the exit code. Import and export pass the work to a helper
 * and turn a ToolError into a message, while deletion asks the user first and can go on without
 * the certificate tool. Checks that can refuse the work come before the step that changes any
 * digital ID, and problems go to standard error, so standard output holds results alone.
 */
#include <iostream>
#include <optional>
#include <string>

#include "host/command_table.h"
#include "host/named_id.h"
#include "host/output_file.h"
#include "host/password_input.h"
#include "host/pem_text.h"
#include "host/terminal_text.h"
#include "host/tool_check.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/running_program.h"
#include "platform/text.h"
#include "store/certificate_details.h"
#include "store/id_store.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"

namespace zyld::host {
namespace {

// Runs the tool check anew because it can name the cause more closely than the exception can. When
// the check finds nothing wrong, the exception's own text is used.
int ToolUnavailable(const ToolError& failure) {
    std::cerr << "zyldsign: " << ToolWorkProblem().value_or(failure.what()) << ".\n";
    return kExitInternal;
}

// Goes from cheap checks to costly ones: options, source file, name, tool, plan, and only then the
// password. The digital ID is put into the store by InstallDigitalId near the end, so a refusal
// before it leaves the store's IDs as the plan found them.
int Import(const Command& command, const ParsedOptions& parsed, const WString& storeFolder) {
    // Returned when FindFile yields no file, so it stays kExitUsage unless that call sets another
    // code.
    int exitCode = kExitUsage;
    std::string error;
    auto passwords = PasswordInput::FromOptions(parsed, error);
    if (!passwords) return UsageError(command, error);
    const auto source = FindFile(parsed.positionals[0], exitCode);
    if (!source) return exitCode;
    // Tests the last part of the path alone, so the folder the file lies in has no say.
    if (!IsImportableName(platform::FileNameOf(*source))) {
        std::cerr << "zyldsign: the store lists no digital ID named " << Shown(*source)
                  << ": its file name must hold .pfx or .p12 and not be one of the store's own.\n";
        return kExitRefused;
    }
    // The source path is checked along with the tool, since a tool that works may still be unable
    // to take this path. The call prints the reason itself.
    if (SayToolUnusable({*source})) return kExitInternal;
    // Made first: its sweep rolls back what a killed call left half done, so that the plan sees
    // the store as it is.
    COpenSsl openSsl;
    // Settles both the name in the store and whether an ID there is replaced. The plan is made
    // before the password is asked for, so the store can change before it is carried out; the
    // IdExists result below covers that.
    const std::optional<ImportTarget> target = PlanImport(storeFolder, *source);
    if (!target) {
        std::cerr << "zyldsign: the store has no free name left for " << Shown(*source) << ".\n";
        return kExitRefused;
    }
    // Refused before the password is asked for, so that nobody types one for an import that cannot
    // go ahead.
    if (target->replacesId && !parsed.Has("--replace")) {
        std::cerr << "zyldsign: the import would replace " << Shown(target->idPath)
                  << "; give --replace to replace it.\n";
        return kExitRefused;
    }
    const auto password = passwords->Existing(1);
    if (!password) return kExitUsage;
    // Reading the certificate is also the test of the password: without a certificate nothing is
    // installed.
    const auto certificate =
        ReadIdCertificate(openSsl, *source, platform::FromUtf8Secret(password->view()));
    if (!certificate) {
        // A tool that crashed or ran out of time says nothing about the password, so this is asked
        // before the password is blamed. It also gives another exit code: kExitInternal here,
        // kExitRefused below.
        if (SayToolRunFailed(openSsl, Shown(*source) + " was not imported")) return kExitInternal;
        std::cerr << "zyldsign: the password does not open " << Shown(*source)
                  << " (or it is no readable digital ID).\n";
        return kExitRefused;
    }
    // Installed alone goes on to the success line; the other two results return kExitRefused.
    switch (InstallDigitalId(*target, *source, certificate->path())) {
        case ImportResult::Installed:
            break;
        case ImportResult::IdExists:
            std::cerr << "zyldsign: " << Shown(target->idPath) << " was made while the import "
                      << "waited; give --replace to replace it.\n";
            return kExitRefused;
        case ImportResult::Failed:
            std::cerr << "zyldsign: " << Shown(*source) << " could not be copied into the store; "
                      << "the store is left as it was.\n";
            return kExitRefused;
    }
    std::cout << "imported " << Shown(*source) << " as " << Shown(target->idPath) << "\n";
    return kExitOk;
}

// Copies either the ID file or its certificate through the same WriteOutput call; the two options
// choose the source, the form and the access rights of the result.
int ExportId(const Command& command, const ParsedOptions& parsed, const WString& storeFolder) {
    const bool certificate = parsed.Has("--certificate");
    const bool pem = parsed.Has("--pem");
    // Checked before the store is searched. --certificate alone gives DER, both options give PEM,
    // and --pem alone ends here.
    if (pem && !certificate) {
        return UsageError(command,
                          "--pem goes with --certificate: a digital ID is copied as it is");
    }
    int exitCode = kExitRefused;
    const auto idPath = FindStoreId(storeFolder, parsed.positionals[0], exitCode);
    if (!idPath) return exitCode;
    const std::string& file = parsed.positionals[1];
    const WString target = platform::AbsolutePath(platform::FromArgument(file));
    // Standard output has no folder to check and no file to replace, so both checks are skipped
    // for it.
    if (!IsStandardOutput(file)) {
        if (const auto problem = DestinationProblem(target)) {
            std::cerr << "zyldsign: nothing was written: " << *problem << ".\n";
            return kExitRefused;
        }
        // An existing out.pfx without --replace ends here, before WriteOutput is called, and so
        // keeps its content.
        if (platform::IsFile(target) && !parsed.Has("--replace")) {
            std::cerr << "zyldsign: " << Shown(target)
                      << " exists; give --replace to replace it.\n";
            return kExitRefused;
        }
    }
    // The lambda must write to the destination it is handed, which need not be target. A digital
    // ID normally carries a private key and so is written with OwnerOnly access; a certificate is
    // public and gets UserDefault.
    const bool written = WriteOutput(
        file, target, kMaxIdFileBytes,
        [&](const WString& destination) {
            // The plain copy returns before a COpenSsl is made, so exporting a digital ID works
            // even where the certificate tool does not.
            if (!certificate) return ExportDigitalId(*idPath, destination);
            COpenSsl openSsl;
            return ExportCertificate(openSsl, GetCertPath(*idPath), destination);
        },
        pem ? OutputConversion(PemCertificateOf) : OutputConversion(),
        certificate ? platform::FileAccess::UserDefault : platform::FileAccess::OwnerOnly);
    if (!written) {
        std::cerr << "zyldsign: " << (IsStandardOutput(file) ? "standard output" : Shown(target))
                  << " could not be written.\n";
        return kExitRefused;
    }
    // With standard output as the destination, this line would end up among the exported bytes, so
    // it is left out.
    if (!IsStandardOutput(file)) {
        std::cout << (certificate ? "certificate" : "digital ID") << " written to " << Shown(target)
                  << "\n";
    }
    return kExitOk;
}

// The common name of the ID's certificate, for the question before it goes.
std::string SubjectOf(const WString& idPath) {
    // Stays empty when the tool cannot be used or gives no subject; both cases lead to the
    // substitute text below, so the question can still be asked.
    WString subject;
    try {
        const COpenSsl openSsl;
        WString issuer;
        WString expires;
        ReadCertificateDetails(openSsl, GetCertPath(idPath), subject, issuer, expires);
    } catch (const ToolError&) {
        // Without the tool the question names the file alone.
    }
    if (subject.empty()) return "(its certificate cannot be read)";
    // The subject comes from the certificate and may hold control characters, so ForTerminal
    // replaces those that could alter how the question looks.
    return "\"" + ForTerminal(subject).utf8 + "\"";
}

// Lowers ASCII letters only, whatever the locale, and compares the whole answer: "YES" becomes
// "yes" and counts, while "yep", " y" and an empty line do not.
bool IsYes(std::string answer) {
    for (char& c : answer) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return answer == "y" || answer == "yes";
}

// Whether the user wants the ID gone: --yes, or Yes typed at the terminal (No unless typed).
// Without a terminal to ask at, the answer is No.
bool RemovalConfirmed(const ParsedOptions& parsed, const WString& idPath) {
    // Returns before SubjectOf is called, so --yes also spares the run of the certificate tool.
    if (parsed.Has("--yes")) return true;
    const std::string question = "Remove the digital ID " + SubjectOf(idPath) + ", " +
                                 Shown(idPath) + ", and its certificate? It cannot be undone. " +
                                 "[y/N] ";
    const auto answer = platform::AskAtTerminal(question);
    // No answer at all is kept apart from a typed No, because only here does the hint about --yes
    // help.
    if (!answer) {
        std::cerr << "zyldsign: nothing was removed: there is no terminal to ask at; give --yes "
                     "to remove "
                  << Shown(idPath) << " without asking.\n";
        return false;
    }
    if (!IsYes(*answer)) {
        std::cerr << "zyldsign: nothing was removed.\n";
        return false;
    }
    return true;
}

// The catch spans the whole import, so a ToolError from making the driver or from a later step
// ends in the same message and kExitInternal.
int RunImport(const Command& command, const ParsedOptions& parsed) {
    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    try {
        return Import(command, parsed, *storeFolder);
    } catch (const ToolError& failure) {
        return ToolUnavailable(failure);
    }
}

// Needs no catch for a tool that fails while the question is made up, since SubjectOf handles
// ToolError itself. The ID is looked up first, so that the question and the messages name the file
// found.
int RunDelete(const Command&, const ParsedOptions& parsed) {
    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    int exitCode = kExitRefused;
    const auto idPath = FindStoreId(*storeFolder, parsed.positionals[0], exitCode);
    if (!idPath) return exitCode;
    if (!RemovalConfirmed(parsed, *idPath)) return kExitRefused;
    if (!RemoveDigitalId(*idPath)) {
        std::cerr << "zyldsign: " << Shown(*idPath) << " could not be removed.\n";
        return kExitRefused;
    }
    std::cout << "removed " << Shown(*idPath) << " and its certificate\n";
    return kExitOk;
}

// The ToolError handler matters for --certificate, the one path of ExportId that makes a COpenSsl.
int RunExportId(const Command& command, const ParsedOptions& parsed) {
    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    try {
        return ExportId(command, parsed, *storeFolder);
    } catch (const ToolError& failure) {
        return ToolUnavailable(failure);
    }
}

}  // namespace

// The static object is built on the first call and lives until the program ends, so the returned
// reference stays valid. The 1 is the number of positional arguments, which Import relies on when
// it reads positionals[0].
const Command& ImportCommand() {
    static const Command command{
        "import",
        "ID_FILE",
        1,
        "copy a digital ID into the user's store once its password opens it",
        "Copies the digital ID at ID_FILE into the user's store under its own file name, once\n"
        "its password has opened it, and its certificate into the store's Certs folder (in DER\n"
        "form). A digital ID of the store with the same file name is replaced only with\n"
        "--replace; without it the import is refused (exit code 1). A file that would share\n"
        "its certificate with another ID of the store (x.p12 beside x.pfx) is imported under\n"
        "the next free name instead (x01.p12); the other ID stays as it is.\n",
        Options({PasswordOptions(),
                 {{"--replace", "", "replace the store's digital ID of the same file name"}}}),
        RunImport};
    return command;
}

// The option's spelling must match the one RemovalConfirmed looks up; changing one alone would
// make --yes useless.
const Command& DeleteCommand() {
    static const Command command{
        "delete",
        "ID",
        1,
        "remove a digital ID of the user's store and its certificate",
        "Removes a digital ID of the user's store and its certificate, once the user has\n"
        "said Yes at the terminal to the question that names its subject and its file. ID\n"
        "names its file as 'zyldsign list' shows it: relative to the store folder, or as a\n"
        "path in it. Without a terminal nothing is removed unless --yes is given.\n",
        {{"--yes", "", "remove it without asking"}},
        RunDelete};
    return command;
}

// The count of 2 covers both positionals that ExportId reads, the ID at index 0 and the
// destination at index 1.
const Command& ExportIdCommand() {
    static const Command command{
        "export-id",
        "ID DEST_FILE",
        2,
        "copy a digital ID of the user's store, or its certificate, elsewhere",
        "Copies a digital ID of the user's store byte for byte to DEST_FILE (readable by you\n"
        "alone), or with --certificate its certificate in DER form; DEST_FILE - is standard\n"
        "output. ID names its file as 'zyldsign list' shows it. No password is needed: the\n"
        "copy keeps the one it has.\n",
        {{"--certificate", "", "export the certificate instead of the digital ID"},
         {"--pem", "", "with --certificate: write the certificate in PEM form"},
         {"--replace", "", "replace DEST_FILE when it exists (otherwise refused, exit code 1)"}},
        RunExportId};
    return command;
}

}  // namespace zyld::host
