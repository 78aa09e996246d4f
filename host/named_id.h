#pragma once

#include <optional>
#include <string>

#include "platform/wide_string.h"

namespace zyld::host {

// The user's store folder, made if missing; nothing, after saying why, when the user has no
// application-data folder.
std::optional<WString> UserStore();

// The digital ID file a command's argument names: the path itself when something stands there,
// else the ID of that name in the user's store (as 'zyldsign list' shows it). Nothing, after
// saying why, when neither is there (exitCode kExitMissing) or what stands there is a folder or
// no regular file (kExitRefused).
std::optional<WString> FindId(const std::string& argument, int& exitCode);

// The file a command's argument names, a path alone: the same answers as FindId without the
// store's names.
std::optional<WString> FindFile(const std::string& argument, int& exitCode);

// The same for a command that works on the store alone: the path must lie in the store folder
// and name a digital ID file there (kExitRefused otherwise).
std::optional<WString> FindStoreId(const WString& storeFolder, const std::string& argument,
                                   int& exitCode);

// The path inside the store as 'zyldsign list' shows it (relative to the store folder), any
// other path whole; both in the form the user can type back.
std::string ShownId(const WString& path);

// A path as the user can type it back.
std::string Shown(const WString& path);

}  // namespace zyld::host
