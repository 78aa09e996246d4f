#include "platform/files.h"

#include <algorithm>

#include "platform/durable/owned_names.h"
#include "platform/durable/win32/file_writes.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/handle.h"
#include "platform/win32/security.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

using win32::Handle;
using win32::Wide;

constexpr int kProbeAttempts = 8;

std::optional<FileIdentity> IdentityOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandle(file, &info) ||
        !::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
        return std::nullopt;
    }
    const auto join = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    return FileIdentity{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
                        join(info.nFileSizeHigh, info.nFileSizeLow),
                        static_cast<std::int64_t>(join(info.ftLastWriteTime.dwHighDateTime,
                                                       info.ftLastWriteTime.dwLowDateTime)),
                        basic.ChangeTime.QuadPart};
}

std::optional<DWORD> Attributes(const WString& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
}

}  // namespace

bool CreateFolder(const WString& path) {
    if (::CreateDirectoryW(Wide(path), nullptr)) return true;
    return ::GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(path);
}

bool IsFile(const WString& path) {
    const auto attributes = Attributes(path);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const WString& path) {
    const auto attributes = Attributes(path);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opening with the rights asked for is the access check itself: the file's DACL, its read-only
// attribute and a read-only volume all refuse.
bool IsWritableFile(const WString& path) {
    return win32::OpenRegularFile(path, GENERIC_WRITE).valid();
}

// A file made in the folder and deleted again as its handle closes (by the system, however the
// process ends): the one test that every refusal answers, a read-only volume and a share as
// much as the folder's DACL, where asking for the right to add files is not checked by every
// file system.
bool IsWritableFolder(const WString& path) {
    if (!IsFolder(path)) return false;
    WString base = path;
    AppendSeparator(base);
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        const WString probe = base + FromUtf8(RandomOwnedName());
        const Handle file(::CreateFileW(Wide(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                        nullptr));
        if (file.valid()) return true;
        if (::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

std::optional<std::uint64_t> RegularFileSize(const WString& path) {
    const Handle file = win32::OpenRegularFile(path, FILE_READ_ATTRIBUTES);
    if (!file.valid()) return std::nullopt;
    return win32::SizeOf(file.get());
}

// A device or a pipe at the path opens without waiting but is no disk file, and is refused
// before anything is read from it.
std::optional<std::string> ReadWholeFile(const WString& path, std::uint64_t maxBytes) {
    auto content = ReadFileWithIdentity(path, maxBytes);
    if (!content) return std::nullopt;
    return std::move(content->bytes);
}

std::optional<FileContent> ReadFileWithIdentity(const WString& path, std::uint64_t maxBytes) {
    const Handle file = win32::OpenRegularFile(path, GENERIC_READ);
    const auto identity = file.valid() ? IdentityOfHandle(file.get()) : std::nullopt;
    if (!identity || identity->size > maxBytes) return std::nullopt;
    FileContent content{{}, *identity};
    content.bytes.reserve(static_cast<std::size_t>(identity->size));
    // A chunk the size of the file and more, which tells a file that grew: a listing reads many
    // small files.
    const auto chunkBytes = static_cast<DWORD>(std::min<std::uint64_t>(
        win32::kChunkBytes, std::max<std::uint64_t>(identity->size + 1, 4096)));
    std::string chunk(chunkBytes, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), chunk.data(), chunkBytes, &got, nullptr)) {
            return std::nullopt;
        }
        if (got == 0) return content;
        // A file that grows while it is read is held to the same limit.
        if (content.bytes.size() + got > maxBytes) return std::nullopt;
        content.bytes.append(chunk.data(), got);
    }
}

std::optional<FileIdentity> IdentityOf(const WString& path) {
    const Handle file = win32::OpenRegularFile(path, FILE_READ_ATTRIBUTES);
    return file.valid() ? IdentityOfHandle(file.get()) : std::nullopt;
}

// Shared with the lock that a file of the module's own holds (an owned file's read handle).
bool WriteWholeFile(const WString& path, std::string_view bytes) {
    win32::OwnerOnlyAttributes ownerOnly;
    Handle file(::CreateFileW(Wide(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              ownerOnly.get(), OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return file.valid() && win32::RewriteAndFlush(file.get(), bytes) && file.close();
}

bool IsSameFile(const WString& a, const WString& b) {
    const auto identity = [](const WString& path) -> std::optional<std::pair<DWORD, ULONGLONG>> {
        const Handle file(::CreateFileW(Wide(path), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
        return std::pair{info.dwVolumeSerialNumber,
                         (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    };
    const auto first = identity(a);
    return first && first == identity(b);
}

bool RemoveFile(const WString& path) { return ::DeleteFileW(Wide(path)) != 0; }

bool RemoveEmptyFolder(const WString& path) { return ::RemoveDirectoryW(Wide(path)) != 0; }

}  // namespace zyld::platform
