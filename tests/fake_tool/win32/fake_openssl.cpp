// Stands in for openssl.exe in the Windows tests. Driven by the environment it is given, and by
// the settings its test left for it (run_rules.h):
//   ZYLD_FAKE_LOG      append a record of this run (process id, arguments as the tool's run-time
//                      gives them, the environment it was given, the probe handle if it was
//                      inherited, working folder, standard input) to this file
//   ZYLD_FAKE_PROBE    a handle value of the parent's that the child must not have inherited
//   ZYLD_FAKE_HANG     the run never ends
//   ZYLD_FAKE_CRASH    the run crashes (an access violation) once it has read its input
//   ZYLD_FAKE_SPAWN    the run starts a copy of itself that never ends (writing its process id
//                      to ZYLD_FAKE_PIDS, as the run itself does), and then never ends either
//   ZYLD_FAKE_FAIL     the run exits with status 1 at once, without output
//   ZYLD_FAKE_PARTIAL  the run writes ZYLD_FAKE_BYTES bytes (4 unless set) to its -out file and
//                      exits with status 0
//   ZYLD_FAKE_GARBAGE  the run writes bytes that only begin like a DER structure, status 0
//   ZYLD_FAKE_CUT      the real tool runs, then its -out file is cut to half; status 0
//   ZYLD_FAKE_KILLED   as CUT, then the run is ended from outside (TerminateProcess)
//   ZYLD_FAKE_EXIT     the real tool runs and writes all of its output; status 1
//   ZYLD_FAKE_VERSION  "version" prints this line and ends, as a tool of that version would
//   ZYLD_FAKE_ANSI     the run is handed on as a tool that cannot read UTF-8 arguments sees it:
//                      the arguments as its run-time gives them in the ANSI code page, and no
//                      OPENSSL_WIN32_UTF8 in the real tool's environment
// Each but the last two names the runs it applies to: a subcommand, optionally followed by
// arguments that the run must also have ("pkcs12 -export") or, after a "!", must not have. Any
// other run is handed on to the real tool, with the same arguments and standard input.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fake_tool/run_rules.h"

namespace {

using zyld::fake::Escaped;
using zyld::fake::Is;
using zyld::fake::OutputFile;
using zyld::fake::WriteOutput;

std::string Utf8(const wchar_t* text, int length = -1) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty()) out.pop_back();
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
    if (!wide.empty()) wide.pop_back();
    return wide;
}

// An argument as the tool's run-time hands it over (ANSI code page), recorded as UTF-8.
std::string AnsiToUtf8(const char* text) {
    const int size = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
    return Utf8(wide.c_str());
}

std::string ReadAll(HANDLE input) {
    std::string data;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        data.append(buffer, got);
    }
    return data;
}

// True when the parent's probe handle is valid here and names the probe file.
bool ProbeInherited(unsigned long long value) {
    const auto handle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(value));
    DWORD flags = 0;
    if (!::GetHandleInformation(handle, &flags) || ::GetFileType(handle) != FILE_TYPE_DISK) {
        return false;
    }
    wchar_t path[MAX_PATH * 2];
    const DWORD length = ::GetFinalPathNameByHandleW(handle, path, MAX_PATH * 2, 0);
    return length > 0 && length < MAX_PATH * 2 && std::wcsstr(path, L"zyld-probe") != nullptr;
}

std::vector<std::string> GivenEnvironment() {
    std::vector<std::string> entries;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
            entries.push_back(Utf8(entry));
        }
        ::FreeEnvironmentStringsW(block);
    }
    return entries;
}

void Record(int argc, char** argv, const std::vector<std::string>& environment,
            const std::string& input) {
    // The log's path may hold what the code page lacks.
    const wchar_t* log = ::_wgetenv(L"ZYLD_FAKE_LOG");
    if (log == nullptr) return;
    FILE* out = ::_wfopen(log, L"ab");
    if (out == nullptr) return;
    std::fprintf(out, "run %s\n", argc > 1 ? argv[1] : "");
    std::fprintf(out, "pid %lu\n", ::GetCurrentProcessId());
    for (int i = 1; i < argc; ++i) {
        std::fprintf(out, "arg %s\n", Escaped(AnsiToUtf8(argv[i])).c_str());
    }
    for (const std::string& entry : environment) {
        std::fprintf(out, "env %s\n", Escaped(entry).c_str());
    }
    if (const char* probe = std::getenv("ZYLD_FAKE_PROBE")) {
        const unsigned long long value = std::strtoull(probe, nullptr, 10);
        if (ProbeInherited(value)) std::fprintf(out, "fd %llu\n", value);
    }
    wchar_t cwd[MAX_PATH * 2];
    const DWORD length = ::GetCurrentDirectoryW(MAX_PATH * 2, cwd);
    std::string folder = length > 0 ? Utf8(cwd, static_cast<int>(length)) : "?";
    // The current folder is reported with a final backslash only for a drive's root.
    std::fprintf(out, "cwd %s\n", folder.c_str());
    std::fprintf(out, "stdin %s\nend\n", Escaped(input).c_str());
    std::fclose(out);
}

