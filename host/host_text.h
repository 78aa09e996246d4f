#pragma once

#include <string>

#include "platform/wide_string.h"
#include "zyldsign/exports.h"

namespace zyld::host {

// Text as a host hands it to the module: UTF-16 in ZYLD_WCHAR, wchar_t on Windows and char16_t
// elsewhere.
static_assert(sizeof(ZYLD_WCHAR) == sizeof(WChar));
using HostString = std::basic_string<ZYLD_WCHAR>;
using HostStringView = std::basic_string_view<ZYLD_WCHAR>;

inline HostString ToHost(WStringView text) { return HostString(text.begin(), text.end()); }

inline WString FromHost(HostStringView text) { return WString(text.begin(), text.end()); }

}  // namespace zyld::host
