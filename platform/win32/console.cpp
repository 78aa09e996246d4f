#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "platform/input_line.h"
#include "platform/text.h"
#include "platform/win32/handle.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

using win32::Handle;

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

bool WriteToConsole(HANDLE console, WStringView text) {
    while (!text.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 4096));
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

// How many bytes at the end of the text begin a UTF-8 sequence that is not complete yet.
std::size_t IncompleteTail(std::string_view bytes) {
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// A stream buffer that shows UTF-8 text at a console, as UTF-16. A character split between two
// writes waits for its last byte.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        m_pending += traits_type::to_char_type(c);
        return ShowComplete() ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        m_pending.append(text, static_cast<std::size_t>(count));
        return ShowComplete() ? count : 0;
    }
    int sync() override { return ShowComplete() ? 0 : -1; }

private:
    bool ShowComplete() {
        const std::size_t complete = m_pending.size() - IncompleteTail(m_pending);
        const bool shown = WriteToConsole(m_console, FromUtf8(m_pending.substr(0, complete)));
        m_pending.erase(0, complete);
        return shown;
    }

    HANDLE m_console;
    std::string m_pending;
};

void ShowAtConsole(std::ostream& stream, HANDLE console) {
    if (!IsConsole(console)) return;
    // Never freed: the stream is flushed once more as the process ends, after every static
    // object has gone.
    stream.rdbuf(new ConsoleBuffer(console));
}

// A line typed at a console in line mode, which hands it over with its CR LF once Enter is
// pressed; nothing when its input ended first, or the line begins with Ctrl+Z, the console's
// end of input.
// Wiped when it goes, as is every copy on the way: it may be a password.
std::optional<SecretText> ReadConsoleLine(HANDLE console) {
    SecretText typed;
    std::optional<SecretText> line;
    wchar_t chunk[256];
    for (;;) {
        DWORD got = 0;
        if (!::ReadConsoleW(console, chunk, 256, &got, nullptr) || got == 0) break;
        typed.append(WStringView(reinterpret_cast<const WChar*>(chunk), got));
        WStringView text = typed.view();
        const std::size_t end = text.find(u'\n');
        if (end == WStringView::npos) continue;
        if (text.front() == u'\x1a') break;
        text = text.substr(0, end);
        if (!text.empty() && text.back() == u'\r') text.remove_suffix(1);
        line.emplace(text);
        break;
    }
    WipeMemory(chunk, sizeof chunk);
    return line;
}

// A line of at most this many bytes is taken from a console or a pipe.
constexpr std::size_t kMaxTerminalLine = 4096;

// The console's input mode while echo is off, put back if the user breaks off with Ctrl+C.
std::atomic<HANDLE> g_silencedInput{nullptr};
std::atomic<DWORD> g_inputMode{0};

BOOL WINAPI RestoreEcho(DWORD) {
    if (const HANDLE input = g_silencedInput.load()) ::SetConsoleMode(input, g_inputMode.load());
    return FALSE;  // the break goes on as it would have
}

Handle OpenConsole(const wchar_t* name) {
    return Handle(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr));
}

struct Columns {
    char32_t first;
    char32_t last;
};

// East Asian wide and fullwidth characters (Unicode's East_Asian_Width W and F), by block.
constexpr Columns kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Characters that join the one before them without a column of their own: the combining marks
// of the scripts' own blocks and of the combining blocks, variation selectors, zero-width
// spaces and joiners, the byte-order mark, and the vowels and finals of composed Hangul.
constexpr Columns kZeroWidth[] = {
    {0x0300, 0x036F},   {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5},   {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC},   {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0902},
    {0x093A, 0x093A},   {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957},
    {0x0962, 0x0963},   {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1160, 0x11FF},
    {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF}, {0x200B, 0x200D}, {0x2060, 0x2064}, {0x20D0, 0x20FF},
    {0x302A, 0x302D},   {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
    {0xE0100, 0xE01EF},
};

template <std::size_t N>
bool IsIn(const Columns (&ranges)[N], char32_t c) {
    for (const Columns& range : ranges) {
        if (c >= range.first && c <= range.last) return true;
    }
    return false;
}

}  // namespace

void PrepareStandardStreams() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ShowAtConsole(std::cout, ::GetStdHandle(STD_OUTPUT_HANDLE));
    ShowAtConsole(std::cerr, ::GetStdHandle(STD_ERROR_HANDLE));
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

