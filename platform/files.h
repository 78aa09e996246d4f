#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld::platform {

// Makes one folder level, private to the user. True when the folder is there afterwards.
bool CreateFolder(const WString& path);

// True when something that is not a folder stands at the path.
bool IsFile(const WString& path);

// True when a folder stands at the path.
bool IsFolder(const WString& path);

// Who may read a file the module creates: the user alone (keys, passwords, temporary files),
// or whoever the user's defaults let (certificates meant to be handed out).
enum class FileAccess { OwnerOnly, UserDefault };

// Creates a new empty file named prefix + hexadecimal number + ".tmp" in the folder; sets path
// to it and returns the number (never 0). Nothing on failure.
std::optional<std::uint32_t> CreateUniqueFile(const WString& folder, std::u16string_view prefix,
                                              WString& path,
                                              FileAccess access = FileAccess::OwnerOnly);

std::optional<std::uint64_t> FileSize(const WString& path);

// The whole of a regular file of at most maxBytes, or nothing when the path names no regular
// file, the file is larger, or it cannot be read. It is opened without blocking, so a FIFO or a
// device at the path is refused at once instead of being waited on or read without end.
std::optional<std::string> ReadWholeFile(const WString& path, std::uint64_t maxBytes);

// Replaces the file's content with bytes (creating it private to the user if missing).
bool WriteWholeFile(const WString& path, std::string_view bytes);

// Copies the bytes of a file over the content of another (creating it private to the user if
// missing). True when every byte arrived; the target may hold part of them otherwise.
bool CopyFileContents(const WString& from, const WString& to);

bool RemoveFile(const WString& path);

// Removes a folder that holds nothing; a folder with anything in it stays.
bool RemoveEmptyFolder(const WString& path);

// Moves a file over another in one step: the target is replaced whole or not at all.
bool ReplaceFile(const WString& from, const WString& to);

}  // namespace zyld::platform
