#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zyld::host {

// A command's parsed arguments: "--name value" options, "--flag" switches and operands.
struct ParsedOptions {
    std::map<std::string, std::string> values;
    std::vector<std::string> switches;
    std::vector<std::string> positionals;
    std::string error;  // empty when the arguments were understood

    bool Has(const std::string& flag) const;
    std::optional<std::string> Value(const std::string& name) const;
};

// Parses a command's arguments as GNU programs do (getopt_long): "--name value" and
// "--name=value", a unique abbreviation of a name, "--" ending the options, options and operands
// in any order, and "-" an operand. Names are given with their dashes ("--name"); -h stands for
// --help when that is a switch.
ParsedOptions ParseOptions(const std::vector<std::string>& args,
                           const std::vector<std::string>& valueOptions,
                           const std::vector<std::string>& switchOptions);

}  // namespace zyld::host
