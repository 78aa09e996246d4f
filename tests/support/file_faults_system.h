#pragma once

// The stand-ins for the durable-file layer's calls on each platform: tests/support/posix and
// tests/support/win32.
#include "tests/support/file_faults.h"

namespace zyld::test::system {

void InstallFileCallStandIns();
void RestoreFileCalls();
bool MakesFileCall(FileCall call);

}  // namespace zyld::test::system
