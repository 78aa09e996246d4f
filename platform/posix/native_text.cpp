#include "platform/native_text.h"

#include "platform/text.h"

namespace zyld::platform {

std::string ToNativeNarrow(WStringView text) { return ToUtf8(text); }

WString FromNativeNarrow(std::string_view bytes) { return FromUtf8(bytes); }

}  // namespace zyld::platform
