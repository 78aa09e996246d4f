#pragma once

#include <cstddef>

#include "platform/wide_string.h"

namespace zyld::platform {

inline constexpr WChar kPathSeparator = u'\\';

// What a program may write to when its output is not wanted.
inline constexpr WStringView kNullDevice = u"NUL";

// How the file of a module loaded at run time ends.
inline constexpr WStringView kModuleSuffix = u".dll";

// File name of the certificate tool's program.
inline constexpr WStringView kToolProgramName = u"openssl.exe";

// Longest path, in characters, that the platform's file functions take (MAX_PATH).
inline constexpr std::size_t kMaxPath = 260;

// Windows takes the slash as a separator too.
constexpr bool IsPathSeparator(WChar c) { return c == u'\\' || c == u'/'; }

// Length of the path's root ("C:\" or "\"), which a folder path keeps whole.
constexpr std::size_t RootLength(WStringView path) {
    if (path.size() >= 3 && path[1] == u':' && IsPathSeparator(path[2])) return 3;
    return !path.empty() && IsPathSeparator(path.front()) ? 1 : 0;
}

}  // namespace zyld::platform
