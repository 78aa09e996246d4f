#pragma once

#include "platform/wide_string.h"
#include "resources/dialog_template.h"
#include "ui/kit/controls.h"
#include "ui/kit/data_exchange.h"
#include "ui/kit/dialog_window.h"
#include "ui/kit/message_map.h"

namespace zyld::kit {

// A modal dialog made from a template. Derived dialogs fill the handler table in their
// constructor, bind and exchange their members in DoDataExchange, and override the
// initialisation, OK and Cancel steps.
class Dialog {
public:
    explicit Dialog(const DialogTemplate& dialogTemplate);
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    virtual ~Dialog() = default;

    // Shows the dialog and returns when it has ended: its EndDialog result, or -1 when it could
    // not be shown. One object may be shown again; its controls start afresh each time.
    int DoModal();
    void EndDialog(int result);

    const DialogTemplate& Template() const { return m_window.Template(); }
    // The running window, for backends and tests.
    DialogWindow& Window() { return m_window; }

protected:
    // Binds the controls and pushes the members into them; true lets the kit put the focus on
    // the first control in tab order.
    virtual bool OnInitDialog();
    // Takes the members from the controls and ends with OK; stays open when that fails.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(DataExchange& exchange);

    // Exchanges the members with the controls: from them when saveAndValidate, else into
    // them. False when a check failed (the user has been told; the focus is on the control).
    bool UpdateData(bool saveAndValidate = true);

    MessageMap& Messages() { return m_messages; }

    // A control by id; unbound when there is none of that kind.
    template <class T = Control>
    T Item(int id) {
        ControlState* state = m_window.Find(id);
        return state != nullptr && T::Accepts(state->kind) ? T(m_window, state) : T();
    }

    void SetWindowText(WStringView caption) { m_window.SetCaption(caption); }
    const WString& GetWindowText() const { return m_window.Caption(); }
    void SetIcon(const Bitmap& icon) { m_window.SetIcon(icon); }
    Rect GetClientRect() const;
    // Repaints part of the dialog at once (with or without erasing the background first).
    void RedrawNow(const Rect& area, bool erase) { m_window.Redraw(area, erase, true); }
    // Repaints the whole dialog soon.
    void Invalidate() { m_window.Redraw(GetClientRect(), true, false); }
    // Asks the dialog to close, as the close box does, once the current message is handled.
    void PostClose() { m_window.PostClose(); }

private:
    friend class DialogWindow;

    MessageMap m_messages;
    DialogWindow m_window;
};

}  // namespace zyld::kit
