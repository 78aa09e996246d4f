/*
 * Chooses the user's folders for data, cache and temporary files from the XDG variables, with
 * HOME, TMPDIR or /tmp to fall back on, and creates what is absent. A variable that is empty or
 * holds a relative path is treated as unset. The cache and temporary folders must pass
 * IsPrivateFolder; the data folder need only exist or be creatable.
 */
#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::optional<std::string> AbsoluteVariable(const char* name) {
    auto value = GetEnvironmentVariable(name);
    if (!value || !IsAbsolute(*value)) return std::nullopt;
    return value;
}

// Creates every missing level of an absolute path.
bool CreateFolders(const std::string& path) {
    if (IsFolder(FromNarrow(path))) return true;
    // The search starts after the root slash. For "/a/b" the levels are "/a" and then, with no
    // slash left, the whole "/a/b".
    for (std::size_t next = path.find('/', 1);; next = path.find('/', next + 1)) {
        const std::string level = path.substr(0, next);
        // CreateFolder accepts a folder that is already there, so just the missing levels are
        // made.
        if (!level.empty() && !CreateFolder(FromNarrow(level))) return false;
        if (next == std::string::npos) return true;
    }
}

// A folder we may keep secrets in: a real folder, not a link, ours alone.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    // lstat does not follow a link, so a link fails the folder test. The mode must match exactly:
    // 0750 is refused, and so is 0500.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

// A lone "/" is kept, as stripping it would leave an empty path.
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

const char* const kAppDataFolderHint = "is HOME set?";
const char* const kPrivateFolderRule =
    "a real folder of yours that no one else may enter, mode 0700";

std::optional<WString> AppDataFolder() {
    std::string folder;
    if (auto dataHome = AbsoluteVariable("XDG_DATA_HOME")) {
        folder = *dataHome;
    } else if (auto home = AbsoluteVariable("HOME")) {
        folder = StripTrailingSlashes(*home) + "/.local/share";
    } else {
        return std::nullopt;
    }
    folder = StripTrailingSlashes(folder);
    if (!CreateFolders(folder)) return std::nullopt;
    return FromNarrow(folder);
}

std::optional<WString> UserCacheFolder() {
    std::string base;
    if (auto cacheHome = AbsoluteVariable("XDG_CACHE_HOME")) {
        base = StripTrailingSlashes(*cacheHome);
    } else if (auto home = AbsoluteVariable("HOME")) {
        base = StripTrailingSlashes(*home) + "/.cache";
    } else {
        return std::nullopt;
    }
    if (!CreateFolders(base)) return std::nullopt;
    const std::string folder = base + "/zyldsign";
    // EEXIST says neither whose the existing entry is nor that it is a folder, so the check below
    // has to follow in either case.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    if (!IsPrivateFolder(folder)) return std::nullopt;
    return FromNarrow(folder);
}

// Tries the runtime folder first and the one under TMPDIR or /tmp second. If neither will do, the
// folder stays unset and refused lists the paths that were turned down.
TempFolderChoice ChooseUserTempFolder() {
    TempFolderChoice choice;
    const auto consider = [&choice](const std::string& folder) {
        if (IsPrivateFolder(folder)) {
            choice.folder = FromNarrow(folder);
        } else {
            choice.refused.push_back(FromNarrow(folder));
        }
    };
    // A runtime folder inherited from another user's session (as across su) is not ours.
    if (auto runtime = AbsoluteVariable("XDG_RUNTIME_DIR"))
        consider(StripTrailingSlashes(*runtime));
    if (!choice.folder) {
        const std::string base = AbsoluteVariable("TMPDIR").value_or("/tmp");
        // The user id keeps users who share /tmp apart: id 1000 gives "/tmp/zyldsign-1000".
        const std::string folder =
            StripTrailingSlashes(base) + "/zyldsign-" + std::to_string(::geteuid());
        // In a shared folder the name may already be taken by someone else, so an existing one is
        // put to the same test as a new one.
        if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
            consider(folder);
        } else {
            choice.refused.push_back(FromNarrow(folder));
        }
    }
    return choice;
}

}  // namespace zyld::platform
