/*
 * Converts text to and from the system's ANSI code page, asking for that page on each call.
 */
#include "platform/native_text.h"

#include "platform/win32/code_page.h"
#include "platform/win32/system.h"

namespace zyld::platform {

std::string ToNativeNarrow(WStringView text) { return win32::ToCodePage(::GetACP(), text); }

WString FromNativeNarrow(std::string_view bytes) { return win32::FromCodePage(::GetACP(), bytes); }

}  // namespace zyld::platform
