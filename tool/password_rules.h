#pragma once

#include <cstddef>

#include "platform/secret.h"

namespace zyld {

// The tool reads a password as one line of its standard input, of at most 1023 bytes: it stops
// at the first line feed and cuts what is longer. A run that reads two passwords from one input
// takes at most 1022 bytes in the first, since a 1023-byte line leaves its line feed to be read
// as the second.
inline constexpr std::size_t kToolPasswordLineBytes = 1023;

// The most characters (UTF-16 units) a password the tool takes can have, as every unit takes at
// least one byte of the line. Whatever is asked for the password of an existing digital ID
// takes this many, so that no password that a creation accepted (at most 1022 bytes) is ever
// cut short there.
inline constexpr int kToolPasswordMaxCharacters = static_cast<int>(kToolPasswordLineBytes);

// True when the tool gets the password exactly as given: it holds no line break, survives the
// narrow encoding unchanged, and fits the lines the run reads (1 or 2).
bool ToolTakesPasswordWhole(const platform::SecretText& password, int linesRead);

}  // namespace zyld
