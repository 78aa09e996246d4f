#include "host/password_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace zyld::host {
namespace {

std::optional<std::string> ReadLine(int fd) {
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0) return std::nullopt;
        if (got == 0) return line.empty() ? std::nullopt : std::optional(line);
        if (c == '\n') return line;
        line += c;
    }
}

std::optional<std::string> ReadFromTerminal(const std::string& prompt) {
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

}  // namespace

std::optional<std::string> ReadPassword(const std::string& prompt, bool fromStdin) {
    if (!fromStdin) return ReadFromTerminal(prompt);
    auto line = ReadLine(STDIN_FILENO);
    if (line && !line->empty() && line->back() == '\r') line->pop_back();
    return line;
}

}  // namespace zyld::host
