#include "platform/win32/file_handles.h"

#include <algorithm>

#include "platform/win32/security.h"
#include "platform/win32/wide.h"

namespace zyld::platform::win32 {
namespace {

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

}  // namespace

Handle OpenRegularFile(const WString& path, DWORD access) {
    Handle file(::CreateFileW(Wide(path), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file.valid() && (::GetFileType(file.get()) != FILE_TYPE_DISK ||
                         !::GetFileInformationByHandle(file.get(), &info) ||
                         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
        file.reset();
    }
    return file;
}

std::optional<WString> FinalPathOf(const WString& path) {
    const Handle file(::CreateFileW(Wide(path), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    wchar_t final[MAX_PATH * 4];
    const DWORD length = file.valid()
                             ? ::GetFinalPathNameByHandleW(file.get(), final, MAX_PATH * 4,
                                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)
                             : 0;
    if (length == 0 || length >= MAX_PATH * 4) return std::nullopt;
    const WString named = FromWide(final, length);
    if (named.starts_with(u"\\\\?\\UNC\\")) return u"\\" + named.substr(7);
    if (named.starts_with(u"\\\\?\\")) return named.substr(4);
    return named;
}

std::optional<std::uint64_t> SizeOf(HANDLE file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size) || size.QuadPart < 0) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool RewriteAndFlush(HANDLE file, std::string_view bytes) {
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, bytes) &&
           ::SetEndOfFile(file) && ::FlushFileBuffers(file);
}

Handle CreateNewFile(const WString& path, DWORD access, DWORD share, FileAccess fileAccess) {
    OwnerOnlyAttributes ownerOnly;
    SECURITY_ATTRIBUTES* security = nullptr;
    if (fileAccess == FileAccess::OwnerOnly) {
        security = ownerOnly.get();
        if (security == nullptr) return Handle();
    }
    return Handle(::CreateFileW(Wide(path), access, share, security, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace zyld::platform::win32
