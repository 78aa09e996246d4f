/*
 * Reads a folder and describes its entries with attribute flags and with times in 100-nanosecond
 * ticks since 1601. ListFolder tests each name against the mask before Describe looks at the
 * entry, while ListSubfolders gives names alone. Both look at entries relative to the open
 * folder's descriptor, so renaming the folder meanwhile does not lead them elsewhere. An empty
 * path or a folder that cannot be opened gives an empty list.
 */
#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "platform/posix/native_path.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kEpochOffsetSeconds = 11644473600ULL;
constexpr std::uint64_t kTicksPerSecond = 10000000ULL;
constexpr std::uint64_t kNanosecondsPerTick = 100;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

FileTime ToFileTime(const struct statx_timestamp& time) {
    // A time before 1601 would wrap round to a huge unsigned number, so it becomes 0.
    if (time.tv_sec < -static_cast<std::int64_t>(kEpochOffsetSeconds)) return 0;
    const auto seconds = static_cast<std::uint64_t>(time.tv_sec + kEpochOffsetSeconds);
    // 1970-01-01 with 250 ns gives 11644473600 * 10000000 + 2 = 116444736000000002; the odd 50 ns
    // are dropped.
    return seconds * kTicksPerSecond + time.tv_nsec / kNanosecondsPerTick;
}

bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Matches a name against a mask of "*" (any run) and "?" (one character).
bool MatchesMask(WStringView name, WStringView mask) {
    // This mask takes names without a dot too, which the matching below would refuse.
    if (mask == u"*.*") return true;
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = WStringView::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            // The star first stands for nothing; its place is kept so that it can take in more
            // when a later character does not fit.
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (starMask != WStringView::npos) {
            // Lets the latest star take one more character and tries again after it. With
            // "a.b.txt" and "*.txt" the star grows until it holds "a.b", and then ".txt" fits.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    // Trailing stars may stand for nothing, but other leftovers need a character: "ab" fits "ab*"
    // and not "ab?".
    return m == mask.size();
}

std::uint32_t Attributes(const char* name, const struct statx& target, bool isLink) {
    std::uint32_t attributes = 0;
    if (S_ISDIR(target.stx_mode) && !isLink) attributes |= kAttributeFolder;
    // Only the owner's write bit counts, whoever runs the program.
    if ((target.stx_mode & S_IWUSR) == 0) attributes |= kAttributeReadOnly;
    if (name[0] == '.' && !IsDotName(name)) attributes |= kAttributeHidden;
    if (isLink) attributes |= kAttributeLink;
    // The normal flag stands alone, for an entry that has none of the others.
    return attributes == 0 ? kAttributeNormal : attributes;
}

// Describes one entry; false when it vanished before it could be looked at.
bool Describe(int folderFd, const char* name, FolderEntry& entry) {
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx own {};
    if (::statx(folderFd, name, AT_SYMLINK_NOFOLLOW, kWanted, &own) != 0) return false;
    const bool isLink = S_ISLNK(own.stx_mode);
    struct statx target = own;
    // A link is described by what it points to; when that cannot be reached, the link's own data
    // stays.
    if (isLink && ::statx(folderFd, name, 0, kWanted, &target) != 0) target = own;

    entry.isFolder = S_ISDIR(target.stx_mode) && !isLink;
    entry.attributes = Attributes(name, target, isLink);
    // Where the file system records no creation time, the time of the last status change stands in
    // for it.
    entry.created =
        ToFileTime((target.stx_mask & STATX_BTIME) != 0 ? target.stx_btime : target.stx_ctime);
    entry.lastWrite = ToFileTime(target.stx_mtime);
    entry.size = S_ISDIR(target.stx_mode) ? 0 : target.stx_size;
    return true;
}

}  // namespace

std::vector<FolderEntry> ListFolder(const WString& folder, WStringView mask) {
    std::vector<FolderEntry> entries;
    if (folder.empty()) return entries;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(posix::NativePath(folder).c_str()));
    if (!dir) return entries;
    const int folderFd = ::dirfd(dir.get());
    while (const dirent* item = ::readdir(dir.get())) {
        FolderEntry entry;
        // No dot names are skipped here, so "." and ".." are listed too when the mask takes them.
        entry.name = FromNarrow(item->d_name);
        if (!MatchesMask(entry.name, mask)) continue;
        // The raw name is passed, not the converted one, so the lookup uses exactly the bytes the
        // folder holds.
        if (!Describe(folderFd, item->d_name, entry)) continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<WString> ListSubfolders(const WString& folder) {
    std::vector<WString> names;
    if (folder.empty()) return names;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(posix::NativePath(folder).c_str()));
    if (!dir) return names;
    const int folderFd = ::dirfd(dir.get());
    while (const dirent* item = ::readdir(dir.get())) {
        if (IsDotName(item->d_name)) continue;
        // The entry's type, where the file system gives it with the name, spares a look at the
        // entry itself; a link is never a folder.
        bool isFolder = item->d_type == DT_DIR;
        if (item->d_type == DT_UNKNOWN) {
            struct statx own {};
            isFolder =
                ::statx(folderFd, item->d_name, AT_SYMLINK_NOFOLLOW, STATX_TYPE, &own) == 0 &&
                S_ISDIR(own.stx_mode);
        }
        if (isFolder) names.push_back(FromNarrow(item->d_name));
    }
    return names;
}

}  // namespace zyld::platform
