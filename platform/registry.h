#pragma once

#include <optional>

#include "platform/wide_string.h"

namespace zyld::platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

enum class RegistryType { String, ExpandString, Number, Binary, MultiString };

struct RegistryValue {
    RegistryType type;
    WString text;  // the text of a string type, as stored (not expanded); empty otherwise
};

// The file that stands for the machine's registry where one does: on POSIX ZYLDSIGN_REGISTRY
// when set, else the one the installation put in place. Nothing on Windows, where the
// system's own registry is read.
std::optional<WString> RegistryFile();

// Reads one value of a key; nothing when the key or the value is missing. Key paths use the
// registry's own backslash whatever the platform's path separator.
std::optional<RegistryValue> ReadRegistryValue(RegistryRoot root, WStringView keyPath,
                                               WStringView valueName);

}  // namespace zyld::platform
