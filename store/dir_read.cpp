/*
 * Walks a folder tree in two steps: ScanFolders fills m_folders, and ScanFiles then lists each of
 * those folders into m_files. Both steps append, so a caller that wants a fresh result clears the
 * lists first. Exceptions from the listing calls are caught in the private helpers and become a
 * false result, which ScanFolders ignores and ScanFiles passes on.
 */
#include "store/dir_read.h"

#include "platform/paths.h"

namespace zyld {
namespace {

bool IsWhiteSpace(WChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

WString WithoutTrailingWhiteSpace(const WString& path) {
    std::size_t end = path.size();
    while (end > 0 && IsWhiteSpace(path[end - 1])) --end;
    return path.substr(0, end);
}

WString Join(const WString& folder, const WString& name) {
    WString path = folder;
    platform::AppendSeparator(path);
    return path + name;
}

}  // namespace

bool CSADirRead::ClearFolders() {
    m_folders.clear();
    return true;
}

bool CSADirRead::ClearFiles() {
    m_files.clear();
    return true;
}

void CSADirRead::TrimTrailingSeparators(WString& path) {
    for (;;) {
        const WString trimmed = WithoutTrailingWhiteSpace(path);
        // Only a separator at the end makes the white space before or after it go: "/a/ / "
        // shrinks to "/a", while "/a " is left as it is.
        if (!platform::EndsWithSeparator(trimmed)) return;
        // The root keeps its separator: without it the path would name no folder at all.
        if (trimmed.size() == 1) {
            path = trimmed;
            return;
        }
        path = trimmed.substr(0, trimmed.size() - 1);
    }
}

bool CSADirRead::ScanFolders(const WChar* path, bool recurse) {
    m_base = path != nullptr ? WString(path) : WString();
    TrimTrailingSeparators(m_base);
    // The result is dropped on purpose of the contract: a tree that could be listed only in part
    // still yields the folders found, and the base.
    if (recurse) AddSubfolders(m_folders, m_base);
    m_folders.push_back(m_base);
    return true;
}

bool CSADirRead::AddSubfolders(std::vector<WString>& list, const WString& path) {
    // Each level catches for itself, so a subfolder that cannot be listed loses only what lies
    // below it; it is still added and its siblings are still visited.
    try {
        for (const WString& name : platform::ListSubfolders(path)) {
            const WString sub = Join(path, name);
            AddSubfolders(list, sub);
            list.push_back(sub);
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool CSADirRead::ScanFiles(WStringView mask, bool includeFiles, bool includeFolders) {
    for (const WString& folder : m_folders) {
        // A null or empty path given to ScanFolders ends up in the list as an empty string; with a
        // separator added it would name the root.
        if (folder.empty()) continue;
        if (!AddFolderFiles(folder, mask, includeFiles, includeFolders)) return false;
    }
    return true;
}

bool CSADirRead::AddFolderFiles(const WString& folder, WStringView mask, bool includeFiles,
                                bool includeFolders) {
    try {
        WString prefix = folder;
        TrimTrailingSeparators(prefix);
        platform::AppendSeparator(prefix);
        for (const platform::FolderEntry& entry : platform::ListFolder(prefix, mask)) {
            // Entries for the folder itself and its parent would lead outside the folder's own
            // content.
            if ((entry.isFolder && entry.name == u".") || entry.name == u"..") continue;
            if (entry.isFolder ? !includeFolders : !includeFiles) continue;
            m_files.push_back({prefix + entry.name, entry.isFolder, entry.attributes, entry.created,
                               entry.lastWrite, entry.size});
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace zyld
