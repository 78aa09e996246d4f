#include "host/commands.h"

#include <iostream>
#include <optional>
#include <stdexcept>

#include "host/command_line.h"
#include "host/module.h"
#include "platform/text.h"

namespace zyld::host {
namespace {

const char* kCreateHelp =
    "usage: zyldsign create [options] ID_FILE\n"
    "Creates a self-signed digital ID (a password-protected PKCS#12 file) at ID_FILE.\n"
    "  --name NAME          common name of the certificate's subject\n"
    "  --country CC         two-letter country code\n"
    "  --org ORGANIZATION   organization\n"
    "  --unit UNIT          organizational unit\n"
    "  --email ADDRESS      e-mail address\n"
    "  --key-bits 1024|2048 RSA key size (default 1024)\n"
    "  --usage LIST         comma-separated: signature, encipherment, non-repudiation\n"
    "                       (default: all three)\n"
    "  --password-stdin     read the password from the first line of standard input\n"
    "                       instead of asking for it twice at the terminal\n";
const char* kValidateHelp =
    "usage: zyldsign validate [--password-stdin] ID_FILE\n"
    "Tells whether a password opens the digital ID at ID_FILE (exit code 0 when it does,\n"
    "1 when it does not).\n";
const char* kExportHelp =
    "usage: zyldsign export [--password-stdin] ID_FILE CERT_FILE\n"
    "Writes the certificate of the digital ID at ID_FILE to CERT_FILE in DER form.\n";

std::u16string Wide(const std::string& text) { return platform::FromUtf8(text); }

int ModuleFailure(int32_t code) {
    std::cerr << "zyldsign: the module reported an unexpected error (" << code << ")\n";
    return kExitInternal;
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

}  // namespace

int RunCreate(const Arguments& args) {
    int exitCode = kExitUsage;
    const auto parsed = ParseCommand(
        args, 1, {"--name", "--country", "--org", "--unit", "--email", "--key-bits", "--usage"},
        kCreateHelp, exitCode);
    if (!parsed) return exitCode;
    const std::string bits = parsed->Value("--key-bits").value_or("1024");
    if (bits != "1024" && bits != "2048")
        return UsageError("--key-bits is 1024 or 2048", kCreateHelp);
    const auto usage =
        ParseUsage(parsed->Value("--usage").value_or("signature,encipherment,non-repudiation"));
    if (!usage) return UsageError("unknown usage in --usage", kCreateHelp);
    const auto password = AskPassword(*parsed, true);
    if (!password) return kExitUsage;

    const auto text = [&](const char* name) { return Wide(parsed->Value(name).value_or("")); };
    Module module;
    const std::string& file = parsed->positionals[0];
    const int32_t code =
        module.create(Wide(file).c_str(), Wide(*password).c_str(), text("--name").c_str(),
                      text("--country").c_str(), text("--org").c_str(), text("--unit").c_str(),
                      text("--email").c_str(), bits == "2048" ? 1 : 0, *usage);
    if (code == 0) {
        std::cout << "created " << file << "\n";
        return kExitOk;
    }
    if (code == -1) {
        std::cerr << "zyldsign: the digital ID could not be created at " << file << "\n";
        return kExitRefused;
    }
    return ModuleFailure(code);
}

int RunValidate(const Arguments& args) {
    int exitCode = kExitUsage;
    const auto parsed = ParseCommand(args, 1, {}, kValidateHelp, exitCode);
    if (!parsed) return exitCode;
    const auto password = AskPassword(*parsed, false);
    if (!password) return kExitUsage;
    Module module;
    const std::string& file = parsed->positionals[0];
    const int32_t code = module.validate(Wide(file).c_str(), Wide(*password).c_str());
    if (code == 1) {
        std::cout << "the password opens " << file << "\n";
        return kExitOk;
    }
    if (code == 0) {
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
    const auto password = AskPassword(*parsed, false);
    if (!password) return kExitUsage;
    Module module;
    const std::string& idFile = parsed->positionals[0];
    const std::string& certFile = parsed->positionals[1];
    const int32_t code = module.exportCertificate(Wide(certFile).c_str(), Wide(idFile).c_str(),
                                                  Wide(*password).c_str());
    if (code == 1) {
        std::cout << "certificate written to " << certFile << "\n";
        return kExitOk;
    }
    if (code == 0) {
        std::cerr << "zyldsign: no certificate written: wrong password, or " << idFile
                  << " is no readable digital ID\n";
        return kExitRefused;
    }
    return ModuleFailure(code);
}

}  // namespace zyld::host
