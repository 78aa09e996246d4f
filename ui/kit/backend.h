#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/wide_string.h"
#include "ui/kit/dialog_window.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/message_box.h"

namespace zyld::kit {

// What shows the kit's dialogs and services: real windows, or a test's script.
class Backend {
public:
    virtual ~Backend() = default;

    // Creates the window from its template (DialogWindow::Create), initialises it, shows it
    // modally until it ends, then destroys it. Returns the dialog's result, or -1 when no
    // window could be made.
    virtual int RunModal(DialogWindow& window) = 0;
    // The button pressed, 0 when no box could be shown.
    virtual int ShowMessage(const MessageRequest& request) = 0;
    // The path the user chose; nothing when cancelled or not shown.
    virtual std::optional<WString> ChooseFile(const FileDialogRequest& request) = 0;
    // Opens the file with the program the user's desktop associates with it; false when none
    // could be started. Real backends leave this to the platform.
    virtual bool OpenWithAssociatedProgram(const WString& path, const WString& workFolder);
    // Show the busy cursor between these; they nest.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // Draws a device-independent bitmap that DrawDib has checked (a format it takes, pixel bits
    // as long as the header says) into target, as DrawDib does; false leaves the drawing to the
    // kit's own decoder. A backend may hand the bytes to the platform's drawing call.
    virtual bool DrawCheckedDib(Bitmap& target, std::span<const std::uint8_t> info,
                                std::span<const std::uint8_t> bits);
};

// The backend the kit uses; none until one is installed. Returns the one installed before.
Backend* CurrentBackend();
Backend* SetBackend(Backend* backend);

}  // namespace zyld::kit
