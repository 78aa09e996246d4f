#pragma once

#include "platform/win32/system.h"

namespace zyld::platform::durable {

// Every call of the durable-file layer that opens, names, removes, writes or flushes a file
// goes through this table, so that a test can make any of them fail as a failing disk, a full
// one or a file system without some feature would. A file's lock is the sharing of the handle
// that opens it.
struct FileCalls {
    HANDLE(WINAPI* open)
    (LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,
     DWORD attributes, HANDLE model);  // CreateFileW
    // Renames, deletions on close and room reserved: SetFileInformationByHandle.
    BOOL(WINAPI* setInformation)
    (HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size);
    BOOL(WINAPI* remove)(LPCWSTR path);  // DeleteFileW
    BOOL(WINAPI* sync)(HANDLE file);     // FlushFileBuffers
    BOOL(WINAPI* write)
    (HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
     LPOVERLAPPED overlapped);          // WriteFile
    BOOL(WINAPI* resize)(HANDLE file);  // SetEndOfFile
};

// The system's own calls.
const FileCalls& SystemFileCalls();

// The calls in use: the system's, unless a test put others in.
FileCalls& Calls();

}  // namespace zyld::platform::durable
