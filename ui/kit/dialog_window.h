#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/wide_string.h"
#include "resources/dialog_template.h"
#include "ui/kit/bitmap.h"
#include "ui/kit/control_state.h"
#include "ui/kit/geometry.h"
#include "ui/kit/message_map.h"

namespace zyld::kit {

class Dialog;

// The backend's side of a running dialog: it shows what the kit changes.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual void ControlChanged(const ControlState& control, ControlAspect aspect) = 0;
    // One row of a list view changed; a backend that does not show rows one by one shows them
    // all again.
    virtual void RowChanged(const ControlState& control, int /*row*/, RowChange /*change*/) {
        ControlChanged(control, ControlAspect::Rows);
    }
    virtual void CaptionChanged() = 0;
    virtual void IconChanged() = 0;
    virtual void FocusChanged() = 0;
    // Repaints the area now, or soon when now is false; with erase the background first.
    virtual void Redraw(const Rect& area, bool erase, bool now) = 0;
    // A close request, handled by the dialog's modal loop after the current message.
    virtual void PostClose() = 0;
    // The dialog ended: its modal loop stops.
    virtual void Ended() = 0;
};

enum class MouseAction { ButtonDown, Move, ButtonUp };

// A dialog while it is shown: its controls, caption and modal state, made from its template.
// The backend creates it, shows it and hands it what the user does; the dialog's code reaches
// it through Dialog and the control classes.
class DialogWindow {
public:
    DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate);
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    const DialogTemplate& Template() const { return m_template; }

    // For the backend's modal run, in this order: Create lays the controls out with the base
    // units of the dialog's font (and resets them when shown again); Initialize runs the
    // dialog's OnInitDialog; the backend shows the window and delivers input until Ended();
    // Finish detaches the peer and rethrows what a handler threw.
    void Create(BaseUnits units);
    void Attach(WindowPeer* peer) { m_peer = peer; }
    void Initialize();
    void Finish();
    // The backend's layout step, between Attach and Initialize (so that the dialog's own code
    // sees the final places): gives every static text the height it needs, as the backend
    // measures it with the dialog's font at the text's width (lines wrapped as shown), moving
    // what lies below and growing the client area by the difference. The controls' new places
    // reach the peer as geometry changes; true when anything moved.
    bool FitTexts(const std::function<int(const ControlState&)>& neededHeight);

    // Between Create and Finish.
    bool IsRunning() const { return m_running; }
    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    BaseUnits Units() const { return m_units; }
    Size ClientSize() const { return m_clientSize; }
    const WString& Caption() const { return m_caption; }
    const std::optional<Bitmap>& Icon() const { return m_icon; }
    int FocusId() const { return m_focusId; }

    const std::vector<std::unique_ptr<ControlState>>& Controls() const { return m_controls; }
    ControlState* Find(int id);
    const ControlState* Find(int id) const;
    // The enabled, visible interactive control under a point, or null.
    const ControlState* ControlAt(Point point) const;
    // The radio buttons a radio button is checked among, in the template's order: those from the
    // control that starts its group up to the next control that starts one.
    std::vector<ControlState*> RadioGroup(const ControlState& radio) const;
    // Where an arrow key goes from a radio button: the next (step 1) or previous (step -1)
    // enabled, visible radio button of its group, round from the last to the first; the radio
    // button itself when there is no other.
    const ControlState& RadioNeighbour(const ControlState& radio, int step) const;

    // What the user does. Input reaches only a running dialog that has not ended; whatever a
    // handler throws ends the dialog and is rethrown by Finish.
    void UserClick(int id);
    void UserEditText(int id, WStringView text);
    void UserSelectItem(int id, int index);
    void UserSelectRow(int id, int row);
    // A double-click on a row, or on no row (-1): empty space keeps the selection mark.
    void UserDoubleClick(int id, int row);
    void UserScroll(int id, ScrollCode code, int position);
    void UserMouse(MouseAction action, Point point);
    void UserFocus(int id);
    // An arrow key on a focused frame: a step of dx, dy pixels.
    void UserArrowKey(int id, int dx, int dy);
    // Enter: the focused push button, else the default button when enabled, else OK.
    void UserEnter();
    // Escape and the close box: Cancel, unless a Cancel button is there and disabled.
    void UserEscape();
    void UserClose();
    void Paint(PaintContext& paint);

    // For the dialog and its controls.
    void EndDialog(int result);
    void SetCaption(WStringView caption);
    void SetIcon(const Bitmap& icon);
    void SetFocus(int id);
    void Redraw(const Rect& area, bool erase, bool now);
    void PostClose();
    void Changed(const ControlState& control, ControlAspect aspect);
    void RowChanged(const ControlState& control, int row, RowChange change);
    void Notify(Notification notification, int id);
    void Command(int id);

private:
    template <class Action>
    void Guarded(Action&& action);
    bool Accepting() const { return m_running && !m_ended; }
    void FocusFirstTabStop();
    void CheckRadio(const ControlState& radio);
    void PlaceRadioTabStop(const ControlState& radio);
    const ControlState* DefaultButton() const;

    Dialog& m_dialog;
    const DialogTemplate& m_template;
    std::vector<std::unique_ptr<ControlState>> m_controls;
    WindowPeer* m_peer = nullptr;
    BaseUnits m_units;
    Size m_clientSize;
    WString m_caption;
    std::optional<Bitmap> m_icon;
    int m_focusId = 0;
    bool m_running = false;
    bool m_ended = false;
    int m_result = -1;
    std::exception_ptr m_failure;
};

}  // namespace zyld::kit
