// Stands in for the openssl program in tests. Driven by the environment it inherits:
//   ZYLD_FAKE_LOG      append a record of this run (arguments, environment, open descriptors,
//                      blocked and ignored signals, working folder, standard input) to this file
//   ZYLD_FAKE_HANG     subcommand that never ends
//   ZYLD_FAKE_FAIL     subcommand that exits at once without output
//   ZYLD_FAKE_PARTIAL  subcommand that writes a few bytes to its -out file and exits
// Any other run is handed on to the real tool, with the same arguments and standard input.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

bool Is(const char* variable, const char* subcommand) {
    const char* value = std::getenv(variable);
    return value != nullptr && subcommand != nullptr && std::strcmp(value, subcommand) == 0;
}

std::string ReadAll(int fd) {
    std::string data;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, got);
    return data;
}

std::string Escaped(const std::string& text) {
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

void Record(int argc, char** argv, const std::string& input) {
    const char* log = std::getenv("ZYLD_FAKE_LOG");
    if (log == nullptr) return;
    FILE* out = std::fopen(log, "a");
    if (out == nullptr) return;
    std::fprintf(out, "run %s\n", argc > 1 ? argv[1] : "");
    for (int i = 1; i < argc; ++i) std::fprintf(out, "arg %s\n", Escaped(argv[i]).c_str());
    for (char** e = environ; *e != nullptr; ++e) std::fprintf(out, "env %s\n", Escaped(*e).c_str());
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(fds);
        while (const dirent* entry = ::readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != own && fd != ::fileno(out)) {
                std::fprintf(out, "fd %d\n", fd);
            }
        }
        ::closedir(fds);
    }
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::strncmp(line, "SigBlk:", 7) == 0 || std::strncmp(line, "SigIgn:", 7) == 0) {
                std::fprintf(out, "signals %s", line);
            }
        }
        std::fclose(status);
    }
    char cwd[4096];
    std::fprintf(out, "cwd %s\n", ::getcwd(cwd, sizeof cwd) ? cwd : "?");
    std::fprintf(out, "stdin %s\nend\n", Escaped(input).c_str());
    std::fclose(out);
}

const char* OutputFile(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-out") == 0) return argv[i + 1];
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const char* subcommand = argc > 1 ? argv[1] : nullptr;
    const std::string input = ReadAll(STDIN_FILENO);
    Record(argc, argv, input);
    if (Is("ZYLD_FAKE_HANG", subcommand)) {
        for (;;) ::pause();
    }
    if (Is("ZYLD_FAKE_FAIL", subcommand)) return 1;
    if (Is("ZYLD_FAKE_PARTIAL", subcommand)) {
        if (const char* file = OutputFile(argc, argv)) {
            if (FILE* out = std::fopen(file, "wb")) {
                std::fputs("part", out);
                std::fclose(out);
            }
        }
        return 0;
    }
    int refeed[2];
    if (::pipe(refeed) != 0) return 1;
    if (::write(refeed[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        return 1;
    }
    ::close(refeed[1]);
    ::dup2(refeed[0], STDIN_FILENO);
    ::close(refeed[0]);
    argv[0] = const_cast<char*>(ZYLD_TEST_OPENSSL);
    ::execv(ZYLD_TEST_OPENSSL, argv);
    return 127;
}
