#pragma once

#include <sys/types.h>

#include <string>

#include "platform/durable/posix/descriptor.h"

namespace zyld::platform::posix {

// A new file without a name in the folder (O_TMPFILE); invalid, with errno set, when it cannot
// be made.
Descriptor OpenUnnamedFile(const std::string& folder, mode_t mode);

// True for the errors of a file system that has no unnamed files.
bool UnnamedFilesUnsupported(int error);

// Gives an unnamed file a name, failing with EEXIST when the name is taken: an atomic "create
// if absent". False with errno set.
bool GiveName(int fd, const std::string& path);

// True for the errors of a system where unnamed files cannot be given names (no /proc and no
// privilege to link by descriptor).
bool NamingUnsupported(int error);

}  // namespace zyld::platform::posix
