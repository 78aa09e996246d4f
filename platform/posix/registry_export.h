#pragma once

#include <optional>
#include <string_view>

#include "platform/registry.h"

namespace zyld::platform::posix {

// Finds a value in the text of a registry export ("Windows Registry Editor Version 5.00" or
// "REGEDIT4"). The key path is written as in the export, root included
// ("HKEY_LOCAL_MACHINE\Software\..."); keys and value names compare without regard to case.
// When a value stands more than once, the last one counts, as when the file is imported.
std::optional<RegistryValue> FindExportedValue(WStringView exportText, WStringView keyPath,
                                               WStringView valueName);

// The text of an export file: UTF-16LE after its byte-order mark, else UTF-8.
WString DecodeExportFile(std::string_view bytes);

}  // namespace zyld::platform::posix
