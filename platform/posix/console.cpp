#include "platform/console.h"

#include <fcntl.h>
#include <locale.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <iostream>

namespace zyld::platform {
namespace {

// A line read one byte at a time, so that nothing after it is taken from the descriptor.
std::optional<SecretBytes> ReadLine(int fd) {
    SecretBytes line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (got == 0 && line.empty()) break;
        if (got == 0 || c == '\n') {
            WipeMemory(&c, sizeof c);
            return line;
        }
        line.push_back(c);
    }
    WipeMemory(&c, sizeof c);
    return std::nullopt;
}

// UTF-8 character classes, for wcwidth; the process's own locale is left as it is.
locale_t Utf8Classes() {
    static const locale_t classes = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return classes;
}

}  // namespace

void PrepareStandardStreams() {}

bool WriteStandardOutput(std::string_view bytes) {
    std::cout.flush();
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
}

std::optional<SecretBytes> ReadStandardInputLine() {
    auto line = ReadLine(STDIN_FILENO);
    if (line && !line->empty() && line->back() == '\r') line->pop_back();
    return line;
}

std::optional<SecretBytes> ReadHiddenLine(std::string_view prompt) {
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0) return std::nullopt;
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &silent);
    }
    (void)!::write(tty, prompt.data(), prompt.size());
    auto line = ReadLine(tty);
    (void)!::write(tty, "\n", 1);
    if (isTerminal) ::tcsetattr(tty, TCSAFLUSH, &saved);
    ::close(tty);
    return line;
}

int TerminalColumns(char32_t c) {
    const locale_t classes = Utf8Classes();
    if (classes == locale_t{}) return ::wcwidth(static_cast<wchar_t>(c));
    const locale_t previous = ::uselocale(classes);
    const int columns = ::wcwidth(static_cast<wchar_t>(c));
    ::uselocale(previous);
    return columns;
}

}  // namespace zyld::platform
