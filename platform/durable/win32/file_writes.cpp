/*
 * Creates new files and rewrites open ones through the replaceable call table. A rewrite
 * overwrites from the start, sets the new end, then flushes; the in-place form first reserves room
 * for growth.
 */
#include "platform/durable/win32/file_writes.h"

#include <algorithm>

#include "platform/durable/win32/file_calls.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/security.h"
#include "platform/win32/wide.h"

namespace zyld::platform::win32 {
namespace {

using durable::Calls;

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in a DWORD, so longer content goes out in pieces.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kChunkBytes));
        DWORD written = 0;
        // A write that succeeds with zero bytes would otherwise loop forever.
        if (!Calls().write(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool ReserveRoom(HANDLE file, std::uint64_t bytes) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(bytes);
    return Calls().setInformation(file, FileAllocationInfo, &allocation, sizeof allocation) != 0;
}

}  // namespace

bool RewriteInPlaceAndFlush(HANDLE file, std::string_view bytes) {
    const auto size = SizeOf(file);
    if (!size) return false;
    // Growing from 10 bytes to 30 reserves 30 before any old byte is overwritten; shrinking to 4
    // needs no room, and an empty file has no content to lose.
    if (*size > 0 && bytes.size() > *size && !ReserveRoom(file, bytes.size())) return false;
    return RewriteAndFlush(file, bytes);
}

bool RewriteAndFlush(HANDLE file, std::string_view bytes) {
    LARGE_INTEGER start{};
    // The end of file is set at the file pointer, which stands just after the last byte written,
    // so the resize must follow the writes.
    return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, bytes) &&
           Calls().resize(file) && Calls().sync(file);
}

Handle CreateNewFile(const WString& path, DWORD access, DWORD share, FileAccess fileAccess) {
    OwnerOnlyAttributes ownerOnly;
    SECURITY_ATTRIBUTES* security = nullptr;
    if (fileAccess == FileAccess::OwnerOnly) {
        security = ownerOnly.get();
        // Going on with null attributes would create the file with default access instead of the
        // user's alone.
        if (security == nullptr) return Handle();
    }
    return Handle(Calls().open(Wide(path), access, share, security, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool SetDeleteOnClose(HANDLE file, bool deleteOnClose) {
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleteOnClose)};
    return Calls().setInformation(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace zyld::platform::win32
