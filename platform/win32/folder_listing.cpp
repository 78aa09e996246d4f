/*
 * Lists what a folder holds through the Win32 find functions. ListFolder joins folder and mask
 * into a search pattern and turns each match into a FolderEntry through Describe; ListSubfolders
 * filters that list down to folder names. A search that cannot start gives the same empty list as
 * one without matches.
 */
#include "platform/folder_listing.h"

#include "platform/paths.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

FileTime ToFileTime(const FILETIME& time) {
    return (static_cast<FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

struct FindCloser {
    HANDLE find;
    ~FindCloser() { ::FindClose(find); }
};

FolderEntry Describe(const WIN32_FIND_DATAW& found) {
    FolderEntry entry;
    entry.name = win32::FromWide(found.cFileName);
    entry.attributes = found.dwFileAttributes;
    // A junction or a folder link is never walked into, so that a walk down the tree cannot
    // loop back up.
    entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                     (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    entry.created = ToFileTime(found.ftCreationTime);
    entry.lastWrite = ToFileTime(found.ftLastWriteTime);
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined: high 1 and low 5
    // give 4294967301.
    entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    return entry;
}

}  // namespace

std::vector<FolderEntry> ListFolder(const WString& folder, WStringView mask) {
    std::vector<FolderEntry> entries;
    if (folder.empty()) return entries;
    WString pattern = folder;
    AppendSeparator(pattern);
    pattern += mask;
    WIN32_FIND_DATAW found{};
    const HANDLE find = ::FindFirstFileW(win32::Wide(pattern), &found);
    if (find == INVALID_HANDLE_VALUE) return entries;
    // Made only after the check above, since its destructor closes the handle without testing it.
    const FindCloser closer{find};
    // The first match is already in found, so it is described before the next is asked for.
    do {
        entries.push_back(Describe(found));
    } while (::FindNextFileW(find, &found));
    return entries;
}

std::vector<WString> ListSubfolders(const WString& folder) {
    std::vector<WString> names;
    for (FolderEntry& entry : ListFolder(folder, u"*.*")) {
        // "." and ".." carry the folder attribute too; a walk that took them would not end.
        if (entry.isFolder && entry.name != u"." && entry.name != u"..") {
            names.push_back(std::move(entry.name));
        }
    }
    return names;
}

}  // namespace zyld::platform
