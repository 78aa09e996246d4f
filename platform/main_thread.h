#pragma once

namespace zyld::platform {

// True on the process's main thread, the one that started the program. A toolkit cannot tell
// on its own before its application object exists: it takes the first thread that uses it.
bool OnMainThread();

}  // namespace zyld::platform
