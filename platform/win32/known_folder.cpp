/*
 * Asks the shell for a known folder's path and trims trailing separators, but never into the root:
 * "C:\" stays whole.
 */
#include "platform/win32/known_folder.h"

#include "platform/paths.h"
#include "platform/win32/wide.h"

namespace zyld::platform::win32 {

std::optional<WString> KnownFolder(REFKNOWNFOLDERID id, DWORD flags) {
    PWSTR path = nullptr;
    // The shell allocates the path, which must be freed even on failure, so it is copied first.
    const HRESULT result = ::SHGetKnownFolderPath(id, flags, nullptr, &path);
    std::optional<WString> folder;
    if (SUCCEEDED(result) && path != nullptr) folder = FromWide(path);
    ::CoTaskMemFree(path);
    if (!folder) return std::nullopt;
    while (folder->size() > RootLength(*folder) && EndsWithSeparator(*folder)) folder->pop_back();
    if (folder->empty()) return std::nullopt;
    return folder;
}

}  // namespace zyld::platform::win32
