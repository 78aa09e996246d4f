#include "platform/files.h"

#include <cstdio>
#include <random>

#include "platform/paths.h"
#include "platform/win32/handle.h"
#include "platform/win32/security.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

using win32::Handle;
using win32::Wide;

constexpr int kUniqueNameAttempts = 64;
constexpr DWORD kChunkBytes = 1 << 16;

std::uint32_t NonZeroRandom() {
    static thread_local std::random_device source;
    std::uint32_t number = 0;
    while (number == 0) number = source();
    return number;
}

WString HexName(std::u16string_view prefix, std::uint32_t number) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%X", number);
    WString name(prefix);
    for (const char* c = hex; *c != '\0'; ++c) name += static_cast<WChar>(*c);
    return name + u".tmp";
}

// Opens a file for writing; a file it creates is the user's alone.
Handle OpenForWriting(const WString& path, DWORD disposition) {
    win32::OwnerOnlyAttributes ownerOnly;
    return Handle(::CreateFileW(Wide(path), GENERIC_WRITE, 0, ownerOnly.get(), disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kChunkBytes));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Truncates at the current position: what stood beyond the bytes written goes.
bool WriteWhole(Handle& file, std::string_view bytes) {
    return file.valid() && WriteAll(file.get(), bytes) && ::SetEndOfFile(file.get()) &&
           file.close();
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

// The name is ours and the file is created in one step (CREATE_NEW), with its access already
// set: GetTempFileNameW cannot give a new file a DACL of its own from the start.
std::optional<std::uint32_t> CreateUniqueFile(const WString& folder, std::u16string_view prefix,
                                              WString& path, FileAccess access) {
    WString base = folder;
    AppendSeparator(base);
    win32::OwnerOnlyAttributes ownerOnly;
    SECURITY_ATTRIBUTES* security = nullptr;
    if (access == FileAccess::OwnerOnly) {
        security = ownerOnly.get();
        if (security == nullptr) return std::nullopt;
    }
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const std::uint32_t number = NonZeroRandom();
        const WString candidate = base + HexName(prefix, number);
        const Handle file(::CreateFileW(Wide(candidate), GENERIC_WRITE, 0, security, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid()) {
            path = candidate;
            return number;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> FileSize(const WString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(Wide(path), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A device or a pipe at the path opens without waiting but is no disk file, and is refused
// before anything is read from it.
std::optional<std::string> ReadWholeFile(const WString& path, std::uint64_t maxBytes) {
    const Handle file(::CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    const std::uint64_t size =
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes) return std::nullopt;
    std::string content;
    content.reserve(static_cast<std::size_t>(size));
    std::string chunk(kChunkBytes, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), chunk.data(), kChunkBytes, &got, nullptr)) return std::nullopt;
        if (got == 0) return content;
        // A file that grows while it is read is held to the same limit.
        if (content.size() + got > maxBytes) return std::nullopt;
        content.append(chunk.data(), got);
    }
}

bool WriteWholeFile(const WString& path, std::string_view bytes) {
    Handle file = OpenForWriting(path, OPEN_ALWAYS);
    return WriteWhole(file, bytes);
}

bool CopyFileContents(const WString& from, const WString& to) {
    const Handle source(::CreateFileW(Wide(from), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.valid()) return false;
    Handle target = OpenForWriting(to, OPEN_ALWAYS);
    if (!target.valid()) return false;
    std::string chunk(kChunkBytes, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(source.get(), chunk.data(), kChunkBytes, &got, nullptr)) return false;
        if (got == 0) return ::SetEndOfFile(target.get()) && target.close();
        if (!WriteAll(target.get(), std::string_view(chunk.data(), got))) return false;
    }
}

bool RemoveFile(const WString& path) { return ::DeleteFileW(Wide(path)) != 0; }

// Write-through: the move is on the disk when the call returns.
bool ReplaceFile(const WString& from, const WString& to) {
    return ::MoveFileExW(Wide(from), Wide(to),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace zyld::platform
