#pragma once

#include <cstdint>
#include <vector>

#include "platform/folder_listing.h"
#include "platform/wide_string.h"

namespace zyld {

// One entry found by CSADirRead::ScanFiles.
struct FileEntry {
    WString path;  // the folder, a separator, the entry's name
    bool isFolder = false;
    std::uint32_t attributes = 0;
    platform::FileTime created = 0;
    platform::FileTime lastWrite = 0;
    std::uint64_t size = 0;
};

// Collects the folders of a tree and then the entries of those folders. Nothing is sorted:
// folders come depth-first, each after all the folders below it, siblings and entries in the
// order the file system hands them out.
class CSADirRead {
public:
    CSADirRead() = default;
    virtual ~CSADirRead() = default;

    bool ClearFolders();
    bool ClearFiles();

    // Appends the folders below path (when recurse is set) and then path itself to m_folders.
    // A null path counts as empty. Always true.
    bool ScanFolders(const WChar* path, bool recurse);

    // Appends to m_files the entries of every folder of m_folders that match the mask. False only
    // when the work was stopped by an exception (m_files then holds what was found before it).
    bool ScanFiles(WStringView mask, bool includeFiles, bool includeFolders);

    // Removes trailing separators, with any white space after them; a lone root separator stays.
    static void TrimTrailingSeparators(WString& path);

    WString m_base;
    std::vector<WString> m_folders;
    std::vector<FileEntry> m_files;

private:
    bool AddSubfolders(std::vector<WString>& list, const WString& path);
    bool AddFolderFiles(const WString& folder, WStringView mask, bool includeFiles,
                        bool includeFolders);
};

}  // namespace zyld
