/*
 * Holds the system calls in a constant table and hands out one changeable copy that callers share.
 */
#include "platform/durable/posix/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace zyld::platform::durable {
namespace {

// openat is variadic, so this wrapper gives it the fixed four-argument signature the table needs.
int Open(int folder, const char* path, int flags, mode_t mode) {
    return ::openat(folder, path, flags, mode);
}

int Rename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    return ::renameat2(fromFolder, from, toFolder, to, flags);
}

constexpr FileCalls kSystem{Open,    ::linkat, Rename,      ::unlinkat, ::fsync,
                            ::flock, ::pwrite, ::ftruncate, ::fallocate};

}  // namespace

const FileCalls& SystemFileCalls() { return kSystem; }

FileCalls& Calls() {
    // Copied on first use, so swapping entries leaves kSystem intact.
    static FileCalls calls = kSystem;
    return calls;
}

}  // namespace zyld::platform::durable
