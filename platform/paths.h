#pragma once

#include <cstddef>

#include "platform/wide_string.h"

namespace zyld::platform {

inline constexpr WChar kPathSeparator = u'/';

// What a program may write to when its output is not wanted.
inline constexpr WStringView kNullDevice = u"/dev/null";

// File name of the certificate tool's program.
inline constexpr WStringView kToolProgramName = u"openssl";

// Longest path, in characters, that the platform's file functions take.
inline constexpr std::size_t kMaxPath = 4096;

bool EndsWithSeparator(WStringView path);

// Appends the separator unless the path already ends with one.
void AppendSeparator(WString& path);

// The folder part of a path, without its trailing separator; "." for a bare file name.
WString FolderOf(WStringView path);

// The last part of a path: the file name with its extension.
WString FileNameOf(WStringView path);

// True for a path that names the same file from whatever folder it is used.
bool IsAbsolutePath(WStringView path);

// The path itself when absolute, else the path taken from the current folder.
WString AbsolutePath(const WString& path);

}  // namespace zyld::platform
