#pragma once

#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld::platform::win32 {

// Text in a narrow code page and back, as the system converts it: a character the code page
// lacks becomes its default character, never a look-alike that could mean something else to a
// program (a fullwidth quote a real one). UTF-8 and GB18030 take no such flags (the system
// refuses every conversion that asks for them) and hold every character but an unpaired
// surrogate, which becomes U+FFFD.
std::string ToCodePage(unsigned codePage, WStringView text);
WString FromCodePage(unsigned codePage, std::string_view bytes);

// Whether an argument reaches whole a program whose run-time hands it over in this code page,
// and that opens a file it names as OpenSSL's programs do: a name that is valid UTF-8 is tried
// as UTF-8 first, so narrow bytes that read as UTF-8 name another file.
bool ReachesNarrowProgram(unsigned codePage, WStringView argument);

}  // namespace zyld::platform::win32
