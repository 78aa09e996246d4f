#pragma once

#include <cstdint>

#include "platform/wide_string.h"
#include "ui/kit/control_state.h"

namespace zyld::kit {

class DialogWindow;

// A dialog's child control, by reference: the state lives in the kit as long as the dialog
// object does. A control object that is not bound (no such control, or another kind) does
// nothing and reads as empty.
class Control {
public:
    Control() = default;
    Control(DialogWindow& window, ControlState* state);

    static bool Accepts(ControlKind) { return true; }

    bool IsBound() const { return m_state != nullptr; }
    int GetDlgCtrlID() const { return m_state ? m_state->id : 0; }
    const ControlState* State() const { return m_state; }

    WString GetWindowText() const;
    int GetWindowTextLength() const;
    // Setting an edit's text notifies its dialog that the text changed.
    void SetWindowText(WStringView text);

    void EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    void ShowWindow(bool show);
    bool IsWindowVisible() const;
    void SetFocus();
    // The value a screen reader reads for a control that shows it only as a picture.
    void SetAccessibleValue(WStringView value);

    // The outer rectangle in the dialog's client coordinates.
    Rect GetWindowRect() const;
    // The client area, from (0, 0).
    Rect GetClientRect() const;
    // A rectangle of the control's client area in the dialog's client coordinates.
    Rect ClientToDialog(const Rect& rect) const;
    // Places the control; the rectangle is in the dialog's client coordinates.
    void MoveWindow(const Rect& rect);

protected:
    void Changed(ControlAspect aspect);

    DialogWindow* m_window = nullptr;
    ControlState* m_state = nullptr;
};

// Push buttons, check boxes and radio buttons.
class Button : public Control {
public:
    using Control::Control;
    static bool Accepts(ControlKind kind);

    int GetCheck() const;
    void SetCheck(int check);
};

class Edit : public Control {
public:
    using Control::Control;
    static bool Accepts(ControlKind kind) { return kind == ControlKind::Edit; }

    // The most characters the user can type or paste; a longer text set by the program stays.
    void LimitText(int count);
    int GetLimitText() const;
    bool IsPassword() const;
};

// A combo box with an edit field (the user may type free text) or a drop-down list.
class ComboBox : public Control {
public:
    using Control::Control;
    static bool Accepts(ControlKind kind) { return kind == ControlKind::ComboBox; }
    static constexpr int kError = -1;

    int GetCount() const;
    WString GetLBText(int index) const;
    // Appends (or, for a sorted list, inserts in order); the new item's index.
    int AddString(WStringView text);
    // Inserts before index (-1 appends); the new item's index, kError for a bad index.
    int InsertString(int index, WStringView text);
    // The number of items left, kError for a bad index.
    int DeleteString(int index);
    void ResetContent();
    int GetCurSel() const;
    // Selects an item and shows its text; -1 or a bad index clears the selection and gives kError.
    int SetCurSel(int index);
    // The first item after startAfter whose text equals text (ignoring case), searching from
    // the top for -1; kError when none.
    int FindStringExact(int startAfter, WStringView text) const;
};

// A list view in report mode.
class ListView : public Control {
public:
    using Control::Control;
    static bool Accepts(ControlKind kind) { return kind == ControlKind::ListView; }

    int InsertColumn(int index, WStringView title, int width);
    int GetColumnCount() const;
    WString GetColumnTitle(int column) const;
    int GetColumnWidth(int column) const;

    // Inserts a row before index (at the end when index is the count or beyond); its index,
    // -1 for a negative index.
    int InsertItem(int index, WStringView text);
    bool SetItemText(int row, int column, WStringView text);
    WString GetItemText(int row, int column) const;
    int GetItemCount() const;
    // Removes every row; the selection mark then names no row (-1).
    bool DeleteAllItems();

    // In a single-selection list, selecting a row deselects the others.
    bool SetItemSelected(int row, bool selected);
    bool IsItemSelected(int row) const;
    // The row last selected by the user or the program. It is kept as set, also when it names
    // no row.
    int GetSelectionMark() const;
    int SetSelectionMark(int row);
    // Scrolls the list so that the row is in view; false when there is no such row.
    bool EnsureVisible(int row);

    std::uint32_t GetExtendedStyle() const;
    void SetExtendedStyle(std::uint32_t style);

private:
    void RowChanged(int row, RowChange change);
};

// A horizontal trackbar.
class Slider : public Control {
public:
    using Control::Control;
    static bool Accepts(ControlKind kind) { return kind == ControlKind::Slider; }

    void SetRange(int minimum, int maximum, bool redraw = false);
    int GetRangeMin() const;
    int GetRangeMax() const;
    // Kept inside the range.
    void SetPos(int position);
    int GetPos() const;
};

// Static text, group boxes, icons and frames.
class Static : public Control {
public:
    using Control::Control;
    static bool Accepts(ControlKind kind);
};

}  // namespace zyld::kit