LineInput LineInput::StandardInput() {
    return LineInput(reinterpret_cast<std::intptr_t>(::GetStdHandle(STD_INPUT_HANDLE)), false);
}

std::optional<LineInput> LineInput::OpenFile(const WString& path) {
    Handle file(::CreateFileW(win32::Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.valid()) return std::nullopt;
    return LineInput(reinterpret_cast<std::intptr_t>(file.release()), true);
}

std::optional<LineInput> LineInput::Descriptor(int number) {
    const std::intptr_t handle = number < 0 ? -1 : ::_get_osfhandle(number);
    if (handle == -1 || handle == -2) return std::nullopt;
    return LineInput(handle, false);
}

LineInput::LineInput(LineInput&& other) noexcept
    : m_handle(other.m_handle), m_owned(other.m_owned) {
    other.m_owned = false;
}

LineInput::~LineInput() {
    if (m_owned) ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

InputLine LineInput::Next(std::size_t maxBytes) {
    const HANDLE input = reinterpret_cast<HANDLE>(m_handle);
    if (IsConsole(input)) {
        const auto line = ReadConsoleLine(input);
        if (!line) return {InputLine::Status::Ended, {}};
        SecretBytes text = ToUtf8Secret(line->view());
        if (text.size() > maxBytes) return {InputLine::Status::TooLong, {}};
        return {InputLine::Status::Read, std::move(text)};
    }
    return LineFromBytes(maxBytes, [input](char& c) {
        DWORD got = 0;
        const bool read = ::ReadFile(input, &c, 1, &got, nullptr);
        // A pipe whose writer has gone ends with ERROR_BROKEN_PIPE: the end of the input.
        if (!read && ::GetLastError() != ERROR_BROKEN_PIPE) return ByteRead::Failed;
        return read && got == 1 ? ByteRead::Byte : ByteRead::End;
    });
}

std::optional<SecretBytes> ReadStandardInputLine() {
    InputLine line = LineInput::StandardInput().Next(kMaxTerminalLine);
    if (line.status != InputLine::Status::Read) return std::nullopt;
    return std::move(line.text);
}

std::optional<SecretBytes> ReadHiddenLine(std::string_view prompt) {
    const Handle input = OpenConsole(L"CONIN$");
    const Handle output = OpenConsole(L"CONOUT$");
    DWORD mode = 0;
    if (!input.valid() || !output.valid() || !::GetConsoleMode(input.get(), &mode)) {
        return std::nullopt;
    }
    g_inputMode = mode;
    g_silencedInput = input.get();
    ::SetConsoleCtrlHandler(RestoreEcho, TRUE);
    ::SetConsoleMode(input.get(),
                     (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~ENABLE_ECHO_INPUT);
    WriteToConsole(output.get(), FromUtf8(prompt));
    const auto line = ReadConsoleLine(input.get());
    WriteToConsole(output.get(), u"\r\n");
    ::SetConsoleMode(input.get(), mode);
    ::SetConsoleCtrlHandler(RestoreEcho, FALSE);
    g_silencedInput = nullptr;
    if (!line) return std::nullopt;
    return ToUtf8Secret(line->view());
}

std::optional<std::string> AskAtTerminal(std::string_view question) {
    const Handle input = OpenConsole(L"CONIN$");
    const Handle output = OpenConsole(L"CONOUT$");
    DWORD mode = 0;
    if (!input.valid() || !output.valid() || !::GetConsoleMode(input.get(), &mode)) {
        return std::nullopt;
    }
    WriteToConsole(output.get(), FromUtf8(question));
    const auto line = ReadConsoleLine(input.get());
    if (!line) return std::nullopt;
    return ToUtf8(line->view());
}

std::optional<int> OutputTerminalWidth() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (!IsConsole(output) || !::GetConsoleScreenBufferInfo(output, &info)) return std::nullopt;
    const int width = info.srWindow.Right - info.srWindow.Left + 1;
    return width > 0 ? std::optional(width) : std::nullopt;
}

int TerminalColumns(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        return -1;
    }
    if (IsIn(kZeroWidth, c)) return 0;
    return IsIn(kWide, c) ? 2 : 1;
}

}  // namespace zyld::platform
