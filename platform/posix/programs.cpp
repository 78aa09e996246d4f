/*
 * Finds a program by name on the search path, and separately gives a reason why a program should
 * be distrusted, or nullopt when its checks find none. The search looks only at what can be run;
 * it does not judge owners or permissions, so a caller who wants both passes the found path on.
 * The distrust check walks the folders of the path as written, then those of the resolved path,
 * and last looks at the file itself. The first objection ends it and names the place.
 */
#include "platform/programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/environment.h"
#include "platform/posix/native_path.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

using Reason = ProgramDistrust::Reason;

bool OwnedByUserOrAdministrator(const struct stat& info) {
    return info.st_uid == 0 || info.st_uid == ::geteuid();
}

// A folder that others may write lets them replace what it holds; a sticky folder of the user or
// the administrator does not let them replace what belongs to someone else.
bool OthersMayReplaceEntries(const struct stat& folder) {
    // Mode 0755 stops here, 0775 goes on and counts as replaceable, and 1777 is let through by the
    // sticky bit below.
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return false;
    return (folder.st_mode & S_ISVTX) == 0;
}

std::optional<ProgramDistrust> Distrust(Reason reason, const std::string& where) {
    return ProgramDistrust{reason, FromNarrow(where)};
}

// Checks the folders that lead to path, as written: "/", "/a" and "/a/b" for "/a/b/c". A folder
// that is a link is judged where it leads, by the check of the resolved path.
std::optional<ProgramDistrust> DistrustOfFolders(const std::string& path) {
    const std::size_t last = path.rfind('/');
    // Ends on the slash before the file name. For "/a/b/c" end takes 0, 2 and 4; for "/c" it is 0
    // only, so just the root is checked.
    for (std::size_t end = 0;; end = path.find('/', end + 1)) {
        const std::string folder = end == 0 ? "/" : path.substr(0, end);
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0) return Distrust(Reason::Missing, folder);
        if (S_ISDIR(info.st_mode)) {
            if (!OwnedByUserOrAdministrator(info)) return Distrust(Reason::OwnedByOthers, folder);
            if (OthersMayReplaceEntries(info)) return Distrust(Reason::WritableByOthers, folder);
        }
        if (end == last) return std::nullopt;
    }
}

std::optional<ProgramDistrust> DistrustOfFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(path.c_str(), X_OK) != 0) {
        return Distrust(Reason::Missing, path);
    }
    if (!OwnedByUserOrAdministrator(info)) return Distrust(Reason::OwnedByOthers, path);
    // The sticky bit is no excuse here, since it limits replacing entries of a folder, not writing
    // to a file.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Distrust(Reason::WritableByOthers, path);
    return std::nullopt;
}

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

std::optional<WString> FindOnSearchPath(WStringView name) {
    const std::string searchPath = GetEnvironmentVariable("PATH").value_or("/usr/bin:/bin");
    const std::string program = ToNarrow(name);
    std::size_t start = 0;
    // Uses <= so that the last entry is handled and then start passes the size: "/usr/bin:/bin"
    // has 13 characters, giving 0 to 8, 9 to 13, then start 14 ends the loop.
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::string folder = searchPath.substr(start, end - start);
        // Empty and relative entries are skipped, because they would depend on the current folder.
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + program;
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return FromNarrow(candidate);
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<ProgramDistrust> DistrustOfProgram(const WString& program) {
    const std::string path = posix::NativePath(program);
    if (path.empty() || path.front() != '/') return Distrust(Reason::Missing, path);
    // Whoever can change a folder on the written path can point a link elsewhere, so this route is
    // checked even when the resolved one differs.
    if (auto asWritten = DistrustOfFolders(path)) return asWritten;
    // With a null buffer realpath allocates the result by malloc, hence the deleter that calls
    // free.
    const std::unique_ptr<char, FreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    if (!resolved) return Distrust(Reason::Missing, path);
    if (path != resolved.get()) {
        if (auto whereItLeads = DistrustOfFolders(resolved.get())) return whereItLeads;
    }
    return DistrustOfFile(resolved.get());
}

}  // namespace zyld::platform
