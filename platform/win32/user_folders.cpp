/*
 * Finds the user's profile and documents folders and returns only paths that exist as folders.
 * Without a usable documents folder the profile folder takes its place.
 */
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/win32/known_folder.h"

namespace zyld::platform {

std::optional<WString> HomeFolder() {
    const auto profile = win32::KnownFolder(FOLDERID_Profile, 0);
    if (!profile || !IsFolder(*profile)) return std::nullopt;
    return profile;
}

std::optional<WString> DocumentsFolder() {
    if (const auto documents = win32::KnownFolder(FOLDERID_Documents, 0);
        documents && IsFolder(*documents)) {
        return documents;
    }
    return HomeFolder();
}

}  // namespace zyld::platform
