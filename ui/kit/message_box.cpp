/*
 * Packs a message with the application name as its caption and returns the current backend's
 * answer unchanged; without a backend it returns 0.
 */
#include "ui/kit/message_box.h"

#include "ui/kit/backend.h"
#include "ui/kit/module_context.h"

namespace zyld::kit {

int MessageBox(WStringView text, MessageButtons buttons, MessageIcon icon, std::uint32_t stringId,
               MessageDefault defaultButton) {
    Backend* backend = CurrentBackend();
    if (backend == nullptr) return 0;
    return backend->ShowMessage(
        MessageRequest{WString(text), ApplicationName(), buttons, icon, stringId, defaultButton});
}

}  // namespace zyld::kit
