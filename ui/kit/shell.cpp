#include "ui/kit/shell.h"

#include "ui/kit/backend.h"

namespace zyld::kit {

void OpenWithAssociatedProgram(const WString& path, const WString& workFolder) {
    if (Backend* backend = CurrentBackend()) backend->OpenWithAssociatedProgram(path, workFolder);
}

}  // namespace zyld::kit
