/*
 * Keeps a file under construction apart from its destination. A non-empty m_path marks ownership:
 * the destructor removes the file it names, and MoveIntoPlace clears it only after the replacement
 * succeeded.
 */
#include "tool/staged_file.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace zyld {

std::optional<StagedFile> StagedFile::Beside(const WString& destination,
                                             platform::FileAccess access) {
    WString path;
    if (!platform::CreateUniqueFile(platform::FolderOf(destination), u"ZYQ", path, access)) {
        return std::nullopt;
    }
    return StagedFile(std::move(path), destination);
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_destination(std::move(other.m_destination)) {
    // A moved-from string need not be empty, and a leftover path would let the source remove the
    // file its successor now owns.
    other.m_path.clear();
}

StagedFile::~StagedFile() {
    if (!m_path.empty()) platform::RemoveFile(m_path);
}

bool StagedFile::MoveIntoPlace() {
    if (!platform::ReplaceFile(m_path, m_destination)) return false;
    m_path.clear();
    return true;
}

}  // namespace zyld
