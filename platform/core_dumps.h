#pragma once

namespace zyld::platform {

// Keeps the program's memory, which is about to hold a password, out of core dumps for the rest
// of its life: on POSIX a crash writes no core file (RLIMIT_CORE 0, and on Linux the process is
// no longer dumpable, which also keeps the user's other programs from reading its memory).
// Windows writes a crash dump only where the administrator asked for one: nothing is changed.
void KeepOutOfCoreDumps();

}  // namespace zyld::platform
