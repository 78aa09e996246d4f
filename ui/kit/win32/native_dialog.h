#pragma once

#include <exception>
#include <vector>

#include "ui/kit/dialog_window.h"
#include "ui/kit/win32/gdi.h"
#include "ui/kit/win32/windows_api.h"

namespace zyld::kit::win32 {

class Win32Backend;

// A running dialog as a real window of the system: the dialog manager makes the window and its
// controls from the template, this class keeps them in step with the kit's state and hands
// what the user does to the kit. The kit's state is the one truth; a control's own state is set
// from it, and the user's changes reach the kit before anything else sees them.
class NativeDialog : public WindowPeer {
public:
    NativeDialog(DialogWindow& window, Win32Backend& backend);
    NativeDialog(const NativeDialog&) = delete;
    NativeDialog& operator=(const NativeDialog&) = delete;
    ~NativeDialog() override;

    // The dialog procedure; its parameter is the NativeDialog.
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // What frames the dialog paints on (the preview) add to a static control: they take the
    // focus, show it, and hand the arrow keys to the kit. Its data is the NativeDialog.
    static LRESULT CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR subclass, DWORD_PTR data);

    HWND Handle() const { return m_hwnd; }
    // Whether WM_INITDIALOG came, so that the kit's run has begun and must be finished.
    bool Started() const { return m_started; }
    // The static texts that do not show whole: wider or taller than their controls.
    std::vector<WString> CutTexts() const;
    // What went wrong in this class's own work (not in a handler, which the kit keeps).
    void RethrowFailure();

    void ControlChanged(const ControlState& control, ControlAspect aspect) override;
    void RowChanged(const ControlState& control, int row, RowChange change) override;
    void CaptionChanged() override;
    void IconChanged() override;
    void FocusChanged() override;
    void Redraw(const Rect& area, bool erase, bool now) override;
    void PostClose() override;
    void Ended() override;

private:
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DispatchToFrame(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
    // Keeps what this class's own work threw for RethrowFailure, and ends the dialog.
    void Fail();
    void Start(HWND hwnd);
    void ShowAll(const ControlState& control);
    // The layout step: every static text gets the lines it needs in the dialog's font (the
    // kit's FitTexts), and the window grows by the difference.
    void FitTexts();
    HWND ControlWindow(const ControlState& control) const;
    const ControlState* StateOf(HWND child) const;
    void Write(const ControlState& control, ControlAspect aspect);

    void OnCommand(int id, int code, HWND child);
    void OnNotify(const NMHDR& header);
    void OnScroll(int code, HWND child);
    void OnMouse(MouseAction action, LPARAM lParam);
    void OnPaint(HDC dc, const RECT& area);
    // A click on a frame gives it the focus, as the mouse passes through it to the dialog.
    void FocusFrameAt(LPARAM lParam);
    void OnFrameFocus(HWND frame, bool gained);
    void PaintFrameFocus(HWND frame);

    void SetText(HWND child, const ControlState& control);
    void SetItems(HWND child, const ControlState& control);
    void SetColumns(HWND child, const ControlState& control);
    void SetRows(HWND child, const ControlState& control);
    void SetGeometry(HWND child, const ControlState& control);
    void SetEnabled(HWND child, const ControlState& control);
    // Tab reaches a group of radio buttons at its checked one, its first when none is; the
    // arrow keys move within the group.
    // The focus rests on the list view's marked row, where the arrow keys then start.
    void MarkRows();
    // After the layout: a dialog larger than its monitor's work area scrolls inside a window
    // that fits it, on that monitor.
    void FitToWorkArea();
    void OnDialogScroll(int bar, int code);
    void ScrollTo(Point offset);
    // Kit coordinates (the whole client area) and the window's, which scroll.
    Point KitPoint(LPARAM lParam) const;
    RECT WindowRect(const Rect& kit) const;

    DialogWindow& m_window;
    Win32Backend& m_backend;
    HWND m_hwnd = nullptr;
    std::vector<std::pair<const ControlState*, HWND>> m_controls;  // in template order
    bool m_started = false;
    Point m_scroll;  // how far the client area is scrolled, on a screen too small for it
    Size m_page;     // the client area the window shows of it while it scrolls
    // Set while the kit's state is written into the controls: the notifications that causes
    // are the program's own, not the user's.
    int m_writing = 0;
    OwnedIcon m_icon;
    std::exception_ptr m_failure;
};

}  // namespace zyld::kit::win32
