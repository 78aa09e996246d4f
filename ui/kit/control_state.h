#pragma once

#include <cstdint>
#include <vector>

#include "platform/wide_string.h"
#include "resources/dialog_template.h"
#include "ui/kit/geometry.h"

namespace zyld::kit {

// Ids of the standard buttons, and the results of dialogs and message boxes.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Check states of buttons.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;

// Extended style of a list view: a click anywhere in a row selects the whole row.
inline constexpr std::uint32_t kListFullRowSelect = 0x20;

struct ListColumn {
    WString title;
    int width = 0;
};

struct ListRow {
    std::vector<WString> texts;  // one per column; missing ones read as empty
    bool selected = false;
};

// What one control is while its dialog runs. The kit owns it; the dialog's code changes it
// through the control classes, the user through the backend, and the backend shows it.
struct ControlState {
    const ControlTemplate* source = nullptr;
    int id = -1;
    ControlKind kind = ControlKind::Text;
    std::uint32_t style = kStyleNone;
    Rect rect;  // outer rectangle in the dialog's client coordinates
    WString text;
    // What a screen reader reads as the control's value where the control cannot say it itself
    // (the placement preview: where the image stands); empty for none.
    WString accessibleValue;
    bool visible = true;
    bool enabled = true;
    // Tab stops here: where the template says so and on the frames the dialog paints on, but in
    // a group of radio buttons only at the checked one (the first when none is).
    bool tabStop = false;
    int check = kUnchecked;  // check boxes and radio buttons
    int textLimit = 0;       // edits: the most characters the user can enter; 0 = no limit
    // Combo boxes: the items and the selected one (-1 none). The text is the edit field's, or
    // for a drop-down list the selected item's.
    std::vector<WString> items;
    int selected = -1;
    // List views.
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    int selectionMark = -1;
    int shownRow = -1;  // the row the program last had scrolled into view; -1 none
    std::uint32_t extendedStyle = 0;
    // Sliders.
    int rangeMin = 0;
    int rangeMax = 100;
    int position = 0;

    bool Has(std::uint32_t bits) const { return (style & bits) == bits; }
    bool IsStatic() const;
    // Reacts to the keyboard or mouse (not a static decoration).
    bool IsInteractive() const { return !IsStatic(); }
    bool IsPushButton() const;
    // The client area: the outer rectangle less its border, from (0, 0).
    Rect ClientRect() const;
};

// A change of one list view row, which a backend can show without going over the others.
enum class RowChange {
    Inserted,     // a new row at its index; the rows after it moved down by one
    TextChanged,  // the texts of the row
};

// What changed in a control, for the backend that shows it.
enum class ControlAspect {
    Text,
    Enabled,
    Visible,
    Geometry,
    Check,
    Items,  // combo box items or selection
    Columns,
    Rows,      // list view rows, texts or selection
    ShownRow,  // a list view row to scroll into view
    Range,     // slider range or position
    TextLimit,
    TabStop,
    ExtendedStyle,
    AccessibleValue,
};

}  // namespace zyld::kit
