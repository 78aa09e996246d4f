/*
 * Holds the steps that commands share before their real work: parsing the arguments, obtaining the
 * password and finding the store folder. Each step that cannot succeed says why on standard error
 * and returns nothing, so the caller only has to stop. ParseCommand also sets the exit code; the
 * password and store steps leave that choice to the caller.
 */
#include "host/command_line.h"

#include <iostream>

#include "platform/console.h"
#include "platform/folders.h"
#include "store/id_store.h"

namespace zyld::host {

int UsageError(const std::string& message, const char* help) {
    std::cerr << "zyldsign: " << message << "\n" << help;
    return kExitUsage;
}

std::optional<ParsedOptions> ParseCommand(const Arguments& args, std::size_t positionals,
                                          const std::vector<std::string>& valueOptions,
                                          const char* help, int& exitCode,
                                          const std::vector<std::string>& extraSwitches) {
    std::vector<std::string> switches{"--password-stdin", "--help"};
    switches.insert(switches.end(), extraSwitches.begin(), extraSwitches.end());
    ParsedOptions parsed = ParseOptions(args, valueOptions, switches);
    // Looked at before the parser's error, so a recorded --help wins over a mistake elsewhere in
    // the arguments.
    if (parsed.Has("--help")) {
        std::cout << help;
        exitCode = kExitOk;
        return std::nullopt;
    }
    // An error the parser found is kept; the count is checked only when there is none.
    if (parsed.error.empty() && parsed.positionals.size() != positionals) {
        parsed.error = "expected " + std::to_string(positionals) + " file argument(s)";
    }
    if (!parsed.error.empty()) {
        exitCode = UsageError(parsed.error, help);
        return std::nullopt;
    }
    return parsed;
}

std::optional<platform::SecretBytes> AskPassword(const ParsedOptions& parsed, bool confirm) {
    const bool fromStdin = parsed.Has("--password-stdin");
    auto password =
        fromStdin ? platform::ReadStandardInputLine() : platform::ReadHiddenLine("Password: ");
    if (!password || password->empty()) {
        std::cerr << "zyldsign: no password given"
                  << (fromStdin ? "" : " (no terminal? use --password-stdin)") << "\n";
        return std::nullopt;
    }
    // A second prompt that yields nothing compares unequal as well, so it ends as a mismatch.
    if (confirm && !fromStdin && platform::ReadHiddenLine("Password again: ") != password) {
        std::cerr << "zyldsign: the passwords do not match\n";
        return std::nullopt;
    }
    return password;
}

std::optional<WString> UserStore() {
    WString storeFolder;
    if (PrepareStoreFolder(storeFolder) == 0) {
        std::cerr << "zyldsign: the user's application-data folder cannot be found ("
                  << platform::kAppDataFolderHint << ")\n";
        return std::nullopt;
    }
    return storeFolder;
}

}  // namespace zyld::host
