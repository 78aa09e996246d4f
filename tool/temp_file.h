#pragma once

#include <optional>

#include "platform/wide_string.h"

namespace zyld {

// Makes a new empty file in the module's temporary folder. Returns its nonzero number and sets
// path to it; returns 0 and leaves path unchanged on failure.
unsigned MakeTempFile(WString& path);

// A temporary file that is removed when it goes out of scope, on every path.
class TempFile {
public:
    static std::optional<TempFile> Make();

    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&&) = delete;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    const WString& path() const { return m_path; }

private:
    explicit TempFile(WString path) : m_path(std::move(path)) {}
    WString m_path;
};

}  // namespace zyld
