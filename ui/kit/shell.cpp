/*
 * Hands the request to the current backend and reports false when there is none.
 */
#include "ui/kit/shell.h"

#include "ui/kit/backend.h"

namespace zyld::kit {

bool OpenWithAssociatedProgram(const WString& path, const WString& workFolder) {
    Backend* backend = CurrentBackend();
    return backend != nullptr && backend->OpenWithAssociatedProgram(path, workFolder);
}

}  // namespace zyld::kit
