#pragma once

#include "platform/wide_string.h"

namespace zyld::platform {

// Opens a file with the program the user's desktop associates with it, started detached in
// workFolder (a relative path is taken from there). False when there is no opener, or it failed
// within its first two seconds (no program for the file, no desktop to show it on); an opener
// still running then has started the viewer and is not followed further.
bool OpenWithAssociatedProgram(const WString& path, const WString& workFolder);

}  // namespace zyld::platform
