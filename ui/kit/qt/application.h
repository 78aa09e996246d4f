#pragma once

namespace zyld::kit::qt {

// Makes sure a widget application object exists, for a caller on the thread that owns the
// windows: the application object's thread, or the process's main thread while there is none.
// From any other thread it is false at once, and nothing is made, so that a later call from the
// right thread works. The host's own is used when it has one;
// otherwise one is created on first need and kept for the life of the process (creating it a
// second time can bring the host down). The process locale is left as it was found. False when
// no window can be shown: the host has a non-widget application object, or no display or
// platform plugin is usable. That is checked first, and Qt is also given a platform that cannot
// fail as its last choice: without one it aborts the process when the display refuses its own
// connection after the check. An application that fell back to it is dropped again.
// On an application object of its own, Qt's own texts (standard buttons, the file dialog)
// follow the module's language at every call.
bool EnsureApplication();

}  // namespace zyld::kit::qt
