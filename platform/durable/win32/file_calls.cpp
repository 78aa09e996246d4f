/*
 * Keeps the Windows calls in a constant table and hands out one shared, changeable copy, so
 * swapped entries leave the originals intact.
 */
#include "platform/durable/win32/file_calls.h"

namespace zyld::platform::durable {
namespace {

const FileCalls kSystem{::CreateFileW, ::SetFileInformationByHandle,
                        ::DeleteFileW, ::FlushFileBuffers,
                        ::WriteFile,   ::SetEndOfFile};

}  // namespace

const FileCalls& SystemFileCalls() { return kSystem; }

FileCalls& Calls() {
    static FileCalls calls = kSystem;
    return calls;
}

}  // namespace zyld::platform::durable
