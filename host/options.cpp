#include "host/options.h"

#include <algorithm>

namespace zyld::host {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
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
    ParsedOptions parsed;
    bool onlyPositionals = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPositionals || arg.size() < 2 || arg[0] != '-') {
            parsed.positionals.push_back(arg);
        } else if (arg == "--") {
            onlyPositionals = true;
        } else if (Contains(switchOptions, arg)) {
            parsed.switches.push_back(arg);
        } else if (Contains(valueOptions, arg)) {
            if (i + 1 == args.size()) {
                parsed.error = arg + " needs a value";
                return parsed;
            }
            parsed.values[arg] = args[++i];
        } else {
            parsed.error = "unknown option " + arg;
            return parsed;
        }
    }
    return parsed;
}

}  // namespace zyld::host
