#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/files.h"
#include "platform/wide_string.h"
#include "platform/win32/handle.h"

namespace zyld::platform::win32 {

inline constexpr DWORD kChunkBytes = 1 << 16;

// Opens what stands at the path only if it is a regular disk file (no folder, device or pipe),
// sharing it with readers and writers; an invalid handle otherwise.
Handle OpenRegularFile(const WString& path, DWORD access);

std::optional<std::uint64_t> SizeOf(HANDLE file);

// The path of what the path leads to, links followed, in the usual form ("C:\\a", "\\\\srv\\x");
// nothing when nothing stands there.
std::optional<WString> FinalPathOf(const WString& path);

// Writes all bytes from the file's start, cuts what stood beyond them and flushes to disk.
bool RewriteAndFlush(HANDLE file, std::string_view bytes);

// A new file under exactly this name, with the access given: the user's alone, or what the
// folder passes on.
Handle CreateNewFile(const WString& path, DWORD access, DWORD share, FileAccess fileAccess);

}  // namespace zyld::platform::win32
