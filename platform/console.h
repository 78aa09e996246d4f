#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/secret.h"
#include "platform/wide_string.h"

namespace zyld::platform {

// The standard streams and the user's terminal, as a command-line program meets them. Text is
// UTF-8 on both sides of this interface.

// Readies the standard streams for UTF-8 text and for bytes, once, before anything is written:
// on Windows text for a console reaches it as UTF-16 (a console would show UTF-8 bytes in its
// own code page), and every stream passes its bytes on as they are, line feeds included
// (no CR LF). On POSIX a standard descriptor the program was started without is taken by
// /dev/null, opened for reading only, so that no file opened later becomes that stream and
// writes to a closed standard output fail instead of landing in that file.
void PrepareStandardStreams();

// Writes the bytes to standard output as they are, after what std::cout holds; true when all
// of them were written and flushed.
bool WriteStandardOutput(std::string_view bytes);

// Flushes std::cout and standard output; false when anything written to them so far was lost
// (a full disk, a closed pipe, a stream the program was started without).
bool FlushStandardOutput();

// One line read from an input; wiped when it goes, since it may be a password.
struct InputLine {
    enum class Status { Read, Ended, TooLong, Failed };
    Status status = Status::Failed;
    SecretBytes text;  // Read: the line without its line end (LF or CR LF)
};

// An input read one line at a time, never beyond the line asked for, so that what follows stays
// for the next reader: standard input, a file (a pipe included) or an inherited descriptor.
// The bytes of a pipe or file are taken as UTF-8; a Windows console gives the line as typed.
class LineInput {
public:
    static LineInput StandardInput();
    // Nothing when the file cannot be opened for reading.
    static std::optional<LineInput> OpenFile(const WString& path);
    // A descriptor the program inherited open for reading (on Windows one of the C run-time's);
    // nothing when it is not.
    static std::optional<LineInput> Descriptor(int number);

    LineInput(LineInput&& other) noexcept;
    LineInput& operator=(LineInput&&) = delete;
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;
    ~LineInput();

    // The next line: Ended when the input ends before any character of it, TooLong (after
    // reading maxBytes of it) when it is longer.
    InputLine Next(std::size_t maxBytes);

private:
    LineInput(std::intptr_t handle, bool owned) : m_handle(handle), m_owned(owned) {}
    std::intptr_t m_handle;  // a descriptor on POSIX, a HANDLE on Windows
    bool m_owned;
};

// The first line of standard input without its line end (LF or CR LF), reading nothing beyond
// it; nothing when the input ends before any character of a line, or cannot be read. Wiped when
// it goes: it may be a password.
std::optional<SecretBytes> ReadStandardInputLine();

// Shows the prompt at the user's terminal (on POSIX /dev/tty, on Windows the console) and reads
// one line typed there with echo off; nothing when there is no terminal or its input ended.
// Echo comes back on every way out: a signal that ends or stops the program while it waits
// (Ctrl+C, Ctrl+\\, Ctrl+Z, a hang-up) finds the terminal as it was; a stopped program that is
// continued asks again. Wiped when it goes.
std::optional<SecretBytes> ReadHiddenLine(std::string_view prompt);

// Shows the question at the user's terminal and reads the answer typed there, echoed as usual;
// nothing when there is no terminal or its input ended.
std::optional<std::string> AskAtTerminal(std::string_view question);

// The width in columns of the terminal that standard output shows on; nothing when standard
// output is no terminal (a pipe or a file, which get whole lines).
std::optional<int> OutputTerminalWidth();

// The columns a terminal gives the character, or -1 for one it cannot show: on POSIX the C
// library's wcwidth in a UTF-8 locale, whatever the user's; on Windows, which has no such
// measure, combining marks take none and East Asian wide and fullwidth characters two.
int TerminalColumns(char32_t c);

}  // namespace zyld::platform
