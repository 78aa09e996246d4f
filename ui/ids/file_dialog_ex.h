#pragma once

#include <cstdint>

#include "platform/wide_string.h"
#include "ui/kit/dialog.h"
#include "ui/kit/file_dialog.h"

namespace zyld::ids {

// The open and save dialog of the digital ID commands and the image Browse: the framework's
// file dialog with nothing of its own. Callers read its path, file name and request.
class CFileDialogEx : public kit::FileDialog {
public:
    // The parent is accepted for the callers' sake; the kit places the dialog over the window
    // the user is in.
    CFileDialogEx(bool open, WStringView defaultExtension, WStringView fileName,
                  std::uint32_t flags, WStringView filter,
                  [[maybe_unused]] kit::Dialog* parent = nullptr)
        : kit::FileDialog(open, defaultExtension, fileName, flags, filter) {}
};

}  // namespace zyld::ids
