#pragma once

#include <optional>

#include "platform/durable/owned_file.h"
#include "platform/wide_string.h"

namespace zyld {

// The module's temporary folder: the user's private temporary folder, then the maker's and the
// product's folders, made when missing. Nothing when the user has no private temporary folder.
std::optional<WString> PrepareTempFolder();

// Removes the temporary files that calls of processes now dead left in the folder.
void RemoveAbandonedTempFiles(const WString& tempFolder);

// A new empty file in the module's temporary folder, private to the user, locked while it lives
// and removed when it goes out of scope, on every path. Content placed at its path is written
// into it, so that it keeps its lock (see platform::PreparedFile).
class TempFile {
public:
    static std::optional<TempFile> MakeIn(const WString& tempFolder);

    TempFile(TempFile&&) noexcept = default;
    TempFile& operator=(TempFile&&) = delete;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { m_file.Remove(); }

    const WString& path() const { return m_file.path(); }

private:
    explicit TempFile(platform::OwnedFile file) : m_file(std::move(file)) {}
    platform::OwnedFile m_file;
};

}  // namespace zyld
