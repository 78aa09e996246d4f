#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/secret.h"

namespace zyld::platform {

// The standard streams and the user's terminal, as a command-line program meets them. Text is
// UTF-8 on both sides of this interface.

// Readies the standard streams for UTF-8 text and for bytes, once, before anything is written:
// on Windows text for a console reaches it as UTF-16 (a console would show UTF-8 bytes in its
// own code page), and every stream passes its bytes on as they are, line feeds included
// (no CR LF). POSIX streams need nothing.
void PrepareStandardStreams();

// Writes the bytes to standard output as they are, after what std::cout holds; true when all
// of them were written and flushed.
bool WriteStandardOutput(std::string_view bytes);

// The first line of standard input without its line end (LF or CR LF), reading nothing beyond
// it; nothing when the input ends before any character of a line, or cannot be read. The bytes
// of a pipe or file are taken as UTF-8; a Windows console gives the line as typed. Wiped when
// it goes: it may be a password.
std::optional<SecretBytes> ReadStandardInputLine();

// Shows the prompt at the user's terminal (on POSIX /dev/tty, on Windows the console) and reads
// one line typed there with echo off; nothing when there is no terminal or its input ended.
// Wiped when it goes.
std::optional<SecretBytes> ReadHiddenLine(std::string_view prompt);

// The columns a terminal gives the character, or -1 for one it cannot show: on POSIX the C
// library's wcwidth in a UTF-8 locale, whatever the user's; on Windows, which has no such
// measure, combining marks take none and East Asian wide and fullwidth characters two.
int TerminalColumns(char32_t c);

}  // namespace zyld::platform
