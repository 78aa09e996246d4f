/*
 * Prepares the folder for short-lived files, clears it of abandoned ones and makes new ones in it.
 * PrepareTempFolder comes first, as the other two take the folder as given.
 */
#include "tool/temp_file.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "tool/workspace_names.h"

namespace zyld {

std::optional<WString> PrepareTempFolder() {
    const auto userTemp = platform::ChooseUserTempFolder().folder;
    if (!userTemp) return std::nullopt;
    WString folder = *userTemp;
    // Outer folder first, since the product's folder is made inside the maker's.
    for (const WStringView level : {kMakerFolderName, kProductName}) {
        platform::AppendSeparator(folder);
        folder += level;
        if (!platform::IsFolder(folder) && !platform::CreateFolder(folder)) return std::nullopt;
    }
    // Checked last, so a path that is too long gives nothing although its folders may already
    // stand.
    if (folder.size() >= platform::kMaxPath) return std::nullopt;
    return folder;
}

void RemoveAbandonedTempFiles(const WString& tempFolder) {
    platform::SweepAbandonedFiles(tempFolder);
}

std::optional<TempFile> TempFile::MakeIn(const WString& tempFolder) {
    auto file = platform::OwnedFile::Create(tempFolder, platform::FileAccess::OwnerOnly);
    if (!file) return std::nullopt;
    return TempFile(std::move(*file));
}

}  // namespace zyld
