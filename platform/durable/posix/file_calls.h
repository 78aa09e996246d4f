#pragma once

#include <sys/types.h>

namespace zyld::platform::durable {

// Every call of the durable-file layer that opens, names, removes, locks, writes or flushes a
// file goes through this table, so that a test can make any of them fail as a failing disk, a
// full one or a file system without some feature would.
struct FileCalls {
    int (*open)(int folder, const char* path, int flags, mode_t mode);  // openat
    int (*link)(int fromFolder, const char* from, int toFolder, const char* to,
                int flags);  // linkat
    int (*rename)(int fromFolder, const char* from, int toFolder, const char* to,
                  unsigned flags);                                            // renameat2
    int (*remove)(int folder, const char* path, int flags);                   // unlinkat
    int (*sync)(int fd);                                                      // fsync
    int (*lock)(int fd, int operation);                                       // flock
    ssize_t (*write)(int fd, const void* bytes, size_t count, off_t offset);  // pwrite
    int (*resize)(int fd, off_t length);                                      // ftruncate
    int (*reserve)(int fd, int mode, off_t offset, off_t length);             // fallocate
};

// The system's own calls.
const FileCalls& SystemFileCalls();

// The calls in use: the system's, unless a test put others in.
FileCalls& Calls();

}  // namespace zyld::platform::durable
