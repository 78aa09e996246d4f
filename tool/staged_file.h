#pragma once

#include <optional>

#include "platform/files.h"
#include "platform/wide_string.h"

namespace zyld {

// A file built beside its destination and moved over it only when complete, so that a failed
// run leaves whatever stood at the destination as it was. Removed unless moved into place.
class StagedFile {
public:
    static std::optional<StagedFile> Beside(const WString& destination,
                                            platform::FileAccess access);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    const WString& path() const { return m_path; }

    // Replaces the destination with the staged file in one step.
    bool MoveIntoPlace();

private:
    StagedFile(WString path, WString destination)
        : m_path(std::move(path)), m_destination(std::move(destination)) {}
    WString m_path;
    WString m_destination;
};

}  // namespace zyld
