/*
 * Keeps the one backend pointer the whole kit shares and supplies defaults for services a backend
 * may leave out.
 */
#include "ui/kit/backend.h"

#include "platform/shell_open.h"

namespace zyld::kit {
namespace {

Backend*& Current() {
    static Backend* backend = nullptr;
    return backend;
}

}  // namespace

bool Backend::OpenWithAssociatedProgram(const WString& path, const WString& workFolder) {
    return platform::OpenWithAssociatedProgram(path, workFolder);
}

bool Backend::DrawCheckedDib(Bitmap&, std::span<const std::uint8_t>,
                             std::span<const std::uint8_t>) {
    return false;
}

Backend* CurrentBackend() { return Current(); }

// The pointer is only stored, never deleted here; the returned one lets a caller restore the
// earlier backend.
Backend* SetBackend(Backend* backend) {
    Backend* previous = Current();
    Current() = backend;
    return previous;
}

}  // namespace zyld::kit
