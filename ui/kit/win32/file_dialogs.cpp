/*
 * Bridges the kit's file dialog request and the system's common dialogs. ShowFileDialog widens the
 * request's strings, fills one OPENFILENAMEW from them and shows the dialog under the module's
 * activation context; SystemFilter supplies the filter string. The structure only points at the
 * strings, so they are locals that live until the call returns.
 */
#include "ui/kit/win32/file_dialogs.h"

#include <algorithm>

#include "ui/kit/win32/module_instance.h"
#include "ui/kit/win32/wide_text.h"
#include "ui/kit/win32/windows_api.h"

namespace zyld::kit::win32 {
namespace {

// Room for the longest path the system takes.
constexpr std::size_t kPathRoom = 32768;

}  // namespace

// One filter "Images" with *.png and *.jpg becomes "Images\0*.png;*.jpg\0\0".
std::wstring SystemFilter(const std::vector<FileFilter>& filters) {
    std::wstring joined;
    for (const FileFilter& filter : filters) {
        joined += ToWide(filter.description);
        joined += L'\0';
        for (std::size_t i = 0; i < filter.patterns.size(); ++i) {
            if (i > 0) joined += L';';
            joined += ToWide(filter.patterns[i]);
        }
        joined += L'\0';
    }
    joined += L'\0';
    return joined;
}

std::optional<WString> ShowFileDialog(const FileDialogRequest& request) {
    const std::wstring filter = SystemFilter(request.filters);
    std::wstring extension = ToWide(request.defaultExtension);
    // The system wants the default extension without its dot: ".pdf" is passed as "pdf".
    if (!extension.empty() && extension.front() == L'.') extension.erase(0, 1);
    const std::wstring title = ToWide(request.title);
    const std::wstring folder = ToWide(request.initialFolder);
    std::wstring file(kPathRoom, L'\0');
    const std::wstring initial = ToWide(request.initialName);
    // The buffer carries the suggested name in and the chosen path out; one place is kept for the
    // ending NUL.
    std::copy_n(initial.begin(), std::min(initial.size(), kPathRoom - 1), file.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = OwnerWindow();
    dialog.lpstrFilter = request.filters.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // The host's current folder stays as it was: it names the relative paths a host passes.
    dialog.Flags = request.flags | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    const ModuleActivation activation;
    const BOOL chosen = request.open ? ::GetOpenFileNameW(&dialog) : ::GetSaveFileNameW(&dialog);
    // A dialog that fails to open gives the same empty result as one that is cancelled.
    if (chosen == FALSE) return std::nullopt;
    return FromWide(file.c_str(), std::wcslen(file.c_str()));
}

}  // namespace zyld::kit::win32
