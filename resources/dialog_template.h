#pragma once

#include <cstdint>
#include <span>

#include "platform/wide_string.h"

// A dialog template is data: resources/ holds one for each dialog and language, and the kit makes
// its dialogs from it, as a dialog manager reads a dialog resource. The types are the kit's
// vocabulary, kept here below the kit so that the data needs none of the kit's code.
namespace zyld::kit {

// A rectangle in dialog units: x, y of the top-left corner, width, height.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class ControlKind {
    PushButton,
    DefaultPushButton,
    CheckBox,     // an auto check box
    RadioButton,  // an auto radio button; kGroup marks the first of its group
    Edit,
    ComboBox,  // see kComboEditable / kComboDropList
    ListView,
    Slider,
    Text,  // static text
    GroupBox,
    Icon,        // static picture of an icon resource (iconId)
    BlackFrame,  // static frame, the preview surface
};

// Style bits of a control; which apply depends on its kind.
enum ControlStyle : std::uint32_t {
    kStyleNone = 0,
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kTabStop = 1u << 2,
    kGroup = 1u << 3,
    kPassword = 1u << 4,          // edit: shows bullets
    kAutoHScroll = 1u << 5,       // edit, combo box edit field
    kRightAligned = 1u << 6,      // text
    kComboEditable = 1u << 7,     // combo box with an edit field (free text)
    kComboDropList = 1u << 8,     // combo box without an edit field
    kSorted = 1u << 9,            // combo box
    kReport = 1u << 10,           // list view
    kSingleSelection = 1u << 11,  // list view
    kShowSelectionAlways = 1u << 12,
    kBorder = 1u << 13,
    kNoTicks = 1u << 14,  // slider
    kVerticalScroll = 1u << 15,
    kMultiLine = 1u << 16,  // edit
    kCentered = 1u << 17,   // text
};

struct ControlTemplate {
    int id;  // -1 for controls without an id (static decoration)
    ControlKind kind;
    std::uint32_t style;
    WStringView text;
    DialogRect rect;
    int iconId = 0;  // for ControlKind::Icon
};

// The initial items of a drop-down list, stored with its dialog.
struct ListItems {
    int controlId;
    std::span<const WStringView> items;
};

struct DialogFont {
    WStringView face;
    int pointSize;
};

struct DialogTemplate {
    int id;
    WStringView caption;
    int width;   // dialog units
    int height;  // dialog units
    DialogFont font;
    bool showInTaskBar;
    std::span<const ControlTemplate> controls;  // in tab order
    std::span<const ListItems> listItems;
};

}  // namespace zyld::kit
