#include "tool/temp_file.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "tool/workspace_names.h"

namespace zyld {

unsigned MakeTempFile(WString& path) {
    const auto userTemp = platform::UserTempFolder();
    if (!userTemp) return 0;
    WString folder = *userTemp;
    for (const WStringView level : {kMakerFolderName, kProductName}) {
        platform::AppendSeparator(folder);
        folder += level;
        platform::CreateFolder(folder);
    }
    if (folder.size() >= platform::kMaxPath) return 0;
    WString created;
    const auto number = platform::CreateUniqueFile(folder, u"ZYQ", created);
    if (!number) return 0;
    path = created;
    return *number;
}

std::optional<TempFile> TempFile::Make() {
    WString path;
    if (MakeTempFile(path) == 0) return std::nullopt;
    return TempFile(std::move(path));
}

TempFile::TempFile(TempFile&& other) noexcept : m_path(std::move(other.m_path)) {
    other.m_path.clear();
}

TempFile::~TempFile() {
    if (!m_path.empty()) platform::RemoveFile(m_path);
}

}  // namespace zyld
