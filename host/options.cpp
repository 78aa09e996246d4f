#include "host/options.h"

#include <getopt.h>

#include <algorithm>

#include "host/near_name.h"

namespace zyld::host {
namespace {

// getopt_long's code of the option at this index of the table; above every character.
constexpr int kFirstOptionCode = 256;

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// What is wrong with an option getopt_long refused. Its code tells apart a missing and an
// unwanted value in glibc but not in the BSD getopt_long of mingw-w64; the option does:
// optopt holds the code of a known option, and whether it takes a value.
std::string OptionError(const std::string& given, int code, const std::vector<std::string>& names,
                        const std::vector<std::string>& valueOptions) {
    if (code < kFirstOptionCode) {
        const std::string name = given.substr(0, given.find('='));
        const auto meant = name.rfind("--", 0) == 0 ? NearestName(name, names) : std::nullopt;
        return "unknown option " + given + (meant ? "; did you mean " + *meant + "?" : "");
    }
    const std::string& name = names[static_cast<std::size_t>(code - kFirstOptionCode)];
    if (Contains(valueOptions, name)) return given + " needs a value";
    return given.substr(0, given.find('=')) + " takes no value";
}

}  // namespace

bool ParsedOptions::Has(const std::string& flag) const { return Contains(switches, flag); }

std::optional<std::string> ParsedOptions::Value(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

ParsedOptions ParseOptions(const std::vector<std::string>& args,
                           const std::vector<std::string>& valueOptions,
                           const std::vector<std::string>& switchOptions) {
    std::vector<std::string> names = valueOptions;
    names.insert(names.end(), switchOptions.begin(), switchOptions.end());
    std::vector<option> table;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int argument = i < valueOptions.size() ? required_argument : no_argument;
        table.push_back(
            {names[i].c_str() + 2, argument, nullptr, kFirstOptionCode + static_cast<int>(i)});
    }
    table.push_back({nullptr, 0, nullptr, 0});
    const bool hasHelp = Contains(switchOptions, "--help");

    // getopt_long reorders the pointers, never the texts.
    std::string program = "zyldsign";
    std::vector<char*> argv{program.data()};
    std::vector<std::string> texts = args;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size() - 1);

    ParsedOptions parsed;
    optind = 0;  // starts getopt_long afresh
    opterr = 0;  // the messages are the program's own
    const char* shortOptions = hasHelp ? ":h" : ":";
    for (;;) {
        const int code = getopt_long(argc, argv.data(), shortOptions, table.data(), nullptr);
        if (code == -1) break;
        const std::string given = argv[optind - 1];
        if (code == 'h') {
            parsed.switches.push_back("--help");
        } else if (code == ':' || code == '?') {
            parsed.error = OptionError(given, optopt, names, valueOptions);
            return parsed;
        } else {
            const std::string& name = names[static_cast<std::size_t>(code - kFirstOptionCode)];
            if (Contains(valueOptions, name)) {
                parsed.values[name] = optarg;
            } else {
                parsed.switches.push_back(name);
            }
        }
    }
    for (int i = optind; i < argc; ++i) parsed.positionals.push_back(argv[i]);
    return parsed;
}

}  // namespace zyld::host
