#include "platform/main_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace zyld::platform {

// On Linux the main thread's id is the process's.
bool OnMainThread() { return syscall(SYS_gettid) == getpid(); }

}  // namespace zyld::platform
