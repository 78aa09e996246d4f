/*
 * Stands between the module and the Windows file calls so that a test can make a chosen call fail.
 * Each replacement first asks the current FileCallPlan; if the plan names an error, it returns the
 * failure value of that call with the last error set, and otherwise it hands the call to the
 * system's own function. Installing and restoring both work by overwriting the one table that
 * Calls() returns.
 */
#include "platform/durable/win32/file_calls.h"
#include "tests/support/file_faults_system.h"

namespace zyld::test::system {
namespace {

using platform::durable::Calls;
using platform::durable::SystemFileCalls;

// ERROR_DISK_QUOTA_EXCEEDED, which the cross compiler's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

DWORD ErrorCode(FileError error) {
    switch (error) {
        case FileError::Io:
            return ERROR_IO_DEVICE;
        case FileError::NoSpace:
            return ERROR_DISK_FULL;
        case FileError::Quota:
            return kDiskQuotaExceeded;
        case FileError::CrossDevice:
            return ERROR_NOT_SAME_DEVICE;
        case FileError::Permission:
            return ERROR_ACCESS_DENIED;
    }
    // Reached only by a value that is none of the cases above.
    return ERROR_IO_DEVICE;
}

// True, with the last error set, when the plan fails this call.
bool Fails(FileCall call) {
    const auto error = FileCallPlan::Current()->Enter(call);
    if (error) ::SetLastError(ErrorCode(*error));
    return error.has_value();
}

HANDLE WINAPI Open(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD attributes, HANDLE model) {
    // Opening a file reports failure by this value, not by a null handle.
    if (Fails(FileCall::Open)) return INVALID_HANDLE_VALUE;
    return SystemFileCalls().open(path, access, sharing, security, disposition, attributes, model);
}

// One Windows call serves several purposes, so the information class decides which planned call it
// counts as. Whatever is neither a rename nor an allocation, such as FileDispositionInfo, counts
// as a removal.
FileCall KindOf(FILE_INFO_BY_HANDLE_CLASS kind) {
    switch (kind) {
        case FileRenameInfo:
            return FileCall::Rename;
        case FileAllocationInfo:
            return FileCall::Reserve;
        default:
            return FileCall::Remove;
    }
}

BOOL WINAPI SetInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                           DWORD size) {
    if (Fails(KindOf(kind))) return FALSE;
    return SystemFileCalls().setInformation(file, kind, information, size);
}

BOOL WINAPI Remove(LPCWSTR path) {
    if (Fails(FileCall::Remove)) return FALSE;
    return SystemFileCalls().remove(path);
}

BOOL WINAPI Sync(HANDLE file) {
    if (Fails(FileCall::Sync)) return FALSE;
    return SystemFileCalls().sync(file);
}

BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
                  LPOVERLAPPED overlapped) {
    if (Fails(FileCall::Write)) return FALSE;
    // A request for 9 bytes becomes one for 4, and the caller learns of it only through the
    // written count. A single byte is not halved to 0, so a caller that loops over the remainder
    // still gets ahead.
    if (FileCallPlan::Current()->shortWrites() && count > 1) count /= 2;
    return SystemFileCalls().write(file, bytes, count, written, overlapped);
}

BOOL WINAPI Resize(HANDLE file) {
    if (Fails(FileCall::Resize)) return FALSE;
    return SystemFileCalls().resize(file);
}

}  // namespace

// The replacements forward through SystemFileCalls(), not Calls(): once installed, the latter
// holds the replacements themselves and they would call each other without end.
void InstallFileCallStandIns() { Calls() = {Open, SetInformation, Remove, Sync, Write, Resize}; }

void RestoreFileCalls() { Calls() = SystemFileCalls(); }

// No links, no folder flushes, and the lock is the sharing of a handle.
bool MakesFileCall(FileCall call) {
    return call != FileCall::Link && call != FileCall::FolderSync && call != FileCall::Lock;
}

}  // namespace zyld::test::system
