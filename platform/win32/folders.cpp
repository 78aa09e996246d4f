#include "platform/folders.h"

#include <string>

#include "platform/paths.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

WString WithoutTrailingSeparators(WString path) {
    while (path.size() > RootLength(path) && EndsWithSeparator(path)) path.pop_back();
    return path;
}

// A real folder: not a junction or a link that could point anywhere.
bool IsRealFolder(const WString& path) {
    const DWORD attributes = ::GetFileAttributesW(win32::Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace

std::optional<WString> AppDataFolder() {
    PWSTR path = nullptr;
    const HRESULT result =
        ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path);
    if (FAILED(result) || path == nullptr) {
        ::CoTaskMemFree(path);
        return std::nullopt;
    }
    const WString folder = WithoutTrailingSeparators(win32::FromWide(path));
    ::CoTaskMemFree(path);
    if (folder.empty()) return std::nullopt;
    return folder;
}

// The user's own temporary folder, as TMP, TEMP or the profile name it.
std::optional<WString> UserTempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    const WString folder = WithoutTrailingSeparators(win32::FromWide(buffer, length));
    if (!IsRealFolder(folder)) return std::nullopt;
    return folder;
}

}  // namespace zyld::platform
