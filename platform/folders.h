#pragma once

#include <optional>

#include "platform/wide_string.h"

namespace zyld::platform {

// The user's application-data folder, created if missing; nothing when the user has no
// usable home. No trailing separator.
std::optional<WString> AppDataFolder();

// The user's temporary folder: a real folder that only the user can enter. Nothing when no such
// folder exists or can be made. No trailing separator.
std::optional<WString> UserTempFolder();

// The user's home folder, where a file dialog for the user's own files opens; nothing when the
// user has none.
std::optional<WString> HomeFolder();

// The folder the user's desktop keeps documents in, else the home folder.
std::optional<WString> DocumentsFolder();

}  // namespace zyld::platform
