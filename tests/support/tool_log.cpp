/*
 * Turns the fake tool's log, plain text with one fact to a line, into ToolRun records for tests to
 * inspect. A line is a tag, a space and the rest; a "run" line opens a record, and the lines after
 * it fill that record until the next "run". A search over the finished records then tells whether
 * a text reached an argument or an environment entry.
 */
#include "tests/support/tool_log.h"

#include <fstream>

namespace zyld::test {
namespace {

// Takes backslash pairs from left to right, so an escaped backslash is used up before the letter
// behind it: a\\nb gives a, one backslash, n, b and no line break. A lone backslash at the end
// stays.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::vector<ToolRun> ReadToolLog(const std::filesystem::path& log) {
    std::vector<ToolRun> runs;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        const std::string tag = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (tag == "run") {
            runs.push_back({});
            runs.back().subcommand = rest;
        } else if (runs.empty()) {
            // Before the first "run" there is no record to fill, and back() needs one.
            continue;
        } else if (tag == "arg") {
            runs.back().args.push_back(Unescaped(rest));
        } else if (tag == "env") {
            runs.back().env.push_back(Unescaped(rest));
        } else if (tag == "fd") {
            runs.back().extraFds.push_back(std::stoi(rest));
        } else if (tag == "signals") {
            runs.back().signals.push_back(rest);
        } else if (tag == "pid") {
            runs.back().pid = std::stoi(rest);
        } else if (tag == "core") {
            runs.back().coreLimit = std::stoull(rest);
        } else if (tag == "cwd") {
            runs.back().cwd = rest;
        } else if (tag == "stdin") {
            runs.back().input = Unescaped(rest);
        }
    }
    return runs;
}

// The standard input is not searched: text passed there does not count.
bool AppearsOnCommandLineOrEnvironment(const std::vector<ToolRun>& runs, const std::string& text) {
    for (const ToolRun& run : runs) {
        for (const auto* list : {&run.args, &run.env}) {
            for (const std::string& entry : *list) {
                if (entry.find(text) != std::string::npos) return true;
            }
        }
    }
    return false;
}

}  // namespace zyld::test
