#pragma once

#include <cstdint>
#include <optional>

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

}  // namespace zyld::platform::win32
