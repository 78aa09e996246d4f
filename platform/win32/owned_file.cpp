#include "platform/owned_file.h"

#include "platform/owned_names.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/security.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

using win32::Handle;
using win32::Wide;

constexpr int kUniqueNameAttempts = 64;

// The mark of a file in use is an open handle that does not share deletion: no one can delete
// or rename the file while it is open, and the system closes it however its process ends. It
// shares reading and writing, so that the tool can write the file and the module read it.
constexpr DWORD kMarkAccess = GENERIC_READ;
constexpr DWORD kMarkSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

Handle CreateMarked(const WString& path, FileAccess access) {
    return win32::CreateNewFile(path, kMarkAccess, kMarkSharing, access);
}

HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

std::optional<OwnedFile> OwnedFile::Create(const WString& folder, WStringView prefix,
                                           FileAccess access) {
    WString base = folder;
    AppendSeparator(base);
    const std::string narrowPrefix = ToUtf8(prefix);
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const WString candidate = base + FromUtf8(RandomOwnedName(narrowPrefix));
        Handle file = CreateMarked(candidate, access);
        if (file.valid()) {
            return OwnedFile(candidate, reinterpret_cast<std::intptr_t>(file.release()));
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<OwnedFile> OwnedFile::CreateAt(const WString& path, FileAccess access) {
    Handle file = CreateMarked(path, access);
    if (!file.valid()) return std::nullopt;
    return OwnedFile(path, reinterpret_cast<std::intptr_t>(file.release()));
}

void OwnedFile::Release() {
    if (m_handle != -1) ::CloseHandle(AsHandle(m_handle));
    m_handle = -1;
}

// Through a second handle: the mark itself only reads. While the mark lives, nothing else can
// stand under the name: it cannot be deleted or renamed away.
bool OwnedFile::Write(std::string_view bytes) {
    if (m_handle == -1) return false;
    Handle writer(::CreateFileW(Wide(m_path), GENERIC_WRITE, kMarkSharing, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    return writer.valid() && win32::RewriteAndFlush(writer.get(), bytes) && writer.close();
}

// The mark goes first: it is what keeps the file from being deleted.
void OwnedFile::Remove() {
    Release();
    if (!m_path.empty()) ::DeleteFileW(Wide(m_path));
    m_path.clear();
}

// A file whose owner lives cannot be deleted: its mark does not share deletion. So whatever
// can be deleted was left by a call that ended without cleaning up.
void RemoveAbandonedFiles(const WString& folder, WStringView prefix) {
    WString pattern = folder;
    AppendSeparator(pattern);
    const WString base = pattern;
    pattern += prefix;
    pattern += u"*.tmp";
    WIN32_FIND_DATAW found{};
    const HANDLE find = ::FindFirstFileW(Wide(pattern), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    const std::string narrowPrefix = ToUtf8(prefix);
    do {
        const WString name = win32::FromWide(found.cFileName);
        const bool plainFile = (found.dwFileAttributes &
                                (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        if (!plainFile || !IsOwnedName(ToUtf8(name), narrowPrefix)) continue;
        const auto access = win32::AccessOfOthers(
            std::wstring(reinterpret_cast<const wchar_t*>((base + name).c_str())));
        if (access && !access->ownedByOthers) ::DeleteFileW(Wide(base + name));
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

}  // namespace zyld::platform
