#pragma once

namespace zyld::kit::qt {

// Makes sure a widget application object exists. The host's own is used when it has one;
// otherwise one is created on first need and kept for the life of the process (creating it a
// second time can bring the host down). The process locale is left as it was found. False when
// no window can be shown: the host has a non-widget application object, or no display or
// platform plugin is usable (checked first, as the application object aborts the process
// without one). On an application object of its own, Qt's own texts (standard buttons, the
// file dialog) follow the module's language at every call.
bool EnsureApplication();

}  // namespace zyld::kit::qt
