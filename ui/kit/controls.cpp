/*
 * Implements the control classes as thin handles on a ControlState, so that handles on the same
 * control see the same values. A setter changes the state first and then reports the aspect to the
 * DialogWindow, which therefore finds the new value in place. A handle may have no state: its
 * getters then give empty or neutral values, and its setters do nothing or return a failure value.
 * Single list view rows are reported through RowChanged, other changes through Changed.
 */
#include "ui/kit/controls.h"

#include <algorithm>

#include "ui/kit/dialog_window.h"

namespace zyld::kit {
namespace {

// Folds the letters A to Z only; accented capitals, for instance, stay distinct from their small
// letters.
char16_t Folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualIgnoringCase(WStringView a, WStringView b) {
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

// Orders by UTF-16 code unit after folding, not by the rules of a language. A text that begins
// another comes before it, as "Tab" before "Table".
bool LessIgnoringCase(WStringView a, WStringView b) {
    return std::ranges::lexicographical_compare(
        a, b, [](char16_t x, char16_t y) { return Folded(x) < Folded(y); });
}

bool InRange(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

}  // namespace

// Keeps only pointers, so the window and the state must outlive the handle. The state may be null,
// the window not.
Control::Control(DialogWindow& window, ControlState* state) : m_window(&window), m_state(state) {}

// Dereferences the state without a test; each caller has already returned when it is null.
void Control::Changed(ControlAspect aspect) { m_window->Changed(*m_state, aspect); }

WString Control::GetWindowText() const { return m_state ? m_state->text : WString(); }

int Control::GetWindowTextLength() const {
    return m_state ? static_cast<int>(m_state->text.size()) : 0;
}

void Control::SetWindowText(WStringView text) {
    if (!m_state) return;
    m_state->text = WString(text);
    if (m_state->kind == ControlKind::ComboBox && m_state->Has(kComboDropList)) {
        // A drop-down list shows its selection only: the text selects the matching item.
        const int found = ComboBox(*m_window, m_state).FindStringExact(-1, text);
        // The item's own spelling replaces the text given: "arial" selects and shows "Arial".
        // Without a match nothing is selected and the text becomes empty.
        m_state->selected = found;
        m_state->text = found >= 0 ? m_state->items[static_cast<std::size_t>(found)] : WString();
        Changed(ControlAspect::Items);
    }
    Changed(ControlAspect::Text);
    // Comes last, so that whatever the notification sets off finds the new text in the state. It
    // is sent even when the text is the same as before, so code that answers it by setting the
    // text again must know when to stop.
    if (m_state->kind == ControlKind::Edit) m_window->Notify(Notification::Changed, m_state->id);
}

void Control::EnableWindow(bool enable) {
    // Setting the value it already has reports nothing, which spares the backend needless work.
    if (!m_state || m_state->enabled == enable) return;
    m_state->enabled = enable;
    Changed(ControlAspect::Enabled);
}

bool Control::IsWindowEnabled() const { return m_state && m_state->enabled; }

void Control::ShowWindow(bool show) {
    if (!m_state || m_state->visible == show) return;
    m_state->visible = show;
    Changed(ControlAspect::Visible);
}

bool Control::IsWindowVisible() const { return m_state && m_state->visible; }

void Control::SetFocus() {
    if (m_state) m_window->SetFocus(m_state->id);
}

void Control::SetAccessibleValue(WStringView value) {
    if (!m_state || m_state->accessibleValue == value) return;
    m_state->accessibleValue = WString(value);
    Changed(ControlAspect::AccessibleValue);
}

Rect Control::GetWindowRect() const { return m_state ? m_state->rect : Rect{}; }

Rect Control::GetClientRect() const { return m_state ? m_state->ClientRect() : Rect{}; }

Rect Control::ClientToDialog(const Rect& rect) const {
    if (!m_state) return rect;
    // The same one-pixel border that ClientRect takes off: in a bordered control at (10, 20),
    // client point (0, 0) is (11, 21) in the dialog.
    const int border = m_state->Has(kBorder) ? 1 : 0;
    return rect.Offset(m_state->rect.left + border, m_state->rect.top + border);
}

void Control::MoveWindow(const Rect& rect) {
    if (!m_state) return;
    m_state->rect = rect;
    Changed(ControlAspect::Geometry);
}

bool Button::Accepts(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton ||
           kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
}

int Button::GetCheck() const { return m_state ? m_state->check : kUnchecked; }

// Changes this button only; the checks of other radio buttons in its group are not touched here.
void Button::SetCheck(int check) {
    if (!m_state) return;
    m_state->check = check;
    Changed(ControlAspect::Check);
}

void Edit::LimitText(int count) {
    if (!m_state) return;
    // Negative counts become 0, which means no limit. Text already longer than the limit is not
    // shortened.
    m_state->textLimit = std::max(count, 0);
    Changed(ControlAspect::TextLimit);
}

int Edit::GetLimitText() const { return m_state ? m_state->textLimit : 0; }

bool Edit::IsPassword() const { return m_state && m_state->Has(kPassword); }

int ComboBox::GetCount() const { return m_state ? static_cast<int>(m_state->items.size()) : 0; }

WString ComboBox::GetLBText(int index) const {
    if (!m_state || !InRange(index, m_state->items.size())) return WString();
    return m_state->items[static_cast<std::size_t>(index)];
}

int ComboBox::AddString(WStringView text) {
    if (!m_state) return kError;
    int index = GetCount();
    if (m_state->Has(kSorted)) {
        // Goes before the first item that sorts after the text, so equal items keep the order they
        // were added in: "b" added to "a", "B", "c" gets index 2. This counts on the items being
        // in order already, which InsertString does not check.
        const auto after = std::ranges::find_if(
            m_state->items, [&](const WString& item) { return LessIgnoringCase(text, item); });
        index = static_cast<int>(after - m_state->items.begin());
    }
    return InsertString(index, text);
}

int ComboBox::InsertString(int index, WStringView text) {
    if (!m_state) return kError;
    // -1 appends, and so does an index equal to the count; anything beyond that is refused.
    if (index == -1) index = GetCount();
    if (index < 0 || index > GetCount()) return kError;
    m_state->items.insert(m_state->items.begin() + index, WString(text));
    // Keeps the selection on the same item: with item 2 selected, an insertion at 1 makes it 3. No
    // selection, being -1, is below every valid index and stays.
    if (m_state->selected >= index) ++m_state->selected;
    Changed(ControlAspect::Items);
    return index;
}

int ComboBox::DeleteString(int index) {
    if (!m_state || !InRange(index, m_state->items.size())) return kError;
    m_state->items.erase(m_state->items.begin() + index);
    // A drop-down list loses its text with the selected item, while a combo box with an edit field
    // keeps what stands there. An earlier item's removal only moves the selected index down by
    // one.
    if (m_state->selected == index) {
        m_state->selected = -1;
        if (m_state->Has(kComboDropList)) m_state->text.clear();
    } else if (m_state->selected > index) {
        --m_state->selected;
    }
    Changed(ControlAspect::Items);
    Changed(ControlAspect::Text);
    return GetCount();
}

void ComboBox::ResetContent() {
    if (!m_state) return;
    m_state->items.clear();
    m_state->selected = -1;
    m_state->text.clear();
    Changed(ControlAspect::Items);
    Changed(ControlAspect::Text);
}

int ComboBox::GetCurSel() const { return m_state ? m_state->selected : kError; }

int ComboBox::SetCurSel(int index) {
    if (!m_state) return kError;
    const bool valid = InRange(index, m_state->items.size());
    // An invalid index clears the selection, so -1 is the way to select nothing, although the
    // result is then kError as well. Only a drop-down list also loses its text.
    m_state->selected = valid ? index : -1;
    if (valid) {
        m_state->text = m_state->items[static_cast<std::size_t>(index)];
    } else if (m_state->Has(kComboDropList)) {
        m_state->text.clear();
    }
    Changed(ControlAspect::Items);
    Changed(ControlAspect::Text);
    return valid ? index : kError;
}

int ComboBox::FindStringExact(int startAfter, WStringView text) const {
    if (!m_state) return kError;
    const int count = GetCount();
    for (int step = 1; step <= count; ++step) {
        // Searches from the item after startAfter, wraps round and ends with startAfter itself: of
        // 4 items, 2 gives the order 3, 0, 1, 2, and -1 starts at 0. With no items the loop does
        // not run, so there is no division by zero.
        const int index = (std::max(startAfter, -1) + step) % count;
        if (EqualIgnoringCase(m_state->items[static_cast<std::size_t>(index)], text)) return index;
    }
    return kError;
}

int ListView::InsertColumn(int index, WStringView title, int width) {
    if (!m_state || index < 0) return -1;
    // An index past the end appends, so callers need the returned one. Existing rows are left
    // alone: their texts keep their positions.
    index = std::min(index, GetColumnCount());
    m_state->columns.insert(m_state->columns.begin() + index, ListColumn{WString(title), width});
    Changed(ControlAspect::Columns);
    return index;
}

int ListView::GetColumnCount() const {
    return m_state ? static_cast<int>(m_state->columns.size()) : 0;
}

WString ListView::GetColumnTitle(int column) const {
    if (!m_state || !InRange(column, m_state->columns.size())) return WString();
    return m_state->columns[static_cast<std::size_t>(column)].title;
}

int ListView::GetColumnWidth(int column) const {
    if (!m_state || !InRange(column, m_state->columns.size())) return 0;
    return m_state->columns[static_cast<std::size_t>(column)].width;
}

int ListView::InsertItem(int index, WStringView text) {
    if (!m_state || index < 0) return -1;
    index = std::min(index, GetItemCount());
    // The text becomes that of column 0, and the row starts unselected. The other columns read as
    // empty until SetItemText fills them.
    m_state->rows.insert(m_state->rows.begin() + index, ListRow{{WString(text)}, false});
    RowChanged(index, RowChange::Inserted);
    return index;
}

bool ListView::SetItemText(int row, int column, WStringView text) {
    if (!m_state || !InRange(row, m_state->rows.size()) || column < 0) return false;
    std::vector<WString>& texts = m_state->rows[static_cast<std::size_t>(row)].texts;
    // The row grows just far enough: one with a single text, set at column 3, gets four, with 1
    // and 2 empty. The column itself need not have been inserted yet.
    if (texts.size() <= static_cast<std::size_t>(column)) texts.resize(column + 1);
    texts[static_cast<std::size_t>(column)] = WString(text);
    RowChanged(row, RowChange::TextChanged);
    return true;
}

WString ListView::GetItemText(int row, int column) const {
    if (!m_state || !InRange(row, m_state->rows.size()) || column < 0) return WString();
    const std::vector<WString>& texts = m_state->rows[static_cast<std::size_t>(row)].texts;
    return InRange(column, texts.size()) ? texts[static_cast<std::size_t>(column)] : WString();
}

int ListView::GetItemCount() const { return m_state ? static_cast<int>(m_state->rows.size()) : 0; }

bool ListView::DeleteAllItems() {
    if (!m_state) return false;
    m_state->rows.clear();
    // Both are row indexes and would point at rows that are gone.
    m_state->selectionMark = -1;
    m_state->shownRow = -1;
    Changed(ControlAspect::Rows);
    return true;
}

bool ListView::SetItemSelected(int row, bool selected) {
    if (!m_state || !InRange(row, m_state->rows.size())) return false;
    // Other rows are cleared only when one is being selected; deselecting a row leaves the rest as
    // they are.
    if (selected && m_state->Has(kSingleSelection)) {
        for (ListRow& other : m_state->rows) other.selected = false;
    }
    m_state->rows[static_cast<std::size_t>(row)].selected = selected;
    Changed(ControlAspect::Rows);
    return true;
}

bool ListView::IsItemSelected(int row) const {
    return m_state && InRange(row, m_state->rows.size()) &&
           m_state->rows[static_cast<std::size_t>(row)].selected;
}

int ListView::GetSelectionMark() const { return m_state ? m_state->selectionMark : -1; }

int ListView::SetSelectionMark(int row) {
    if (!m_state) return -1;
    const int previous = m_state->selectionMark;
    // Stored without a range check and without reporting a change; the selected rows do not follow
    // it.
    m_state->selectionMark = row;
    return previous;
}

bool ListView::EnsureVisible(int row) {
    if (!m_state || !InRange(row, m_state->rows.size())) return false;
    m_state->shownRow = row;
    Changed(ControlAspect::ShownRow);
    return true;
}

std::uint32_t ListView::GetExtendedStyle() const { return m_state ? m_state->extendedStyle : 0; }

void ListView::SetExtendedStyle(std::uint32_t style) {
    if (!m_state) return;
    m_state->extendedStyle = style;
    Changed(ControlAspect::ExtendedStyle);
}

// Filling a list row by row costs each row its own change, never a pass over the others.
void ListView::RowChanged(int row, RowChange change) {
    m_window->RowChanged(*m_state, row, change);
}

void Slider::SetRange(int minimum, int maximum, bool) {
    if (!m_state) return;
    m_state->rangeMin = minimum;
    // A maximum below the minimum is raised to it, so 10 and 5 give the range 10 to 10. std::clamp
    // needs its bounds in this order, here and in SetPos.
    m_state->rangeMax = std::max(minimum, maximum);
    // A position outside the new range moves to its nearer end: 80 becomes 50 when the range turns
    // into 0 to 50.
    m_state->position = std::clamp(m_state->position, m_state->rangeMin, m_state->rangeMax);
    Changed(ControlAspect::Range);
}

int Slider::GetRangeMin() const { return m_state ? m_state->rangeMin : 0; }

int Slider::GetRangeMax() const { return m_state ? m_state->rangeMax : 0; }

void Slider::SetPos(int position) {
    if (!m_state) return;
    m_state->position = std::clamp(position, m_state->rangeMin, m_state->rangeMax);
    // The Range aspect covers the position too. It is reported even when clamping leaves the
    // position unchanged.
    Changed(ControlAspect::Range);
}

int Slider::GetPos() const { return m_state ? m_state->position : 0; }

// Names the same kinds as ControlState::IsStatic; a new static kind belongs in both.
bool Static::Accepts(ControlKind kind) {
    return kind == ControlKind::Text || kind == ControlKind::GroupBox ||
           kind == ControlKind::Icon || kind == ControlKind::BlackFrame;
}

}  // namespace zyld::kit
