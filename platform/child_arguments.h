#pragma once

#include <optional>

#include "platform/wide_string.h"

namespace zyld::platform {

// Whether an argument reaches, as it stands, a child that reads its arguments from the narrow
// command line of its run-time and opens the files they name: on Windows through the ANSI code
// page, on POSIX through the narrow encoding of file names.
bool ReachesNarrowChild(WStringView argument);

// Whether a child that takes its arguments as UTF-8 from the wide command line gets this one
// whole: every character but an unpaired surrogate.
bool ReachesUtf8Child(WStringView argument);

// The short (8.3) form of an existing path, where the file system keeps one that differs from
// the path; nothing elsewhere (POSIX has none).
std::optional<WString> ShortPathOf(const WString& path);

// Whether ShortPathOf gives short names; tests turn them off to see a volume that keeps none
// (NTFS can be set so). Returns the setting before.
bool SetShortPathsKept(bool kept);

}  // namespace zyld::platform
