#pragma once

#include "ui/kit/backend.h"

namespace zyld::api {

// Makes the module's user interface current for one call: its name and icons for the kit, and
// real windows (Qt on Linux, the system's own on Windows) unless a backend is installed already,
// such as a test's scripted user. Puts the caller's backend back after.
class UiScope {
public:
    UiScope();
    UiScope(const UiScope&) = delete;
    UiScope& operator=(const UiScope&) = delete;
    ~UiScope();

    // False when no window can be shown (no display).
    bool CanShowWindows() const { return kit::CurrentBackend() != nullptr; }

private:
    kit::Backend* m_previous;
};

}  // namespace zyld::api
