#include "host/commands.h"

#include <iostream>
#include <optional>

#include "host/command_line.h"
#include "host/host_text.h"
#include "host/module.h"
#include "host/output_file.h"
#include "host/tool_check.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/placed_file.h"
#include "platform/text.h"
#include "platform/user_account.h"
#include "store/id_store.h"
#include "tool/file_limits.h"

namespace zyld::host {
namespace {

const char* kSubjectOptionsHelp =
    "  --name NAME          common name of the certificate's subject\n"
    "  --country CC         two-letter country code\n"
    "  --org ORGANIZATION   organization\n"
    "  --unit UNIT          organizational unit\n"
    "  --email ADDRESS      e-mail address\n"
    "  --key-bits 1024|2048 RSA key size (default 2048)\n"
    "  --usage LIST         comma-separated: signature, encipherment, non-repudiation\n"
    "                       (default: all three)\n"
    "  --password-stdin     read the password from the first line of standard input\n"
    "                       instead of asking for it twice at the terminal\n";
const char* kCreateHead =
    "usage: zyldsign create [options] ID_FILE\n"
    "Creates a self-signed digital ID (a password-protected PKCS#12 file) at ID_FILE, or\n"
    "writes it to standard output when ID_FILE is -. An ID_FILE that exists is replaced only\n"
    "with --replace. The user's store lists an ID only once its certificate copy stands\n"
    "beside it: 'zyldsign new' adds an ID to the store with both.\n"
    "  --replace            replace ID_FILE when it exists\n";
const char* kNewHead =
    "usage: zyldsign new [options]\n"
    "Adds a new self-signed digital ID to the user's store as the signature dialog's New\n"
    "button does: under the next free file name made from the name (NAME.pfx, NAME01.pfx\n"
    "... NAME99.pfx), with its certificate in the store's Certs folder. A failure leaves\n"
    "the store as it was. The name defaults to your login name.\n";
const std::string kCreateHelp = std::string(kCreateHead) + kSubjectOptionsHelp;
const std::string kNewHelp = std::string(kNewHead) + kSubjectOptionsHelp;
const char* kValidateHelp =
    "usage: zyldsign validate [--password-stdin] ID_FILE\n"
    "Tells whether a password opens the digital ID at ID_FILE (exit code 0 when it does,\n"
    "1 when it does not).\n";
const char* kExportHelp =
    "usage: zyldsign export [--password-stdin] ID_FILE CERT_FILE\n"
    "Writes the certificate of the digital ID at ID_FILE to CERT_FILE in DER form, or to\n"
    "standard output when CERT_FILE is -.\n";

const std::vector<std::string> kSubjectOptions{"--name",  "--country",  "--org",  "--unit",
                                               "--email", "--key-bits", "--usage"};

std::u16string Wide(const std::string& text) { return platform::FromUtf8(text); }

int ModuleFailure(int32_t code) {
    std::cerr << "zyldsign: the module reported an unexpected error (" << code << ")\n";
    return kExitInternal;
}

// Says why the tool cannot work here, or on these paths; true when it cannot.
bool ToolUnusable(std::initializer_list<WStringView> paths = {}) {
    const auto problem = ToolWorkProblem(paths);
    if (problem) std::cerr << "zyldsign: " << *problem << "\n";
    return problem.has_value();
}

int Unwritable(const std::string& problem) {
    std::cerr << "zyldsign: nothing written: " << problem << "\n";
    return kExitRefused;
}

std::optional<uint32_t> ParseUsage(const std::string& list) {
    uint32_t bits = 0;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, end - start);
        if (item == "signature") {
            bits |= ZYLD_USAGE_DIGITAL_SIGNATURE;
        } else if (item == "encipherment") {
            bits |= ZYLD_USAGE_KEY_ENCIPHERMENT;
        } else if (item == "non-repudiation") {
            bits |= ZYLD_USAGE_NON_REPUDIATION;
        } else {
            return std::nullopt;
        }
        start = end + 1;
    }
    return bits;
}

// What create and new make an ID of.
struct Subject {
    WString name, country, org, unit, email;
    bool strongKey = true;
    uint32_t usage = 0;
};

