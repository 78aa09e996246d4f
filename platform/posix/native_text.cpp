/*
 * Converts between wide text and narrow bytes through the UTF-8 helpers.
 */
#include "platform/native_text.h"

namespace zyld::platform {

std::string ToNativeNarrow(WStringView text) { return ToUtf8KeepingBytes(text); }

WString FromNativeNarrow(std::string_view bytes) { return FromUtf8KeepingBytes(bytes); }

}  // namespace zyld::platform
