// Stands in for the openssl program in tests. Driven by the environment it is given, and by the
// settings its test left for it (run_rules.h):
//   ZYLD_FAKE_LOG      append a record of this run (process id, arguments, the environment it
//                      was given, open descriptors, blocked and ignored signals, core limit,
//                      working folder, standard input) to this file
//   ZYLD_FAKE_HANG     the run never ends, and ignores every signal that it can
//   ZYLD_FAKE_CRASH    the run crashes (SIGSEGV) once it has read its input
//   ZYLD_FAKE_FAIL     the run exits with status 1 at once, without output
//   ZYLD_FAKE_PARTIAL  the run writes ZYLD_FAKE_BYTES bytes (4 unless set) to its -out file and
//                      exits with status 0
//   ZYLD_FAKE_GARBAGE  the run writes bytes that only begin like a DER structure, status 0
//   ZYLD_FAKE_CUT      the real tool runs, then its -out file is cut to half; status 0
//   ZYLD_FAKE_KILLED   as CUT, then the run is killed by a signal
//   ZYLD_FAKE_EXIT     the real tool runs and writes all of its output; status 1
// Each names the runs it applies to: a subcommand, optionally followed by arguments that the run
// must also have ("pkcs12 -export") or, after a "!", must not have ("pkcs12 -passout !-export").
// Any other run is handed on to the real tool, with the same arguments and standard input.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fake_tool/run_rules.h"

extern char** environ;

// In the sanitizer build the leak check's tracer, run at every exit, can itself fail on a
// loaded machine and change how the run ended; a stand-in tool has no leaks worth the risk.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

using zyld::fake::Escaped;
using zyld::fake::Is;
using zyld::fake::OutputFile;
using zyld::fake::WriteOutput;

std::string ReadAll(int fd) {
    std::string data;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, got);
    return data;
}

std::vector<std::string> GivenEnvironment() {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
    return entries;
}

void Record(int argc, char** argv, const std::vector<std::string>& environment,
            const std::string& input) {
    const char* log = std::getenv("ZYLD_FAKE_LOG");
    if (log == nullptr) return;
    FILE* out = std::fopen(log, "a");
    if (out == nullptr) return;
    std::fprintf(out, "run %s\n", argc > 1 ? argv[1] : "");
    std::fprintf(out, "pid %d\n", static_cast<int>(::getpid()));
    for (int i = 1; i < argc; ++i) std::fprintf(out, "arg %s\n", Escaped(argv[i]).c_str());
    for (const std::string& entry : environment) {
        std::fprintf(out, "env %s\n", Escaped(entry).c_str());
    }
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
    struct rlimit core {};
    ::getrlimit(RLIMIT_CORE, &core);
    std::fprintf(out, "core %llu\n", static_cast<unsigned long long>(core.rlim_cur));
    char cwd[4096];
    std::fprintf(out, "cwd %s\n", ::getcwd(cwd, sizeof cwd) ? cwd : "?");
    std::fprintf(out, "stdin %s\nend\n", Escaped(input).c_str());
    std::fclose(out);
}

void CutOutputToHalf(int argc, char** argv) {
    const char* file = OutputFile(argc, argv);
    if (file == nullptr) return;
    if (FILE* in = std::fopen(file, "rb")) {
        std::string bytes;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
            bytes.append(buffer, got);
        }
        std::fclose(in);
        ::truncate(file, static_cast<off_t>(bytes.size() / 2));
    }
}

// Runs the real tool with this run's arguments and standard input; its exit status.
int RunRealTool(char** argv, const std::string& input) {
    int refeed[2];
    if (::pipe(refeed) != 0) return 1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(refeed[1]);
        ::dup2(refeed[0], STDIN_FILENO);
        ::close(refeed[0]);
        argv[0] = const_cast<char*>(ZYLD_TEST_OPENSSL);
        ::execv(ZYLD_TEST_OPENSSL, argv);
        ::_exit(127);
    }
    ::close(refeed[0]);
    // A real run that ends without reading its input (openssl version) is no fault of ours.
    ::signal(SIGPIPE, SIG_IGN);
    for (std::size_t done = 0; done < input.size();) {
        const ssize_t put = ::write(refeed[1], input.data() + done, input.size() - done);
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
    }
    ::close(refeed[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

[[noreturn]] void Hang() {
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_IGN);
    for (;;) ::pause();
}

int main(int argc, char** argv) {
    const std::vector<std::string> environment = GivenEnvironment();
    const std::string program = argv[0];
    zyld::fake::LoadSettings(std::filesystem::path(program).parent_path(),
                             [](const std::string& name, const std::string& value) {
                                 ::setenv(name.c_str(), value.c_str(), 1);
                             });
    const std::string input = ReadAll(STDIN_FILENO);
    Record(argc, argv, environment, input);
    if (Is("ZYLD_FAKE_HANG", argc, argv)) Hang();
    if (Is("ZYLD_FAKE_CRASH", argc, argv)) {
        // The default action, whatever a sanitizer of this build put in its place.
        ::signal(SIGSEGV, SIG_DFL);
        ::raise(SIGSEGV);
    }
    if (Is("ZYLD_FAKE_FAIL", argc, argv)) return 1;
    if (Is("ZYLD_FAKE_PARTIAL", argc, argv)) {
        const char* bytes = std::getenv("ZYLD_FAKE_BYTES");
        WriteOutput(argc, argv, std::string(bytes ? std::atoi(bytes) : 4, 'p'));
        return 0;
    }
    if (Is("ZYLD_FAKE_GARBAGE", argc, argv)) {
        WriteOutput(argc, argv, zyld::fake::Garbage());
        return 0;
    }
    const int status = RunRealTool(argv, input);
    if (Is("ZYLD_FAKE_CUT", argc, argv) || Is("ZYLD_FAKE_KILLED", argc, argv)) {
        CutOutputToHalf(argc, argv);
        if (Is("ZYLD_FAKE_KILLED", argc, argv)) ::raise(SIGKILL);
        return 0;
    }
    if (Is("ZYLD_FAKE_EXIT", argc, argv)) return 1;
    return status;
}