std::optional<Subject> ReadSubject(const ParsedOptions& parsed, const std::string& help,
                                   int& exitCode) {
    exitCode = kExitUsage;
    const std::string bits = parsed.Value("--key-bits").value_or("2048");
    if (bits != "1024" && bits != "2048") {
        UsageError("--key-bits is 1024 or 2048", help.c_str());
        return std::nullopt;
    }
    const auto usage =
        ParseUsage(parsed.Value("--usage").value_or("signature,encipherment,non-repudiation"));
    if (!usage) {
        UsageError("unknown usage in --usage", help.c_str());
        return std::nullopt;
    }
    const auto text = [&](const char* name) { return Wide(parsed.Value(name).value_or("")); };
    return Subject{text("--name"),  text("--country"), text("--org"), text("--unit"),
                   text("--email"), bits == "2048",    *usage};
}

// The store that a path lies in, when it is the user's.
std::optional<WString> StoreHolding(const WString& path) {
    WString storeFolder;
    if (PrepareStoreFolder(storeFolder) == 0) return std::nullopt;
    platform::AppendSeparator(storeFolder);
    if (path.rfind(storeFolder, 0) != 0) return std::nullopt;
    storeFolder.pop_back();
    return storeFolder;
}

void SayHowTheStoreListsIt(const std::string& file) {
    const WString idPath = platform::AbsolutePath(Wide(file));
    if (!IsDigitalIdFile(idPath) || !StoreHolding(idPath)) return;
    const std::string certificate = platform::ToUtf8(GetCertPath(idPath));
    std::cerr << "zyldsign: note: " << file << " lies in your store, which lists a digital ID "
              << "only once its certificate copy stands beside it; make it with\n"
              << "  zyldsign export '" << file << "' '" << certificate << "'\n"
              << "or add IDs to the store with 'zyldsign new', which makes both\n";
}

bool SomethingStandsAt(const std::string& file) {
    const WString path = platform::AbsolutePath(Wide(file));
    return platform::IsFile(path) || platform::IsFolder(path);
}

std::string CreationFailure(int code) {
    if (code == kPasswordRefused) {
        return "the password holds a line break, or is longer than the tool reads";
    }
    return "the tool failed (code " + std::to_string(code) + ")";
}

int StandardOutputFailed() {
    std::cerr << "zyldsign: standard output could not be written\n";
    return kExitRefused;
}

}  // namespace

int RunCreate(const Arguments& args) {
    int exitCode = kExitUsage;
    const auto parsed =
        ParseCommand(args, 1, kSubjectOptions, kCreateHelp.c_str(), exitCode, {"--replace"});
    if (!parsed) return exitCode;
    const auto subject = ReadSubject(*parsed, kCreateHelp, exitCode);
    if (!subject) return exitCode;
    const std::string& file = parsed->positionals[0];
    if (!IsStandardOutput(file)) {
        if (const auto problem = DestinationProblem(file)) return Unwritable(*problem);
        if (!parsed->Has("--replace") && SomethingStandsAt(file)) {
            std::cerr << "zyldsign: " << file << " exists; give --replace to replace it\n";
            return kExitRefused;
        }
    }
    if (ToolUnusable()) return kExitInternal;
    const auto password = AskPassword(*parsed, true);
    if (!password) return kExitUsage;

    // The check that nothing stands at the path and the placing of the new file are one step,
    // so that of creates running at once only one makes the file.
    const bool replace = parsed->Has("--replace") || IsStandardOutput(file);
    COpenSsl openSsl;
    int code = kUnexpected;
    const bool written = WriteOutput(file, kMaxIdFileBytes, [&](const WString& path) {
        code = openSsl.CreateSelfSignedID(
            platform::AbsolutePath(path), Wide(*password), subject->name, subject->country,
            subject->org, subject->unit, subject->email, subject->strongKey, subject->usage & 7U,
            replace ? platform::Placement::Replace : platform::Placement::KeepExisting);
        return code == kCreated;
    });
    if (written) {
        if (IsStandardOutput(file)) return kExitOk;
        std::cout << "created " << file << "\n";
        SayHowTheStoreListsIt(file);
        return kExitOk;
    }
    if (code == kCreated) return StandardOutputFailed();
    if (code == kDestinationExists) {
        std::cerr << "zyldsign: " << file << " exists; give --replace to replace it\n";
    } else {
        std::cerr << "zyldsign: the digital ID could not be created at " << file << ": "
                  << CreationFailure(code) << "\n";
    }
    return kExitRefused;
}

