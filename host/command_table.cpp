/*
 * Turns a command's table entry into both its help text and the parsing of its arguments.
 * ParseArguments sorts the options into switches and value options, lets ParseOptions read the
 * arguments and then checks the number of operands. Wrong arguments end in UsageError, which
 * prints the message followed by the text of CommandHelp. The --help option comes from one
 * constant that both sides add, so a command's own table need not list it.
 */
#include "host/command_table.h"

#include <iostream>
#include <string_view>

namespace zyld::host {
namespace {

// The help's option column: the options, then their descriptions from this column on.
constexpr std::size_t kDescriptionColumn = 24;

const Option kHelpOption{"--help", "", "show this help (also -h)"};

std::string OptionLines(const Option& option) {
    std::string head = "  " + option.name + (option.value.empty() ? "" : " " + option.value);
    // Pads short heads to the column: "  --name NAME" is 13 characters and gets 11 spaces. From 23
    // characters on, the description starts on the next line, so that at least two spaces always
    // part the two.
    head += head.size() + 1 < kDescriptionColumn
                ? std::string(kDescriptionColumn - head.size(), ' ')
                : "\n" + std::string(kDescriptionColumn, ' ');
    std::string lines = head;
    for (const char c : option.help) {
        lines += c;
        if (c == '\n') lines += std::string(kDescriptionColumn, ' ');
    }
    return lines + "\n";
}

std::string OperandWords(std::size_t count) {
    switch (count) {
        case 0:
            return "no file";
        case 1:
            return "one file";
        case 2:
            return "two files";
        default:
            return std::to_string(count) + " files";
    }
}

// "expected one file (ID_FILE)", or why there are too many.
std::string OperandError(const Command& command, std::size_t given) {
    // Called only when the counts differ, so at least one file was given here.
    if (command.operandCount == 0) {
        return "'" + command.name + "' takes no file, but was given " + OperandWords(given);
    }
    std::string text =
        "expected " + OperandWords(command.operandCount) + " (" + command.operands + "), but ";
    return text + (given == 0 ? "none was given" : "got " + OperandWords(given));
}

}  // namespace

std::string CommandHelp(const Command& command) {
    std::string help = "usage: zyldsign " + command.name;
    if (!command.options.empty()) help += " [options]";
    if (!command.operands.empty()) help += " " + command.operands;
    // The description has to end with its own line break, because the options heading follows it
    // directly.
    help += "\n" + command.description;
    help += "Options:\n";
    for (const Option& option : command.options) help += OptionLines(option);
    return help + OptionLines(kHelpOption);
}

std::string Sentence(const std::string& message) {
    // The test for empty protects back(), which needs a character; an empty message becomes a lone
    // full stop.
    if (!message.empty() && std::string_view(".?!").find(message.back()) != std::string::npos) {
        return message;
    }
    return message + ".";
}

int UsageError(const Command& command, const std::string& message) {
    std::cerr << "zyldsign: " << Sentence(message) << "\n" << CommandHelp(command);
    return kExitUsage;
}

std::optional<ParsedOptions> ParseArguments(const Command& command, const Arguments& args,
                                            int& exitCode) {
    std::vector<std::string> values;
    std::vector<std::string> switches{kHelpOption.name};
    // An option that names no value is a switch; one that does takes the argument after it as
    // ParseOptions reads it.
    for (const Option& option : command.options) {
        (option.value.empty() ? switches : values).push_back(option.name);
    }
    ParsedOptions parsed = ParseOptions(args, values, switches);
    if (parsed.Has(kHelpOption.name)) {
        std::cout << CommandHelp(command);
        exitCode = kExitOk;
        return std::nullopt;
    }
    if (parsed.error.empty() && parsed.positionals.size() != command.operandCount) {
        parsed.error = OperandError(command, parsed.positionals.size());
    }
    if (!parsed.error.empty()) {
        exitCode = UsageError(command, parsed.error);
        return std::nullopt;
    }
    return parsed;
}

std::vector<Option> Options(std::initializer_list<std::vector<Option>> groups) {
    std::vector<Option> options;
    // The order of the groups is the order in which the help lists the options.
    for (const auto& group : groups) options.insert(options.end(), group.begin(), group.end());
    return options;
}

}  // namespace zyld::host
