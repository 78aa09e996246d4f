#pragma once

#include <cstdint>
#include <vector>

#include "platform/wide_string.h"

namespace zyld::platform {

// File attribute bits, valued as the Windows file system reports them so that both platforms
// hand out the same numbers.
inline constexpr std::uint32_t kAttributeReadOnly = 0x0001;
inline constexpr std::uint32_t kAttributeHidden = 0x0002;
inline constexpr std::uint32_t kAttributeFolder = 0x0010;
inline constexpr std::uint32_t kAttributeNormal = 0x0080;
inline constexpr std::uint32_t kAttributeLink = 0x0400;

// A point in time as 100-nanosecond intervals since 1601-01-01 UTC (the Windows file time).
using FileTime = std::uint64_t;

struct FolderEntry {
    WString name;
    bool isFolder = false;
    std::uint32_t attributes = 0;
    FileTime created = 0;
    FileTime lastWrite = 0;
    std::uint64_t size = 0;
};

// The entries of a folder whose names match the mask, in the order the file system hands them
// out, "." and ".." included when it has them. The mask's "*" stands for any run of characters
// and "?" for one; "*.*" matches every name, with or without a dot. An unreadable or missing
// folder gives no entries.
//
// A symbolic link is reported with kAttributeLink and the times and size of what it names, but
// never as a folder, so that a walk down the tree cannot follow a link back up into a loop.
// Where the file system keeps no creation time the last status change stands in for it.
std::vector<FolderEntry> ListFolder(const WString& folder, WStringView mask);

// The names of the folders in a folder, "." and ".." left out, in the order the file system
// hands them out: the folder entries ListFolder gives, found without looking at each file.
std::vector<WString> ListSubfolders(const WString& folder);

}  // namespace zyld::platform
