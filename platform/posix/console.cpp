#include "platform/console.h"

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <iostream>

#include "platform/input_line.h"
#include "platform/posix/native_path.h"

namespace zyld::platform {
namespace {

// Signals that end or stop a program waiting at its terminal. While echo is off they are only
// noted; the wait then ends, the terminal is put back, and each is sent again as it came.
constexpr std::array kPromptSignals{SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGALRM,
                                    SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU};
volatile std::sig_atomic_t g_noted[NSIG] = {};

void Note(int signal) { g_noted[signal] = 1; }

bool AnyNoted() {
    for (const int signal : kPromptSignals) {
        if (g_noted[signal] != 0) return true;
    }
    return false;
}

// Notes the prompt's signals instead of acting on them, for as long as it lives. They are
// blocked but while the prompt waits for input (WaitMask), so that one that comes just before
// the wait cannot be missed by it.
class NotedSignals {
public:
    NotedSignals() {
        struct sigaction noting {};
        noting.sa_handler = Note;
        sigemptyset(&noting.sa_mask);
        noting.sa_flags = 0;
        sigset_t blocked;
        sigemptyset(&blocked);
        for (std::size_t i = 0; i < kPromptSignals.size(); ++i) {
            ::sigaction(kPromptSignals[i], &noting, &m_previous[i]);
            sigaddset(&blocked, kPromptSignals[i]);
        }
        ::sigprocmask(SIG_BLOCK, &blocked, &m_waitMask);
    }
    NotedSignals(const NotedSignals&) = delete;
    NotedSignals& operator=(const NotedSignals&) = delete;
    ~NotedSignals() {
        // One that came after the wait is acted on as the program's own dispositions say.
        for (std::size_t i = 0; i < kPromptSignals.size(); ++i) {
            ::sigaction(kPromptSignals[i], &m_previous[i], nullptr);
        }
        ::sigprocmask(SIG_SETMASK, &m_waitMask, nullptr);
    }

    const sigset_t* WaitMask() const { return &m_waitMask; }

private:
    std::array<struct sigaction, kPromptSignals.size()> m_previous{};
    sigset_t m_waitMask{};
};

// Sends the noted signals again, now that the program's own dispositions are back; true when one
// of them stopped the program, which then goes on here once continued.
bool SendNotedSignals() {
    bool stopped = false;
    for (const int signal : kPromptSignals) {
        if (g_noted[signal] == 0) continue;
        g_noted[signal] = 0;
        ::kill(::getpid(), signal);
        stopped = stopped || signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU;
    }
    return stopped;
}

// Waits until the descriptor can be read with the signals of waitMask let through; false once a
// signal of the prompt has been noted.
bool WaitForInput(int fd, const sigset_t* waitMask) {
    for (;;) {
        if (AnyNoted()) return false;
        pollfd input{fd, POLLIN, 0};
        if (::ppoll(&input, 1, nullptr, waitMask) >= 0 || errno != EINTR) return true;
    }
}

// Reads up to a line feed one byte at a time, so that nothing after it is taken from the
// descriptor. With a wait mask (a prompt's), a noted signal ends the read as a failure.
InputLine ReadLine(int fd, std::size_t maxBytes, const sigset_t* waitMask = nullptr) {
    return LineFromBytes(maxBytes, [fd, waitMask](char& c) {
        for (;;) {
            if (waitMask != nullptr && !WaitForInput(fd, waitMask)) return ByteRead::Failed;
            const ssize_t got = ::read(fd, &c, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return ByteRead::Failed;
            return got == 0 ? ByteRead::End : ByteRead::Byte;
        }
    });
}

// A line of at most this many bytes is taken from a terminal.
constexpr std::size_t kMaxTerminalLine = 4096;

std::optional<SecretBytes> Text(InputLine line) {
    if (line.status != InputLine::Status::Read) return std::nullopt;
    return std::move(line.text);
}

// Shows the prompt and reads one line at the user's terminal with echo off, the terminal put back
// before this returns; what the caller's signals did meanwhile is noted in g_noted.
std::optional<SecretBytes> ReadSilently(std::string_view prompt) {
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) return std::nullopt;
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    std::optional<SecretBytes> line;
    {
        const NotedSignals noted;
        if (isTerminal) {
            termios silent = saved;
            silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            ::tcsetattr(tty, TCSAFLUSH, &silent);
        }
        (void)!::write(tty, prompt.data(), prompt.size());
        line = Text(ReadLine(tty, kMaxTerminalLine, noted.WaitMask()));
        (void)!::write(tty, "\n", 1);
        if (isTerminal) ::tcsetattr(tty, TCSAFLUSH, &saved);
    }
    ::close(tty);
    return line;
}

// UTF-8 character classes, for wcwidth; the process's own locale is left as it is.
locale_t Utf8Classes() {
    static const locale_t classes = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return classes;
}

}  // namespace

void PrepareStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free descriptor: this one.
        (void)::open("/dev/null", O_RDONLY | O_NOCTTY);
    }
}

bool WriteStandardOutput(std::string_view bytes) {
    std::cout.flush();
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
}

bool FlushStandardOutput() {
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    return flushed && std::cout.good() && std::ferror(stdout) == 0;
}

LineInput LineInput::StandardInput() { return LineInput(STDIN_FILENO, false); }

std::optional<LineInput> LineInput::OpenFile(const WString& path) {
    const int fd = ::open(posix::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    return LineInput(fd, true);
}

std::optional<LineInput> LineInput::Descriptor(int number) {
    const int flags = number < 0 ? -1 : ::fcntl(number, F_GETFL);
    if (flags == -1 || (flags & O_ACCMODE) == O_WRONLY) return std::nullopt;
    return LineInput(number, false);
}

LineInput::LineInput(LineInput&& other) noexcept
    : m_handle(other.m_handle), m_owned(other.m_owned) {
    other.m_owned = false;
}

LineInput::~LineInput() {
    if (m_owned) ::close(static_cast<int>(m_handle));
}

InputLine LineInput::Next(std::size_t maxBytes) {
    return ReadLine(static_cast<int>(m_handle), maxBytes);
}

std::optional<SecretBytes> ReadStandardInputLine() {
    return Text(LineInput::StandardInput().Next(kMaxTerminalLine));
}

std::optional<SecretBytes> ReadHiddenLine(std::string_view prompt) {
    for (;;) {
        auto line = ReadSilently(prompt);
        // A signal that ends the program ends it here; one that stopped it asks again.
        if (!SendNotedSignals()) return line;
    }
}

std::optional<std::string> AskAtTerminal(std::string_view question) {
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) return std::nullopt;
    (void)!::write(tty, question.data(), question.size());
    const auto answer = Text(ReadLine(tty, kMaxTerminalLine));
    ::close(tty);
    if (!answer) return std::nullopt;
    return std::string(answer->view());
}

std::optional<int> OutputTerminalWidth() {
    winsize size{};
    if (!::isatty(STDOUT_FILENO) || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 ||
        size.ws_col == 0) {
        return std::nullopt;
    }
    return size.ws_col;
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
