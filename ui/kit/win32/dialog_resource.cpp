/*
 * Turns a kit dialog template into the binary extended dialog template of Windows, held in memory
 * as 16-bit words. BuildDialogResource writes the header, the font and then one item per control
 * through a ResourceWriter that appends; WriteControl goes back only to fill in the style. The
 * reader finds fields by their position, so their order and widths, the item count and the padding
 * must stay exactly as the format has them.
 */
#include "ui/kit/win32/dialog_resource.h"

#include "ui/kit/win32/windows_api.h"

namespace zyld::kit::win32 {
namespace {

// Classes the system knows by ordinal; the common controls by name.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kEditClass = 0x0081;
constexpr std::uint16_t kStaticClass = 0x0082;
constexpr std::uint16_t kComboBoxClass = 0x0085;
// Written in front of a number where a text could stand, to tell the two apart.
constexpr std::uint16_t kOrdinal = 0xFFFF;

class ResourceWriter {
public:
    std::vector<std::uint16_t>& Words() { return m_words; }

    void Word(std::uint32_t value) { m_words.push_back(static_cast<std::uint16_t>(value)); }
    void Dword(std::uint32_t value) {
        // Low word first, as a little-endian 32-bit value lies in memory.
        Word(value & 0xFFFF);
        Word(value >> 16);
    }
    void Text(WStringView text) {
        for (const WChar unit : text) Word(unit);
        // An empty text is this zero alone.
        Word(0);
    }
    void Ordinal(std::uint16_t value) {
        Word(kOrdinal);
        Word(value);
    }
    void Rect(const DialogRect& rect) {
        for (const int value : {rect.x, rect.y, rect.width, rect.height}) {
            // Keeps the 16-bit two's complement form of a negative value: -1 becomes 0xFFFF.
            Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
        }
    }
    // Items start on a four-byte boundary.
    void AlignToDword() {
        // Counted from the start of the resource: a word is two bytes, so an odd count needs one
        // word of padding.
        if (m_words.size() % 2 != 0) Word(0);
    }

private:
    std::vector<std::uint16_t> m_words;
};

std::uint32_t CommonStyle(const ControlTemplate& control) {
    std::uint32_t style = WS_CHILD;
    // The kit marks the exception, so a control without kHidden is visible.
    if ((control.style & kHidden) == 0) style |= WS_VISIBLE;
    if ((control.style & kDisabled) != 0) style |= WS_DISABLED;
    if ((control.style & kTabStop) != 0) style |= WS_TABSTOP;
    if ((control.style & kGroup) != 0) style |= WS_GROUP;
    if ((control.style & kBorder) != 0) style |= WS_BORDER;
    if ((control.style & kVerticalScroll) != 0) style |= WS_VSCROLL;
    return style;
}

std::uint32_t EditStyle(std::uint32_t kit) {
    std::uint32_t style = ES_LEFT;
    if ((kit & kPassword) != 0) style |= ES_PASSWORD;
    if ((kit & kAutoHScroll) != 0) style |= ES_AUTOHSCROLL;
    if ((kit & kMultiLine) != 0) style |= ES_MULTILINE;
    return style;
}

std::uint32_t ComboStyle(std::uint32_t kit) {
    // Without kComboDropList the user can also type a value that is not in the list.
    std::uint32_t style = (kit & kComboDropList) != 0 ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
    if ((kit & kAutoHScroll) != 0) style |= CBS_AUTOHSCROLL;
    if ((kit & kSorted) != 0) style |= CBS_SORT;
    return style;
}

std::uint32_t ListViewStyle(std::uint32_t kit) {
    std::uint32_t style = 0;
    if ((kit & kReport) != 0) style |= LVS_REPORT;
    if ((kit & kSingleSelection) != 0) style |= LVS_SINGLESEL;
    if ((kit & kShowSelectionAlways) != 0) style |= LVS_SHOWSELALWAYS;
    return style;
}

std::uint32_t TextStyle(std::uint32_t kit) {
    // Right alignment wins when both flags are set.
    if ((kit & kRightAligned) != 0) return SS_RIGHT;
    if ((kit & kCentered) != 0) return SS_CENTER;
    return SS_LEFT;
}

// The window class and the style bits of the control's own class.
void WriteClassAndStyle(const ControlTemplate& control, std::uint32_t& style, ResourceWriter& out) {
    // Each case adds its bits to the style passed in and appends the class, so the call must come
    // where the item's class field belongs.
    switch (control.kind) {
        case ControlKind::PushButton:
            style |= BS_PUSHBUTTON;
            return out.Ordinal(kButtonClass);
        case ControlKind::DefaultPushButton:
            style |= BS_DEFPUSHBUTTON;
            return out.Ordinal(kButtonClass);
        case ControlKind::CheckBox:
            style |= BS_AUTOCHECKBOX;
            return out.Ordinal(kButtonClass);
        case ControlKind::RadioButton:
            style |= BS_AUTORADIOBUTTON;
            return out.Ordinal(kButtonClass);
        case ControlKind::GroupBox:
            style |= BS_GROUPBOX;
            return out.Ordinal(kButtonClass);
        case ControlKind::Edit:
            style |= EditStyle(control.style);
            return out.Ordinal(kEditClass);
        case ControlKind::ComboBox:
            style |= ComboStyle(control.style);
            return out.Ordinal(kComboBoxClass);
        case ControlKind::ListView:
            style |= ListViewStyle(control.style);
            return out.Text(u"SysListView32");
        case ControlKind::Slider:
            style |= TBS_HORZ | ((control.style & kNoTicks) != 0 ? TBS_NOTICKS : TBS_AUTOTICKS);
            return out.Text(u"msctls_trackbar32");
        case ControlKind::Text:
            style |= TextStyle(control.style);
            return out.Ordinal(kStaticClass);
        case ControlKind::Icon:
            style |= SS_ICON;
            return out.Ordinal(kStaticClass);
        case ControlKind::BlackFrame:
            style |= SS_BLACKFRAME;
            return out.Ordinal(kStaticClass);
    }
}

void WriteControl(const ControlTemplate& control, ResourceWriter& out) {
    out.AlignToDword();
    out.Dword(0);  // help id
    out.Dword(0);  // extended style
    // An index, not a pointer: later appends may move the vector's storage.
    const std::size_t styleAt = out.Words().size();
    out.Dword(0);  // the style, known once the class is
    out.Rect(control.rect);
    out.Dword(static_cast<std::uint32_t>(control.id));
    std::uint32_t style = CommonStyle(control);
    WriteClassAndStyle(control, style, out);
    // A visible default push button whose only other flag is a tab stop has the style 0x50010001:
    // 0x0001 goes into the first word, 0x5001 into the second.
    out.Words()[styleAt] = static_cast<std::uint16_t>(style & 0xFFFF);
    out.Words()[styleAt + 1] = static_cast<std::uint16_t>(style >> 16);
    if (control.kind == ControlKind::Icon) {
        // An icon's title field holds the number of its icon resource, and its text is not
        // written.
        out.Ordinal(static_cast<std::uint16_t>(control.iconId));
    } else {
        out.Text(control.text);
    }
    out.Word(0);  // no creation data
}

}  // namespace

std::vector<std::uint16_t> BuildDialogResource(const DialogTemplate& dialogTemplate) {
    ResourceWriter out;
    out.Word(1);       // version
    out.Word(0xFFFF);  // the extended form
    out.Dword(0);      // help id
    out.Dword(dialogTemplate.showInTaskBar ? WS_EX_APPWINDOW : 0);
    // DS_SETFONT announces the font fields written after the caption, so the two must stay
    // together. DS_CENTER places the window, which is why the rectangle below can start at 0, 0.
    out.Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
    // Has to match the number of items the loop at the end writes.
    out.Word(static_cast<std::uint32_t>(dialogTemplate.controls.size()));
    out.Rect({0, 0, dialogTemplate.width, dialogTemplate.height});
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(dialogTemplate.caption);
    out.Word(static_cast<std::uint32_t>(dialogTemplate.font.pointSize));
    out.Word(FW_NORMAL);
    out.Word(DEFAULT_CHARSET << 8);  // not italic, then the character set
    out.Text(dialogTemplate.font.face);
    for (const ControlTemplate& control : dialogTemplate.controls) WriteControl(control, out);
    // Words() returns a reference, so without the move the vector would be copied.
    return std::move(out.Words());
}

}  // namespace zyld::kit::win32
