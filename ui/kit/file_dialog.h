#pragma once

#include <cstdint>
#include <vector>

#include "platform/wide_string.h"

namespace zyld::kit {

// Flags of the open and save dialogs, in the platform's numbering.
enum FileDialogFlags : std::uint32_t {
    kOverwritePrompt = 0x2,   // save: the user confirms replacing an existing file
    kHideReadOnly = 0x4,      // no read-only check box
    kPathMustExist = 0x800,   // only existing folders
    kFileMustExist = 0x1000,  // open: only existing files
};

struct FileFilter {
    WString description;
    std::vector<WString> patterns;  // "*.pfx", "*.p12"
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Reads the framework's filter convention: description and pattern pairs separated by
// vertical bars, the whole ended by two bars ("Bitmap Files (*.bmp)|*.bmp||"); several
// patterns in one pair are separated by semicolons. A pair without its pattern is dropped.
std::vector<FileFilter> ParseFileFilter(WStringView filter);

struct FileDialogRequest {
    bool open = true;
    WString defaultExtension;  // appended to a name typed without extension; leading dot ignored
    WString initialName;
    WString initialFolder;  // where the dialog opens; empty: the platform's choice
    std::uint32_t flags = 0;
    std::vector<FileFilter> filters;
    WString title;  // empty: the platform's default title
};

// The name itself when it has an extension or there is no default, else name + "." + default.
WString WithDefaultExtension(WStringView path, WStringView defaultExtension);

// The framework's open or save dialog.
class FileDialog {
public:
    FileDialog(bool open, WStringView defaultExtension, WStringView initialName,
               std::uint32_t flags, WStringView filter);
    virtual ~FileDialog() = default;

    // kIdOk when the user chose a file, else kIdCancel.
    int DoModal();

    void SetTitle(WStringView title) { m_request.title = WString(title); }
    void SetInitialName(WStringView name) { m_request.initialName = WString(name); }
    void SetInitialFolder(WStringView folder) { m_request.initialFolder = WString(folder); }
    const FileDialogRequest& Request() const { return m_request; }

    // The chosen file: its full path, its name with extension.
    const WString& GetPathName() const { return m_path; }
    WString GetFileName() const;

private:
    FileDialogRequest m_request;
    WString m_path;
};

}  // namespace zyld::kit
