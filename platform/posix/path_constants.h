#pragma once

#include <cstddef>

#include "platform/wide_string.h"

namespace zyld::platform {

inline constexpr WChar kPathSeparator = u'/';

// What a program may write to when its output is not wanted.
inline constexpr WStringView kNullDevice = u"/dev/null";

// How the file of a module loaded at run time ends.
inline constexpr WStringView kModuleSuffix = u".so";

// File name of the certificate tool's program.
inline constexpr WStringView kToolProgramName = u"openssl";

// Longest path, in characters, that the platform's file functions take.
inline constexpr std::size_t kMaxPath = 4096;

constexpr bool IsPathSeparator(WChar c) { return c == kPathSeparator; }

// Length of the path's root ("/"), which a folder path keeps whole.
constexpr std::size_t RootLength(WStringView path) {
    return !path.empty() && path.front() == kPathSeparator ? 1 : 0;
}

}  // namespace zyld::platform
