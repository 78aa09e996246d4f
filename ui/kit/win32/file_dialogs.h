#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/kit/file_dialog.h"

namespace zyld::kit::win32 {

// The filters as the system's open and save dialogs take them: description and patterns
// (joined by semicolons), each ended by a NUL, the whole by a second NUL.
std::wstring SystemFilter(const std::vector<FileFilter>& filters);

// Shows the system's open or save dialog; the chosen path, or nothing when cancelled.
std::optional<WString> ShowFileDialog(const FileDialogRequest& request);

}  // namespace zyld::kit::win32
