// Runs a program at a terminal of its own, as a user at a terminal window would, and types what a
// script on standard input says once the program has asked for it:
//   wait TEXT    wait (up to 20 s) until TEXT appears on the screen after what was waited for last
//   type TEXT    type TEXT and Enter
//   ctrl-c       press Ctrl+C
// Usage: pty_session [--columns N] SCREEN_FILE -- PROGRAM ARGUMENT...
// Everything the program shows goes to SCREEN_FILE. Once it has ended, prints "exit N" or
// "signal N" and whether the terminal echoes what is typed ("echo on" or "echo off"); exits 0
// unless the session itself failed (a wait that timed out prints "timeout: TEXT" and exits 1).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Session {
    int master = -1;
    int slave = -1;  // held open here too, so that its settings can be read once the program ends
    pid_t child = -1;
    std::string screen;
};

void ReadAvailable(Session& session, int waitMs) {
    pollfd ready{session.master, POLLIN, 0};
    while (::poll(&ready, 1, waitMs) > 0 && (ready.revents & POLLIN) != 0) {
        char buffer[4096];
        const ssize_t got = ::read(session.master, buffer, sizeof buffer);
        if (got <= 0) break;
        session.screen.append(buffer, static_cast<std::size_t>(got));
        waitMs = 0;
    }
}

bool Start(Session& session, int columns, char** argv) {
    session.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (session.master < 0 || ::grantpt(session.master) != 0 || ::unlockpt(session.master) != 0) {
        return false;
    }
    const std::string slaveName = ::ptsname(session.master);
    session.slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (session.slave < 0) return false;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(session.slave, TIOCSWINSZ, &size);
    session.child = ::fork();
    if (session.child == 0) {
        ::setsid();
        const int terminal = ::open(slaveName.c_str(), O_RDWR);
        ::ioctl(terminal, TIOCSCTTY, 0);
        ::dup2(terminal, 0);
        ::dup2(terminal, 1);
        ::dup2(terminal, 2);
        ::close(session.master);
        ::close(session.slave);
        if (terminal > 2) ::close(terminal);
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    return session.child > 0;
}

bool WaitFor(Session& session, const std::string& text, std::size_t& from) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (;;) {
        const auto at = session.screen.find(text, from);
        if (at != std::string::npos) {
            from = at + text.size();
            return true;
        }
        if (Clock::now() > deadline) return false;
        ReadAvailable(session, 50);
    }
}

void Type(Session& session, const std::string& keys) {
    (void)!::write(session.master, keys.data(), keys.size());
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    int columns = 80;
    if (argc > 2 && std::strcmp(argv[1], "--columns") == 0) {
        columns = std::atoi(argv[2]);
        first = 3;
    }
    if (argc < first + 3 || std::strcmp(argv[first + 1], "--") != 0) {
        std::cerr << "usage: pty_session [--columns N] SCREEN_FILE -- PROGRAM ARGUMENT...\n";
        return 2;
    }
    Session session;
    if (!Start(session, columns, argv + first + 2)) {
        std::cerr << "pty_session: no terminal could be had\n";
        return 2;
    }
    std::size_t from = 0;
    bool timedOut = false;
    for (std::string step; !timedOut && std::getline(std::cin, step);) {
        if (step.rfind("wait ", 0) == 0) {
            timedOut = !WaitFor(session, step.substr(5), from);
            if (timedOut) std::cout << "timeout: " << step.substr(5) << "\n";
        } else if (step.rfind("type ", 0) == 0) {
            Type(session, step.substr(5) + "\r");
        } else if (step == "ctrl-c") {
            Type(session, "\x03");
        }
    }
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(timedOut ? 0 : 60);
    while (::waitpid(session.child, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) ::kill(session.child, SIGKILL);
        ReadAvailable(session, 50);
    }
    ReadAvailable(session, 0);
    termios settings{};
    ::tcgetattr(session.slave, &settings);
    if (FILE* out = std::fopen(argv[first], "wb")) {
        std::fwrite(session.screen.data(), 1, session.screen.size(), out);
        std::fclose(out);
    }
    if (WIFEXITED(status)) {
        std::cout << "exit " << WEXITSTATUS(status) << "\n";
    } else {
        std::cout << "signal " << WTERMSIG(status) << "\n";
    }
    std::cout << ((settings.c_lflag & ECHO) != 0 ? "echo on" : "echo off") << "\n";
    return timedOut ? 1 : 0;
}
