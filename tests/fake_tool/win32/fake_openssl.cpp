// Stands in for openssl.exe in the Windows tests. Driven by the environment it inherits:
//   ZYLD_FAKE_LOG      append a record of this run (arguments as the tool's run-time gives them,
//                      environment, the probe handle if it was inherited, working folder,
//                      standard input) to this file
//   ZYLD_FAKE_PROBE    a handle value of the parent's that the child must not have inherited
//   ZYLD_FAKE_HANG     subcommand that never ends
//   ZYLD_FAKE_SPAWN    subcommand that starts a copy of itself that never ends (writing its
//                      process id to ZYLD_FAKE_PIDS), and then never ends either
//   ZYLD_FAKE_FAIL     subcommand that exits at once without output
//   ZYLD_FAKE_PARTIAL  subcommand that writes a few bytes to its -out file and exits
// Any other run is handed on to the real tool, with the same arguments and standard input.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool Is(const char* variable, const char* subcommand) {
    const char* value = std::getenv(variable);
    return value != nullptr && subcommand != nullptr && std::strcmp(value, subcommand) == 0;
}

std::string Utf8(const wchar_t* text, int length = -1) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty()) out.pop_back();
    return out;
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

void Record(int argc, char** argv, const std::string& input) {
    const char* log = std::getenv("ZYLD_FAKE_LOG");
    if (log == nullptr) return;
    FILE* out = std::fopen(log, "ab");
    if (out == nullptr) return;
    std::fprintf(out, "run %s\n", argc > 1 ? argv[1] : "");
    for (int i = 1; i < argc; ++i) {
        std::fprintf(out, "arg %s\n", Escaped(AnsiToUtf8(argv[i])).c_str());
    }
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
            std::fprintf(out, "env %s\n", Escaped(Utf8(entry)).c_str());
        }
        ::FreeEnvironmentStringsW(block);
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

const char* OutputFile(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-out") == 0) return argv[i + 1];
    }
    return nullptr;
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
    const char* subcommand = argc > 1 ? argv[1] : nullptr;
    if (subcommand != nullptr && std::strcmp(subcommand, "zyld-grandchild") == 0) {
        WriteOwnId();
        Hang();
    }
    const std::string input = ReadAll(::GetStdHandle(STD_INPUT_HANDLE));
    Record(argc, argv, input);
    if (Is("ZYLD_FAKE_HANG", subcommand)) Hang();
    if (Is("ZYLD_FAKE_SPAWN", subcommand)) {
        const std::wstring self = OwnPath();
        Start(self, L"\"" + self + L"\" zyld-grandchild", {}, false);
        WriteOwnId();
        Hang();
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
    const std::wstring real = ZYLD_TEST_OPENSSL;
    return static_cast<int>(
        Start(real, L"\"" + real + L"\"" + ArgumentsOfCommandLine(), input, true));
}
