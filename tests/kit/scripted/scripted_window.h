#pragma once

#include <optional>

#include "ui/kit/bitmap.h"
#include "ui/kit/dialog_window.h"

namespace zyld::kit::scripted {

class ScriptedUser;

// A dialog as the scripted user sees it: a screen bitmap that paints land on, a queue of posted
// close requests and deferred repaints, handled between the user's actions as a modal loop would.
class ScriptedWindow : public WindowPeer {
public:
    ScriptedWindow(ScriptedUser& user, DialogWindow& window);

    const Bitmap& Screen() const { return m_screen; }
    // Posted closes and deferred repaints.
    void HandlePending();
    void Paint(const Rect& area, bool erase);

    void ControlChanged(const ControlState&, ControlAspect) override {}
    void CaptionChanged() override {}
    void IconChanged() override {}
    void FocusChanged() override {}
    void Redraw(const Rect& area, bool erase, bool now) override;
    void PostClose() override { m_closePosted = true; }
    void Ended() override {}

private:
    ScriptedUser& m_user;
    DialogWindow& m_window;
    Bitmap m_screen;
    std::optional<Rect> m_pendingArea;
    bool m_pendingErase = false;
    bool m_closePosted = false;
};

}  // namespace zyld::kit::scripted
