#pragma once

#include <optional>
#include <string>

#include "platform/wide_string.h"

namespace zyld::platform {

// The version a module file carries, such as "0.1.0": on POSIX in its real name after ".so."
// (libzyldsign.so.0.1.0), on Windows in its version resource. Nothing when it carries none.
std::optional<std::string> ModuleVersion(const WString& file);

}  // namespace zyld::platform
