#include "host/store_commands.h"

#include <iostream>
#include <optional>
#include <string>

#include "host/command_line.h"
#include "host/output_file.h"
#include "host/tool_check.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "store/id_store.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"

namespace zyld::host {
namespace {

const char* kImportHelp =
    "usage: zyldsign import [--password-stdin] [--replace] ID_FILE\n"
    "Copies the digital ID at ID_FILE into the user's store under its own file name, once its\n"
    "password has opened it, and its certificate into the store's Certs folder (in DER form).\n"
    "A digital ID of the store that the import would replace (one of the same file name, or\n"
    "one that shares its certificate, as x.pfx does with x.p12) is replaced, and the other one\n"
    "removed, only with --replace; without it the import is refused (exit code 1).\n"
    "  --replace         replace such digital IDs\n"
    "  --password-stdin  read the password from the first line of standard input\n";
const char* kDeleteHelp =
    "usage: zyldsign delete ID\n"
    "Removes a digital ID of the user's store and its certificate. ID names its file as\n"
    "'zyldsign list' shows it: relative to the store folder, or as an absolute path in it.\n";
const char* kExportIdHelp =
    "usage: zyldsign export-id [--certificate] [--replace] ID DEST_FILE\n"
    "Copies a digital ID of the user's store byte for byte to DEST_FILE (readable by you\n"
    "alone), or with --certificate its certificate in DER form; DEST_FILE - is standard\n"
    "output. ID names its file as 'zyldsign list' shows it. No password is needed: the copy\n"
    "keeps the one it has.\n"
    "  --certificate  export the certificate instead of the digital ID\n"
    "  --replace      replace DEST_FILE when it exists (otherwise refused, exit code 1)\n";

std::string Narrow(const WString& text) { return platform::ToUtf8(text); }

int ToolUnavailable(const ToolError& failure) {
    std::cerr << "zyldsign: " << ToolWorkProblem().value_or(failure.what()) << "\n";
    return kExitInternal;
}

// True when the relative path names an entry below the folder it is taken from: no root, and
// no part that is empty, "." or "..".
bool StaysInside(WStringView relative) {
    if (relative.empty() || platform::RootLength(relative) > 0 ||
        platform::IsAbsolutePath(relative)) {
        return false;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= relative.size(); ++i) {
        if (i < relative.size() && !platform::IsPathSeparator(relative[i])) continue;
        const WStringView part = relative.substr(start, i - start);
        if (part.empty() || part == u"." || part == u"..") return false;
        start = i + 1;
    }
    return true;
}

// The path of a digital ID of the store named by the user; nothing, after saying why, when the
// name leaves the store folder or names no digital ID file there.
std::optional<WString> StoreIdPath(const WString& storeFolder, const std::string& argument) {
    WString prefix = storeFolder;
    platform::AppendSeparator(prefix);
    WString relative = platform::FromUtf8(argument);
    if (relative.rfind(prefix, 0) == 0) relative.erase(0, prefix.size());
    const bool inside = StaysInside(relative);
    if (!inside) {
        std::cerr << "zyldsign: " << argument << " is not a file of the store "
                  << Narrow(storeFolder) << "\n";
        return std::nullopt;
    }
    const WString path = prefix + relative;
    if (!IsDigitalIdFile(path) || !FileExists(path)) {
        std::cerr << "zyldsign: the store holds no digital ID " << argument << "\n";
        return std::nullopt;
    }
    return path;
}

int Import(const ParsedOptions& parsed, const WString& storeFolder) {
    const std::string& file = parsed.positionals[0];
    const WString source = platform::AbsolutePath(platform::FromUtf8(file));
    if (!FileExists(source)) {
        std::cerr << "zyldsign: no file " << file << "\n";
        return kExitUsage;
    }
    const std::optional<ImportTarget> target = PlanImport(storeFolder, source);
    if (!target) {
        std::cerr << "zyldsign: the store has no free name left for " << file << "\n";
        return kExitRefused;
    }
    if (target->replacesId && !parsed.Has("--replace")) {
        std::cerr << "zyldsign: the import would replace " << Narrow(target->idPath)
                  << "; give --replace to replace it\n";
        return kExitRefused;
    }
    if (const auto problem = ToolWorkProblem({source})) {
        std::cerr << "zyldsign: " << *problem << "\n";
        return kExitInternal;
    }
    const auto password = AskPassword(parsed, false);
    if (!password) return kExitUsage;
    COpenSsl openSsl;
    const auto certificate = ReadIdCertificate(openSsl, source, platform::FromUtf8(*password));
    if (!certificate) {
        std::cerr << "zyldsign: the password does not open " << file
                  << " (or it is no readable digital ID)\n";
        return kExitRefused;
    }
    if (!InstallDigitalId(*target, source, certificate->path())) {
        std::cerr << "zyldsign: " << file << " could not be copied into the store; it is left "
                  << "as it was\n";
        return kExitRefused;
    }
    std::cout << "imported " << file << " as " << Narrow(target->idPath) << "\n";
    return kExitOk;
}

int ExportId(const ParsedOptions& parsed, const WString& storeFolder) {
    const auto idPath = StoreIdPath(storeFolder, parsed.positionals[0]);
    if (!idPath) return kExitRefused;
    const std::string& file = parsed.positionals[1];
    if (!IsStandardOutput(file)) {
        if (const auto problem = DestinationProblem(file)) {
            std::cerr << "zyldsign: nothing written: " << *problem << "\n";
            return kExitRefused;
        }
        if (FileExists(platform::AbsolutePath(platform::FromUtf8(file))) &&
            !parsed.Has("--replace")) {
            std::cerr << "zyldsign: " << file << " exists; give --replace to replace it\n";
            return kExitRefused;
        }
    }
    const bool certificate = parsed.Has("--certificate");
    const bool written = WriteOutput(file, kMaxIdFileBytes, [&](const WString& destination) {
        if (!certificate) return ExportDigitalId(*idPath, platform::AbsolutePath(destination));
        COpenSsl openSsl;
        return ExportCertificate(openSsl, GetCertPath(*idPath),
                                 platform::AbsolutePath(destination));
    });
    if (!written) {
        std::cerr << "zyldsign: " << file << " could not be written\n";
        return kExitRefused;
    }
    if (!IsStandardOutput(file)) {
        std::cout << (certificate ? "certificate" : "digital ID") << " written to " << file << "\n";
    }
    return kExitOk;
}

}  // namespace

int RunImport(const Arguments& args) {
    int exitCode = kExitUsage;
    const auto parsed = ParseCommand(args, 1, {}, kImportHelp, exitCode, {"--replace"});
    if (!parsed) return exitCode;
    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    try {
        return Import(*parsed, *storeFolder);
    } catch (const ToolError& failure) {
        return ToolUnavailable(failure);
    }
}

int RunDelete(const Arguments& args) {
    int exitCode = kExitUsage;
    const auto parsed = ParseCommand(args, 1, {}, kDeleteHelp, exitCode);
    if (!parsed) return exitCode;
    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    const auto idPath = StoreIdPath(*storeFolder, parsed->positionals[0]);
    if (!idPath) return kExitRefused;
    if (!RemoveDigitalId(*idPath)) {
        std::cerr << "zyldsign: " << Narrow(*idPath) << " could not be removed\n";
        return kExitRefused;
    }
    std::cout << "removed " << Narrow(*idPath) << " and its certificate\n";
    return kExitOk;
}

int RunExportId(const Arguments& args) {
    int exitCode = kExitUsage;
    const auto parsed =
        ParseCommand(args, 2, {}, kExportIdHelp, exitCode, {"--certificate", "--replace"});
    if (!parsed) return exitCode;
    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    try {
        return ExportId(*parsed, *storeFolder);
    } catch (const ToolError& failure) {
        return ToolUnavailable(failure);
    }
}

}  // namespace zyld::host
