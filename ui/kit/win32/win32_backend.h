#pragma once

#include <optional>

#include "ui/kit/backend.h"

namespace zyld::kit::win32 {

// Real windows of the system: the kit's templates become in-memory dialog templates that the
// dialog manager runs; message boxes, file dialogs and the wait cursor are the system's own.
class Win32Backend : public Backend {
public:
    // The one backend of the process.
    static Win32Backend& Instance();

    int RunModal(DialogWindow& window) override;
    int ShowMessage(const MessageRequest& request) override;
    std::optional<WString> ChooseFile(const FileDialogRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool DrawCheckedDib(Bitmap& target, std::span<const std::uint8_t> info,
                        std::span<const std::uint8_t> bits) override;

    bool WaitCursorShown() const { return m_waitDepth > 0; }

    // Makes the dialog's window without running its modal loop, initialises it as a modal run
    // would, shows it and takes a picture of its client area; the dialog then ends as
    // cancelled. Nothing when no window can be made. With cutTexts, the static texts that do
    // not show whole go there.
    std::optional<Bitmap> Render(DialogWindow& window, std::vector<WString>* cutTexts = nullptr);

private:
    int m_waitDepth = 0;
    void* m_cursorBefore = nullptr;
};

}  // namespace zyld::kit::win32
