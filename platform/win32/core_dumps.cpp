/*
 * Does nothing on Windows: the call is accepted without any effect.
 */
#include "platform/core_dumps.h"

namespace zyld::platform {

void KeepOutOfCoreDumps() {}

}  // namespace zyld::platform
