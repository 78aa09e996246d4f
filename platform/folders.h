#pragma once

#include <optional>
#include <vector>

#include "platform/wide_string.h"

namespace zyld::platform {

// The user's application-data folder, created if missing; nothing when the user has no
// usable home. No trailing separator.
std::optional<WString> AppDataFolder();

// What a person may check when AppDataFolder finds none.
extern const char* const kAppDataFolderHint;

// Where the user's temporary files may go, and what was refused on the way.
struct TempFolderChoice {
    // A real folder that only the user can enter; nothing when no such folder exists or can be
    // made. No trailing separator.
    std::optional<WString> folder;
    // The folders looked at and refused, because they are no real folder, belong to someone else
    // or others may enter them.
    std::vector<WString> refused;
};

// The user's temporary folder: the session's private runtime folder where there is a usable
// one, else a private folder of the user's under the system's temporary folder.
TempFolderChoice ChooseUserTempFolder();

// What ChooseUserTempFolder asks of a folder, said for a person.
extern const char* const kPrivateFolderRule;

// The module's folder in the user's cache (files it can make again at any time), made private
// to the user when missing; nothing when there is no such place or the folder standing there is
// not the user's alone.
std::optional<WString> UserCacheFolder();

// The user's home folder, where a file dialog for the user's own files opens; nothing when the
// user has none.
std::optional<WString> HomeFolder();

// The folder the user's desktop keeps documents in, else the home folder.
std::optional<WString> DocumentsFolder();

}  // namespace zyld::platform
