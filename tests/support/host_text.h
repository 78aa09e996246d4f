#pragma once

#include <string>

#include "zyldsign/exports.h"

namespace zyld::test {

// Text as a host passes it to the exports: wchar_t on Windows, char16_t elsewhere.
using HostString = std::basic_string<ZYLD_WCHAR>;

HostString H(const std::string& utf8);
std::string HostUtf8(const HostString& text);

}  // namespace zyld::test