void CutOutputToHalf(int argc, char** argv) {
    const char* file = OutputFile(argc, argv);
    if (file == nullptr) return;
    const HANDLE out =
        ::CreateFileA(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    ::GetFileSizeEx(out, &size);
    size.QuadPart /= 2;
    ::SetFilePointerEx(out, size, nullptr, FILE_BEGIN);
    ::SetEndOfFile(out);
    ::CloseHandle(out);
}

// The command line less its first word (the program), as the parent wrote it.
std::wstring ArgumentsOfCommandLine() {
    const wchar_t* line = ::GetCommandLineW();
    if (*line == L'"') {
        const wchar_t* close = std::wcschr(line + 1, L'"');
        line = close != nullptr ? close + 1 : line + std::wcslen(line);
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
    }
    return line;
}

// The arguments as the run-time gave them in the ANSI code page, quoted again for the real tool:
// what a tool that reads only those would open.
std::wstring ArgumentsAsAnsi(int argc, char** argv) {
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        const int size = ::MultiByteToWideChar(CP_ACP, 0, argv[i], -1, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, argv[i], -1, wide.data(), size);
        wide.resize(std::wcslen(wide.c_str()));
        line += L" \"";
        std::size_t backslashes = 0;
        for (const wchar_t c : wide) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}

DWORD Start(const std::wstring& program, std::wstring commandLine, const std::string& input,
            bool wait) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 1 << 20)) return 1;
    ::SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    const BOOL started =
        ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                         CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
    ::CloseHandle(readEnd);
    if (!started) {
        ::CloseHandle(writeEnd);
        return 127;
    }
    DWORD written = 0;
    ::WriteFile(writeEnd, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    ::CloseHandle(writeEnd);
    DWORD code = 0;
    if (wait) {
        ::WaitForSingleObject(info.hProcess, INFINITE);
        ::GetExitCodeProcess(info.hProcess, &code);
    }
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return code;
}

std::wstring OwnPath() {
    wchar_t path[MAX_PATH * 2];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    return std::wstring(path, length);
}

[[noreturn]] void Hang() {
    for (;;) ::Sleep(INFINITE);
}

void WriteOwnId() {
    if (const char* pids = std::getenv("ZYLD_FAKE_PIDS")) {
        if (FILE* out = std::fopen(pids, "ab")) {
            std::fprintf(out, "%lu\n", ::GetCurrentProcessId());
            std::fclose(out);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "zyld-grandchild") == 0) {
        WriteOwnId();
        Hang();
    }
    const std::vector<std::string> environment = GivenEnvironment();
    const std::wstring self = OwnPath();
    zyld::fake::LoadSettings(std::filesystem::path(self).parent_path(),
                             // The settings are UTF-8: a log's path may hold what the
                             // code page lacks.
                             [](const std::string& name, const std::string& value) {
                                 ::_wputenv_s(FromUtf8(name).c_str(), FromUtf8(value).c_str());
                             });
    const std::string input = ReadAll(::GetStdHandle(STD_INPUT_HANDLE));
    Record(argc, argv, environment, input);
    if (Is("ZYLD_FAKE_HANG", argc, argv)) Hang();
    if (Is("ZYLD_FAKE_CRASH", argc, argv)) {
        ::RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    }
    if (Is("ZYLD_FAKE_SPAWN", argc, argv)) {
        Start(self, L"\"" + self + L"\" zyld-grandchild", {}, false);
        WriteOwnId();
        Hang();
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
    if (const char* version = std::getenv("ZYLD_FAKE_VERSION");
        version != nullptr && argc > 1 && std::strcmp(argv[1], "version") == 0) {
        std::printf("%s\n", version);
        return 0;
    }
    const bool ansi = std::getenv("ZYLD_FAKE_ANSI") != nullptr;
    if (ansi) ::SetEnvironmentVariableW(L"OPENSSL_WIN32_UTF8", nullptr);
    const std::wstring real = ZYLD_TEST_OPENSSL;
    const std::wstring arguments = ansi ? ArgumentsAsAnsi(argc, argv) : ArgumentsOfCommandLine();
    const DWORD status = Start(real, L"\"" + real + L"\"" + arguments, input, true);
    if (Is("ZYLD_FAKE_CUT", argc, argv) || Is("ZYLD_FAKE_KILLED", argc, argv)) {
        CutOutputToHalf(argc, argv);
        if (Is("ZYLD_FAKE_KILLED", argc, argv)) ::TerminateProcess(::GetCurrentProcess(), 9);
        return 0;
    }
    if (Is("ZYLD_FAKE_EXIT", argc, argv)) return 1;
    return static_cast<int>(status);
}
