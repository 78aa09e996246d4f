#pragma once

#include <cstddef>

#include "platform/registry.h"

namespace zyld {

// The key of the host's installation under HKEY_LOCAL_MACHINE.
WString InstallKeyPath();

// The host's installation folder, ending in a separator: "ProgramPath32", else "ProgramPath" of
// the host's key. False when neither gives a folder. count limits the text, terminator included.
bool GetInstallFolder(WString& folder, std::size_t count);

// One of the two values of GetInstallFolder, with a separator at its end.
bool ReadInstallValue(WString& folder, std::size_t count, WStringView valueName);

// A string value (plain or expandable, taken literally) of at most count - 1 characters.
bool ReadRegistryString(platform::RegistryRoot root, WStringView keyPath, WStringView valueName,
                        WString& text, std::size_t count);

}  // namespace zyld
