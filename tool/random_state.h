#pragma once

#include "platform/wide_string.h"

namespace zyld {

// The random-state file that the tool's runs are given (as RANDFILE in their own environment)
// while a tool driver lives. There is one per process, under one name for as long as its
// temporary folder stays the same.
class RandomStateUse {
public:
    // Makes the file in the temporary folder when no other user holds one. Throws ToolError when
    // no file can be made.
    explicit RandomStateUse(const WString& tempFolder);
    RandomStateUse(const RandomStateUse&) = delete;
    RandomStateUse& operator=(const RandomStateUse&) = delete;
    // The last user removes the file.
    ~RandomStateUse();

    const WString& path() const { return m_path; }

private:
    WString m_path;
};

}  // namespace zyld
