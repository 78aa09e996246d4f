/*
 * Tells the backend current at construction, then at destruction, to begin and end waiting.
 */
#include "ui/kit/wait_cursor.h"

#include "ui/kit/backend.h"

namespace zyld::kit {

WaitCursor::WaitCursor() {
    if (Backend* backend = CurrentBackend()) backend->BeginWaitCursor();
}

WaitCursor::~WaitCursor() {
    if (Backend* backend = CurrentBackend()) backend->EndWaitCursor();
}

}  // namespace zyld::kit
