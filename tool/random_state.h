#pragma once

#include "platform/wide_string.h"

namespace zyld {

// The random-state file that the process's RANDFILE names while a tool driver lives. There is
// one per process, under one name for as long as its temporary folder stays the same, so that
// setting RANDFILE again and again does not grow the environment's storage.
class RandomStateUse {
public:
    // Makes the file in the temporary folder when no other user holds one, and points RANDFILE
    // at it. Throws ToolError when no file can be made.
    explicit RandomStateUse(const WString& tempFolder);
    RandomStateUse(const RandomStateUse&) = delete;
    RandomStateUse& operator=(const RandomStateUse&) = delete;
    // The last user removes the file; RANDFILE still names it.
    ~RandomStateUse();

    const WString& path() const { return m_path; }

private:
    WString m_path;
};

}  // namespace zyld
