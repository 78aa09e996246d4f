#pragma once

#include <string_view>

#include "platform/files.h"
#include "platform/wide_string.h"
#include "platform/win32/handle.h"

namespace zyld::platform::win32 {

// Makes the file hold exactly these bytes and flushes them to disk. What the file held is never
// cut before the new bytes are written.
bool RewriteAndFlush(HANDLE file, std::string_view bytes);

// The same for a file that is not the module's own, written in place: the room the new bytes
// need beyond the old content is reserved first, so that a full disk fails the call with the
// old content whole. A file system that cannot reserve room takes no longer content over an
// old one.
bool RewriteInPlaceAndFlush(HANDLE file, std::string_view bytes);

// A new file under exactly this name, with the access given: the user's alone, or what the
// folder passes on.
Handle CreateNewFile(const WString& path, DWORD access, DWORD share, FileAccess fileAccess);

// A deletion the system carries out when the last handle closes, however the process ends; it
// can be taken back until then.
bool SetDeleteOnClose(HANDLE file, bool deleteOnClose);

}  // namespace zyld::platform::win32
