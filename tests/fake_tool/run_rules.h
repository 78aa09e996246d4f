#pragma once

// What the fake tools of both platforms share: which runs a variable names, how a record is
// escaped, where a run writes its output.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace zyld::fake {

// The module starts the tool with an environment of its own making, so a test cannot hand its
// settings down through its own. It leaves them in fake-tool.env (NAME=VALUE lines) at the top of
// its sandbox: the folder of the program as started, or one of the two above it. set(name,
// value) puts each into this run's environment. The folder is a path, not a narrow string, so
// that it opens whatever its name on Windows too.
template <class Set>
void LoadSettings(std::filesystem::path folder, Set set) {
    for (int level = 0; level < 3 && !folder.empty(); ++level) {
        std::ifstream settings(folder / "fake-tool.env");
        if (settings) {
            for (std::string line; std::getline(settings, line);) {
                const std::size_t equals = line.find('=');
                if (equals != std::string::npos)
                    set(line.substr(0, equals), line.substr(equals + 1));
            }
            return;
        }
        folder = folder.parent_path();
    }
}

inline bool HasArgument(int argc, char** argv, const std::string& wanted) {
    for (int i = 2; i < argc; ++i) {
        if (wanted == argv[i]) return true;
    }
    return false;
}

// The variable names this run: its first word is the subcommand, every other word an argument
// the run has, or, after a "!", one it has not ("pkcs12 -noenc !/store/a.pfx").
inline bool Is(const char* variable, int argc, char** argv) {
    const char* value = std::getenv(variable);
    if (value == nullptr || argc < 2) return false;
    const std::string words(value);
    std::size_t start = 0;
    for (bool first = true; start <= words.size(); first = false) {
        const std::size_t end = std::min(words.find(' ', start), words.size());
        const std::string word = words.substr(start, end - start);
        const bool absent = !first && word.size() > 1 && word[0] == '!';
        const bool fits = first    ? word == argv[1]
                          : absent ? !HasArgument(argc, argv, word.substr(1))
                                   : word.empty() || HasArgument(argc, argv, word);
        if (!fits) return false;
        start = end + 1;
    }
    return true;
}

inline std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

inline const char* OutputFile(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-out") == 0) return argv[i + 1];
    }
    return nullptr;
}

inline void WriteOutput(int argc, char** argv, const std::string& bytes) {
    const char* file = OutputFile(argc, argv);
    if (file == nullptr) return;
    if (FILE* out = std::fopen(file, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

// A SEQUENCE header that promises 256 bytes, followed by 200.
inline std::string Garbage() { return std::string("\x30\x82\x01\x00", 4) + std::string(200, 'g'); }

}  // namespace zyld::fake
