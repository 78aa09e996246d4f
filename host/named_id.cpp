/*
 * Turns the ID argument of a command into the path of a file, and paths back into text for
 * messages. FindId tries the argument as a path and then as a name in the store, FindFile takes
 * paths alone, and FindStoreId accepts only what lies in the store. The finders share one way to
 * fail: Refused prints the reason, sets the exit code and yields nothing, so a caller just returns
 * that code. On success exitCode is left untouched.
 */
#include "host/named_id.h"

#include <iostream>

#include "host/commands.h"
#include "host/terminal_text.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/running_program.h"
#include "platform/text.h"
#include "store/id_store.h"

namespace zyld::host {
namespace {

// True when the relative path names an entry below the folder it is taken from: no root, and
// no part that is empty, "." or "..".
bool StaysInside(WStringView relative) {
    if (relative.empty() || platform::RootLength(relative) > 0 ||
        platform::IsAbsolutePath(relative)) {
        return false;
    }
    std::size_t start = 0;
    // Runs one step past the last character so that the final part is tested too. "work/me" yields
    // "work" and "me"; "work//me" and "work/" each yield an empty part and are turned down.
    for (std::size_t i = 0; i <= relative.size(); ++i) {
        if (i < relative.size() && !platform::IsPathSeparator(relative[i])) continue;
        const WStringView part = relative.substr(start, i - start);
        if (part.empty() || part == u"." || part == u"..") return false;
        start = i + 1;
    }
    return true;
}

// Says nothing on failure, so that lookups can go on without a store; UserStore is the variant
// that reports it.
std::optional<WString> StoreFolder() {
    WString folder;
    if (PrepareStoreFolder(folder) == 0) return std::nullopt;
    return folder;
}

// The part of the path below the store folder; nothing for a path outside it.
std::optional<WString> InsideStore(const WString& storeFolder, const WString& path) {
    WString prefix = storeFolder;
    // The separator keeps a sibling folder from matching: with the store at /a/ids, the path
    // /a/ids2/x does not begin with "/a/ids/". The store folder itself does not match either.
    platform::AppendSeparator(prefix);
    if (path.rfind(prefix, 0) != 0) return std::nullopt;
    WString relative = path.substr(prefix.size());
    if (!StaysInside(relative)) return std::nullopt;
    return relative;
}

bool StandsAt(const WString& path) { return platform::IsFile(path) || platform::IsFolder(path); }

// Why what stands at the path is no file a digital ID can be read from; nothing when it is.
std::optional<std::string> NoIdFile(const WString& path) {
    if (platform::IsFolder(path)) return Shown(path) + " is a folder, not a digital ID file";
    if (!platform::RegularFileSize(path)) return Shown(path) + " is no regular file";
    return std::nullopt;
}

std::optional<WString> Refused(const std::string& why, int& exitCode, int code) {
    std::cerr << "zyldsign: " << why << ".\n";
    exitCode = code;
    return std::nullopt;
}

// The store's ID of that name, relative to the store folder; nothing when it has none.
std::optional<WString> StoreEntry(const WString& storeFolder, const WString& name) {
    // Tested before joining, so a name such as "../x" cannot lead out of the store folder.
    if (!StaysInside(name)) return std::nullopt;
    WString path = storeFolder;
    platform::AppendSeparator(path);
    path += name;
    if (!IsDigitalIdFile(path) || !platform::RegularFileSize(path)) return std::nullopt;
    // The whole path, store folder included, ready to be opened.
    return path;
}

}  // namespace

std::optional<WString> UserStore() {
    if (auto folder = StoreFolder()) return folder;
    std::cerr << "zyldsign: the user's application-data folder cannot be found ("
              << platform::kAppDataFolderHint << ").\n";
    return std::nullopt;
}

std::optional<WString> FindId(const std::string& argument, int& exitCode) {
    const WString given = platform::FromArgument(argument);
    // Whatever stands at the path wins over a store ID of the same name, even a folder, which
    // FindFile then refuses with kExitRefused.
    if (!StandsAt(platform::AbsolutePath(given))) {
        if (const auto store = StoreFolder()) {
            if (auto entry = StoreEntry(*store, given)) return entry;
        }
        return Refused("no file " + TypedFileName(given) +
                           " (and your store holds no digital ID of that name)",
                       exitCode, kExitMissing);
    }
    return FindFile(argument, exitCode);
}

std::optional<WString> FindFile(const std::string& argument, int& exitCode) {
    const WString given = platform::FromArgument(argument);
    const WString path = platform::AbsolutePath(given);
    if (!StandsAt(path)) return Refused("no file " + TypedFileName(given), exitCode, kExitMissing);
    if (const auto why = NoIdFile(path)) return Refused(*why, exitCode, kExitRefused);
    return path;
}

std::optional<WString> FindStoreId(const WString& storeFolder, const std::string& argument,
                                   int& exitCode) {
    const WString given = platform::FromArgument(argument);
    const WString path = platform::AbsolutePath(given);
    const std::string shownStore = Shown(storeFolder);
    // An argument that names something outside the store is refused here, even when the store
    // holds an ID of the same name.
    if (StandsAt(path)) {
        if (!InsideStore(storeFolder, path) || !IsDigitalIdFile(path)) {
            return Refused(Shown(path) + " is no digital ID of your store " + shownStore, exitCode,
                           kExitRefused);
        }
        if (const auto why = NoIdFile(path)) return Refused(*why, exitCode, kExitRefused);
        return path;
    }
    WString name = given;
    // Nothing stands at the path, but it may still point into the store. With the store at /a/ids,
    // the argument /a/ids/old becomes "old", passes the test below and ends as kExitMissing; an
    // absolute path elsewhere keeps its root and ends as kExitRefused.
    if (const auto relative = InsideStore(storeFolder, path)) name = *relative;
    if (!StaysInside(name)) {
        return Refused(TypedFileName(given) + " is no file of your store " + shownStore, exitCode,
                       kExitRefused);
    }
    if (auto entry = StoreEntry(storeFolder, name)) return entry;
    return Refused("your store holds no digital ID " + TypedFileName(given), exitCode,
                   kExitMissing);
}

std::string ShownId(const WString& path) {
    // With no store folder, or a path outside it, the whole path is shown instead.
    if (const auto store = StoreFolder()) {
        if (const auto relative = InsideStore(*store, path)) return TypedFileName(*relative);
    }
    return Shown(path);
}

std::string Shown(const WString& path) { return TypedFileName(path); }

}  // namespace zyld::host