int RunNew(const Arguments& args) {
    int exitCode = kExitUsage;
    const auto parsed = ParseCommand(args, 0, kSubjectOptions, kNewHelp.c_str(), exitCode);
    if (!parsed) return exitCode;
    auto subject = ReadSubject(*parsed, kNewHelp, exitCode);
    if (!subject) return exitCode;
    if (subject->name.empty()) subject->name = platform::LoginName().value_or(WString());
    if (subject->name.empty())
        return UsageError("give the ID's name with --name", kNewHelp.c_str());
    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    if (ToolUnusable()) return kExitInternal;
    const auto password = AskPassword(*parsed, true);
    if (!password) return kExitUsage;

    NewDigitalId id;
    id.storeFolder = *storeFolder;
    id.fileBase = subject->name;
    id.name = subject->name;
    id.orgUnit = subject->unit;
    id.org = subject->org;
    id.email = subject->email;
    id.country = subject->country;
    id.password = Wide(*password);
    id.strongKey = subject->strongKey;
    id.usage = subject->usage;
    COpenSsl openSsl;
    const NewIdOutcome outcome = AddNewDigitalId(openSsl, id);
    switch (outcome.status) {
        case NewIdOutcome::Status::Added:
            std::cout << "added " << platform::ToUtf8(outcome.idPath) << " with its certificate "
                      << platform::ToUtf8(outcome.certPath) << "\n";
            return kExitOk;
        case NewIdOutcome::Status::NoFileName:
            std::cerr << "zyldsign: no file name can be made of that name: it holds no usable "
                         "character, or all 100 names made of it are taken\n";
            return kExitRefused;
        case NewIdOutcome::Status::NotCreated:
            break;
    }
    std::cerr << "zyldsign: the digital ID could not be created: "
              << CreationFailure(outcome.failureCode) << "; the store is left as it was\n";
    return kExitRefused;
}

int RunValidate(const Arguments& args) {
    int exitCode = kExitUsage;
    const auto parsed = ParseCommand(args, 1, {}, kValidateHelp, exitCode);
    if (!parsed) return exitCode;
    if (ToolUnusable({platform::AbsolutePath(Wide(parsed->positionals[0]))})) return kExitInternal;
    const auto password = AskPassword(*parsed, false);
    if (!password) return kExitUsage;
    Module module;
    const std::string& file = parsed->positionals[0];
    const int32_t code =
        module.validate(ToHost(Wide(file)).c_str(), ToHost(Wide(*password)).c_str());
    if (code == ZYLDVALIDATE_OPENS) {
        std::cout << "the password opens " << file << "\n";
        return kExitOk;
    }
    if (code == ZYLDVALIDATE_REFUSED) {
        std::cerr << "zyldsign: the password does not open " << file
                  << " (or it is no readable digital ID)\n";
        return kExitRefused;
    }
    return ModuleFailure(code);
}

int RunExport(const Arguments& args) {
    int exitCode = kExitUsage;
    const auto parsed = ParseCommand(args, 2, {}, kExportHelp, exitCode);
    if (!parsed) return exitCode;
    const std::string& idFile = parsed->positionals[0];
    const std::string& certFile = parsed->positionals[1];
    if (!IsStandardOutput(certFile)) {
        if (const auto problem = DestinationProblem(certFile)) return Unwritable(*problem);
    }
    if (ToolUnusable({platform::AbsolutePath(Wide(idFile))})) return kExitInternal;
    const auto password = AskPassword(*parsed, false);
    if (!password) return kExitUsage;
    Module module;
    int32_t code = ZYLDEXPORT_ERROR;
    const bool written = WriteOutput(certFile, kMaxCertificateBytes, [&](const WString& path) {
        code = module.exportCertificate(ToHost(path).c_str(), ToHost(Wide(idFile)).c_str(),
                                        ToHost(Wide(*password)).c_str());
        return code == ZYLDEXPORT_WRITTEN;
    });
    if (written) {
        if (!IsStandardOutput(certFile)) std::cout << "certificate written to " << certFile << "\n";
        return kExitOk;
    }
    if (code == ZYLDEXPORT_WRITTEN) return StandardOutputFailed();
    if (code == ZYLDEXPORT_NOT_WRITTEN) {
        std::cerr << "zyldsign: no certificate written: wrong password, or " << idFile
                  << " is no readable digital ID\n";
        return kExitRefused;
    }
    return ModuleFailure(code);
}

}  // namespace zyld::host
