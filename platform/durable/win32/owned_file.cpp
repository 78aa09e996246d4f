#include "platform/durable/owned_file.h"

#include "platform/durable/file_change.h"
#include "platform/durable/folder_lock.h"
#include "platform/durable/owned_names.h"
#include "platform/durable/win32/file_calls.h"
#include "platform/durable/win32/file_writes.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/security.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

using durable::Calls;
using win32::Handle;
using win32::Wide;

constexpr int kUniqueNameAttempts = 64;
constexpr ULONGLONG kLongestWaitForAChangeMs = 10000;
constexpr DWORD kPauseBetweenTriesMs = 5;
// The folder's lock: a file of an owned name that one handle at a time may open, deleted when
// the last closes.
constexpr char16_t kFolderLockName[] = u"ZYQ0.tmp";

// The lock of a file in use is an open handle that does not share deletion: no one can delete
// or rename the file while it is open, and the system closes it however its process ends. It
// shares reading and writing, so that the tool can write the file and the module read it.
constexpr DWORD kLockAccess = GENERIC_READ;
constexpr DWORD kLockSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

Handle CreateLocked(const WString& path, FileAccess access) {
    return win32::CreateNewFile(path, kLockAccess, kLockSharing, access);
}

HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// The content of an abandoned file that may hold a record of a change.
std::string ReadHead(HANDLE file, std::size_t most) {
    std::string content;
    std::string chunk(win32::kChunkBytes, '\0');
    while (content.size() <= most) {
        DWORD got = 0;
        if (!::ReadFile(file, chunk.data(), win32::kChunkBytes, &got, nullptr) || got == 0) break;
        content.append(chunk.data(), got);
    }
    return content;
}

}  // namespace

std::optional<OwnedFile> OwnedFile::Create(const WString& folder, FileAccess access) {
    WString base = folder;
    AppendSeparator(base);
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const WString candidate = base + FromUtf8(RandomOwnedName());
        Handle file = CreateLocked(candidate, access);
        if (file.valid()) {
            return OwnedFile(candidate, reinterpret_cast<std::intptr_t>(file.release()));
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<OwnedFile> OwnedFile::CreateAt(const WString& path, FileAccess access) {
    Handle file = CreateLocked(path, access);
    if (!file.valid()) return std::nullopt;
    return OwnedFile(path, reinterpret_cast<std::intptr_t>(file.release()));
}

void OwnedFile::Unlock() {
    if (m_handle != -1) ::CloseHandle(AsHandle(m_handle));
    m_handle = -1;
}

// Through a second handle: the lock itself only reads. While the lock lives, nothing else can
// stand under the name: it cannot be deleted or renamed away.
bool OwnedFile::Write(std::string_view bytes) {
    if (m_handle == -1) return false;
    Handle writer(Calls().open(Wide(m_path), GENERIC_WRITE, kLockSharing, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    return writer.valid() && win32::RewriteAndFlush(writer.get(), bytes) && writer.close();
}

// The lock goes first: it is what keeps the file from being deleted.
void OwnedFile::Remove() {
    Unlock();
    if (!m_path.empty()) Calls().remove(Wide(m_path));
    m_path.clear();
}

std::optional<FolderLock> FolderLock::Take(const WString& folder) {
    WString path = folder;
    AppendSeparator(path);
    path += kFolderLockName;
    const ULONGLONG giveUp = ::GetTickCount64() + kLongestWaitForAChangeMs;
    for (;;) {
        Handle lock(Calls().open(Wide(path), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                 nullptr));
        if (lock.valid()) return FolderLock(reinterpret_cast<std::intptr_t>(lock.release()));
        if (::GetLastError() != ERROR_SHARING_VIOLATION || ::GetTickCount64() > giveUp) {
            return std::nullopt;
        }
        ::Sleep(kPauseBetweenTriesMs);
    }
}

FolderLock::~FolderLock() {
    if (m_handle != -1) ::CloseHandle(AsHandle(m_handle));
}

// A file whose owner lives cannot be opened for deletion: its lock does not share it. So
// whatever opens so was left by a call that ended without cleaning up.
void SweepAbandonedFiles(const WString& folder) {
    WString base = folder;
    AppendSeparator(base);
    const WString pattern = base + FromUtf8(kOwnedPrefix) + u"*.tmp";
    WIN32_FIND_DATAW found{};
    const HANDLE find = ::FindFirstFileW(Wide(pattern), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const WString name = win32::FromWide(found.cFileName);
        const bool plainFile = (found.dwFileAttributes &
                                (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        if (!plainFile || !IsOwnedName(WStringView(name))) continue;
        const WString path = base + name;
        const auto access =
            win32::AccessOfOthers(std::wstring(reinterpret_cast<const wchar_t*>(path.c_str())));
        if (!access || access->ownedByOthers) continue;
        const Handle file(Calls().open(Wide(path), GENERIC_READ | DELETE, kLockSharing, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file.valid()) continue;
        if (RollBackAbandonedChange(folder, ReadHead(file.get(), kMostChangeRecordBytes))) {
            win32::SetDeleteOnClose(file.get(), true);
        }
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

}  // namespace zyld::platform
