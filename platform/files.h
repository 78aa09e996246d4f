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

// True when a regular file stands at the path and the user may write it.
bool IsWritableFile(const WString& path);

// True when a folder stands at the path and the user may make files in it.
bool IsWritableFolder(const WString& path);

// Who may read a file the module creates: the user alone (keys, passwords, temporary files),
// or whoever the user's defaults let (certificates meant to be handed out).
enum class FileAccess { OwnerOnly, UserDefault };

// The size of the regular file at the path; nothing for anything else. Like ReadWholeFile it
// never waits on what stands there.
std::optional<std::uint64_t> RegularFileSize(const WString& path);

// The whole of a regular file of at most maxBytes, or nothing when the path names no regular
// file, the file is larger, or it cannot be read. It is opened without blocking, so a FIFO or a
// device at the path is refused at once instead of being waited on or read without end.
std::optional<std::string> ReadWholeFile(const WString& path, std::uint64_t maxBytes);

// What tells a file from another and one version of it from the next: where it lives (the
// device or volume and the file's number there), its size, and when its content and its status
// last changed, in the finest unit the system keeps. A file written again, or another file put
// in its place, has another identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A regular file's bytes together with the identity of the file they were read from.
struct FileContent {
    std::string bytes;
    FileIdentity identity;
};

// As ReadWholeFile, with the identity of the file that was read.
std::optional<FileContent> ReadFileWithIdentity(const WString& path, std::uint64_t maxBytes);

// The identity of the regular file at the path; nothing for anything else.
std::optional<FileIdentity> IdentityOf(const WString& path);

// Replaces the content of a file of the module's own (creating it private to the user if
// missing); a link at the path is not followed.
bool WriteWholeFile(const WString& path, std::string_view bytes);

// True when both paths lead to one file (links followed), so that writing the one would write
// over the other.
bool IsSameFile(const WString& a, const WString& b);

bool RemoveFile(const WString& path);

// Removes a folder that holds nothing; a folder with anything in it stays.
bool RemoveEmptyFolder(const WString& path);

}  // namespace zyld::platform
