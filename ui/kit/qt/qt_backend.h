#pragma once

#include <QImage>
#include <optional>

#include "ui/kit/backend.h"

namespace zyld::kit::qt {

// Real windows through Qt Widgets. Every call first makes sure a widget application exists
// (EnsureApplication) and fails cleanly when none can.
class QtBackend : public Backend {
public:
    // The one backend of the process.
    static QtBackend& Instance();

    int RunModal(DialogWindow& window) override;
    int ShowMessage(const MessageRequest& request) override;
    std::optional<WString> ChooseFile(const FileDialogRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // Makes the dialog's window without running its modal loop, initialises it as a modal run
    // would, and takes a picture of its client area; the dialog then ends as cancelled.
    // Nothing when no window can be shown.
    std::optional<QImage> Render(DialogWindow& window);
};

}  // namespace zyld::kit::qt
