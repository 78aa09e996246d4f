#pragma once

#include <optional>

#include "platform/owned_file.h"
#include "platform/wide_string.h"

namespace zyld {

// The module's temporary folder: the user's private temporary folder, then the maker's and the
// product's folders, made when missing. Nothing when the user has no private temporary folder.
std::optional<WString> PrepareTempFolder();

// Removes the temporary files that calls of processes now dead left in the folder.
void RemoveAbandonedTempFiles(const WString& tempFolder);

// A new empty file in the module's temporary folder, private to the user, marked as in use while
// it lives and removed when it goes out of scope, on every path.
class TempFile {
public:
    static std::optional<TempFile> MakeIn(const WString& tempFolder);

    TempFile(TempFile&&) noexcept = default;
    TempFile& operator=(TempFile&&) = delete;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { m_file.Remove(); }

    const WString& path() const { return m_file.path(); }

    // Readies the file to be replaced by one put in its place whole (a placed output): see
    // OwnedFile::Unmark. It is still removed when this object goes.
    void Unmark() { m_file.Unmark(); }

private:
    explicit TempFile(platform::OwnedFile file) : m_file(std::move(file)) {}
    platform::OwnedFile m_file;
};

}  // namespace zyld
