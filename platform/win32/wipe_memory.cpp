/*
 * Clears memory with SecureZeroMemory, a write the optimizer may not drop.
 */
#include "platform/secret.h"
#include "platform/win32/system.h"

namespace zyld::platform {

void WipeMemory(void* data, std::size_t size) noexcept { ::SecureZeroMemory(data, size); }

}  // namespace zyld::platform
