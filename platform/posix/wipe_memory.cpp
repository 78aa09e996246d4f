/*
 * Zeroes memory with explicit_bzero, which the compiler may not optimise away.
 */
#include <string.h>

#include "platform/secret.h"

namespace zyld::platform {

void WipeMemory(void* data, std::size_t size) noexcept { ::explicit_bzero(data, size); }

}  // namespace zyld::platform
