/*
 * Opens files and answers questions about them through their handles, so that the checks apply to
 * the very object opened and not to whatever the path names a moment later.
 */
#include "platform/win32/file_handles.h"

#include "platform/win32/wide.h"

namespace zyld::platform::win32 {

Handle OpenRegularFile(const WString& path, DWORD access) {
    Handle file(::CreateFileW(Wide(path), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // The type is checked first: a pipe or console is refused before it is asked for file
    // information.
    if (file.valid() && (::GetFileType(file.get()) != FILE_TYPE_DISK ||
                         !::GetFileInformationByHandle(file.get(), &info) ||
                         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
        file.reset();
    }
    return file;
}

std::optional<WString> FinalPathOf(const WString& path) {
    // Backup semantics are needed to open a folder; asking for attributes alone, and sharing even
    // deletion, avoids clashes with other users of the file.
    const Handle file(::CreateFileW(Wide(path), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    wchar_t final[MAX_PATH * 4];
    const DWORD length = file.valid()
                             ? ::GetFinalPathNameByHandleW(file.get(), final, MAX_PATH * 4,
                                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)
                             : 0;
    // When the buffer is too small, the result is the size needed.
    if (length == 0 || length >= MAX_PATH * 4) return std::nullopt;
    const WString named = FromWide(final, length);
    // Tested before the shorter prefix, which also matches: \\?\UNC\srv\x keeps \srv\x from index
    // 7 and gains one backslash, giving \\srv\x.
    if (named.starts_with(u"\\\\?\\UNC\\")) return u"\\" + named.substr(7);
    if (named.starts_with(u"\\\\?\\")) return named.substr(4);
    return named;
}

std::optional<std::uint64_t> SizeOf(HANDLE file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size) || size.QuadPart < 0) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace zyld::platform::win32
