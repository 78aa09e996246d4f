#pragma once

#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld::platform {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(WStringView text);

// UTF-8 to UTF-16; a byte that does not belong to a valid sequence becomes U+FFFD.
WString FromUtf8(std::string_view bytes);

// The narrow encoding of file names and of the tool's arguments and standard input: the ANSI
// code page on Windows; on POSIX UTF-8 that loses nothing: a byte of a name that is no valid UTF-8
// becomes the lone surrogate U+DC80 to U+DCFF and turns back into the same byte, so that such a
// file can still be listed, opened and removed. Other unpaired surrogates become U+FFFD.
std::string ToNarrow(WStringView text);
WString FromNarrow(std::string_view bytes);

// The encodings ToNarrow and FromNarrow can use: the platform's own (UTF-8 on POSIX, which holds
// every character; the ANSI code page on Windows), or Latin-1, a code page as narrow as Windows'
// Western one, which turns what it lacks into '?': for tests of the code that copes with
// characters a code page lacks.
enum class NarrowEncoding { Native, Latin1 };

// Switches the narrow encoding for the whole process; returns the one used before.
NarrowEncoding SetNarrowEncoding(NarrowEncoding encoding);

}  // namespace zyld::platform
