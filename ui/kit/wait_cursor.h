#pragma once

namespace zyld::kit {

// Shows the busy cursor for its lifetime, for work that keeps the dialog from answering.
class WaitCursor {
public:
    WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor();
};

}  // namespace zyld::kit
