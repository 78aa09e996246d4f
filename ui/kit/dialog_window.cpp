/*
 * Keeps the state of a shown dialog and passes events between the backend and the dialog's code.
 * User input enters through the User methods, which first update the control's state, then report
 * it to the peer through Changed, and last call the dialog's handler, so a handler reads the new
 * state. Handlers run inside Guarded, which stores an exception and ends the dialog; Finish throws
 * it again once the modal run is over. Without a peer, state changes still take effect but nobody
 * is told.
 */
#include "ui/kit/dialog_window.h"

#include <algorithm>
#include <utility>

#include "ui/kit/controls.h"
#include "ui/kit/dialog.h"
#include "ui/kit/text_fit.h"

namespace zyld::kit {
namespace {

// A combo box's window is its closed height; the template's height includes the drop-down.
constexpr int kComboExtraHeight = 8;

std::vector<WString> InitialItems(const DialogTemplate& dialogTemplate, int id) {
    for (const ListItems& list : dialogTemplate.listItems) {
        if (list.controlId == id) return {list.items.begin(), list.items.end()};
    }
    return {};
}

}  // namespace

DialogWindow::DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate)
    : m_dialog(dialog), m_template(dialogTemplate) {}

void DialogWindow::Create(BaseUnits units) {
    m_units = units;
    // The state objects are allocated on the first showing and reset in place later, so pointers
    // to them held by control objects stay valid when the dialog is shown again.
    if (m_controls.empty()) {
        for (std::size_t i = 0; i < m_template.controls.size(); ++i) {
            m_controls.push_back(std::make_unique<ControlState>());
        }
    }
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const ControlTemplate& source = m_template.controls[i];
        ControlState& state = *m_controls[i];
        state = ControlState{};
        state.source = &source;
        state.id = source.id;
        state.kind = source.kind;
        state.style = source.style;
        state.rect = MapDialogRect(source.rect, units);
        // The smaller height wins: with units.y 16, a template height of 96 becomes 24, while one
        // of 20 stays 20.
        if (source.kind == ControlKind::ComboBox) {
            state.rect.bottom =
                state.rect.top + std::min(state.rect.Height(), units.y + kComboExtraHeight);
        }
        state.text = WString(source.text);
        state.visible = !state.Has(kHidden);
        state.enabled = !state.Has(kDisabled);
        // The frames the dialog paints on take the focus and the arrow keys.
        state.tabStop = state.Has(kTabStop) || state.kind == ControlKind::BlackFrame;
        state.items = InitialItems(m_template, source.id);
    }
    // This needs a second pass, because finding a radio button's group reads the styles of its
    // neighbours, which must all be filled in first.
    for (const auto& control : m_controls) {
        if (control->kind == ControlKind::RadioButton) PlaceRadioTabStop(*control);
    }
    const Rect client = MapDialogRect({0, 0, m_template.width, m_template.height}, units);
    m_clientSize = {client.Width(), client.Height()};
    m_caption = WString(m_template.caption);
    m_icon.reset();
    m_focusId = 0;
    m_ended = false;
    // The result stays -1 until EndDialog sets another.
    m_result = -1;
    m_failure = nullptr;
    m_running = true;
}

void DialogWindow::Initialize() {
    Guarded([&] {
        const bool focusFirst = m_dialog.OnInitDialog();
        // A false return leaves the focus as OnInitDialog set it. A dialog that ended during its
        // initialisation gets no focus change either.
        if (focusFirst && !m_ended) FocusFirstTabStop();
    });
}

bool DialogWindow::FitTexts(const std::function<int(const ControlState&)>& neededHeight) {
    // The layout has one entry per control in the same order, so index i means the same control in
    // both lists below.
    std::vector<FitControl> layout;
    for (const auto& control : m_controls) {
        FitControl fit{control->rect, std::nullopt, control->kind == ControlKind::GroupBox};
        if (control->kind == ControlKind::Text) fit.neededHeight = neededHeight(*control);
        layout.push_back(fit);
    }
    // The growth is added to the client height only after the loop, but the peer hears of each
    // moved control inside it.
    const int growth = kit::FitTexts(layout, m_clientSize.height);
    bool moved = growth > 0;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i]->rect == layout[i].rect) continue;
        m_controls[i]->rect = layout[i].rect;
        moved = true;
        Changed(*m_controls[i], ControlAspect::Geometry);
    }
    m_clientSize.height += growth;
    return moved;
}

void DialogWindow::Finish() {
    // The peer and the running flag are cleared before the throw, so the dialog can be shown again
    // even after a failure. The exchange empties m_failure, so the same exception is not thrown
    // twice.
    m_peer = nullptr;
    m_running = false;
    if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
}

template <class Action>
void DialogWindow::Guarded(Action&& action) {
    try {
        action();
    } catch (...) {
        // The first exception is the one kept; a later one is dropped. The result becomes Cancel
        // even if the handler had already ended the dialog with another.
        if (!m_failure) m_failure = std::current_exception();
        EndDialog(kIdCancel);
    }
}

// When several controls share an id, the first in template order is found. The window keeps
// ownership of the returned state.
ControlState* DialogWindow::Find(int id) {
    for (const auto& control : m_controls) {
        if (control->id == id) return control.get();
    }
    return nullptr;
}

const ControlState* DialogWindow::Find(int id) const {
    return const_cast<DialogWindow*>(this)->Find(id);
}

const ControlState* DialogWindow::ControlAt(Point point) const {
    for (const auto& control : m_controls) {
        // Where controls overlap, the first in template order wins. Disabled and hidden ones are
        // passed over, so a control beneath them can still be hit.
        if (control->IsInteractive() && control->visible && control->enabled &&
            control->rect.Contains(point)) {
            return control.get();
        }
    }
    return nullptr;
}

void DialogWindow::UserClick(int id) {
    Guarded([&] {
        ControlState* control = Find(id);
        if (!Accepting() || control == nullptr || !control->enabled || !control->visible) return;
        if (control->kind == ControlKind::CheckBox) {
            control->check = control->check == kChecked ? kUnchecked : kChecked;
            Changed(*control, ControlAspect::Check);
        } else if (control->kind == ControlKind::RadioButton) {
            CheckRadio(*control);
        }
        // The focus moves before the command runs, so a handler that sets the focus elsewhere has
        // the last word.
        SetFocus(id);
        Command(id);
    });
}

void DialogWindow::UserEditText(int id, WStringView text) {
    Guarded([&] {
        ControlState* control = Find(id);
        if (!Accepting() || control == nullptr || !control->enabled) return;
        const bool editable =
            control->kind == ControlKind::Edit ||
            (control->kind == ControlKind::ComboBox && !control->Has(kComboDropList));
        if (!editable || control->text == text) return;
        const std::size_t limit = static_cast<std::size_t>(control->textLimit);
        // A limit of 0 means none. A text the program made longer than the limit can still be
        // edited as long as it does not grow: with limit 10 and 15 characters present, 14 or 15
        // are accepted and 16 are refused.
        if (limit != 0 && text.size() > limit && text.size() > control->text.size()) return;
        control->text = WString(text);
        Changed(*control, ControlAspect::Text);
        if (control->kind == ControlKind::Edit) Notify(Notification::Changed, id);
    });
}

void DialogWindow::UserSelectItem(int id, int index) {
    Guarded([&] {
        ControlState* control = Find(id);
        if (!Accepting() || control == nullptr || control->kind != ControlKind::ComboBox ||
            !control->enabled || index < 0 ||
            static_cast<std::size_t>(index) >= control->items.size()) {
            return;
        }
        // The selection is set first, so the handler reads the new item. It is also notified when
        // the user picks the item that was already selected.
        ComboBox(*this, control).SetCurSel(index);
        Notify(Notification::SelectionChanged, id);
    });
}

void DialogWindow::UserSelectRow(int id, int row) {
    Guarded([&] {
        ControlState* control = Find(id);
        if (!Accepting() || control == nullptr || control->kind != ControlKind::ListView ||
            !control->enabled) {
            return;
        }
        const bool onRow = row >= 0 && static_cast<std::size_t>(row) < control->rows.size();
        for (std::size_t i = 0; i < control->rows.size(); ++i) {
            control->rows[i].selected = onRow && i == static_cast<std::size_t>(row);
        }
        // A click on no row deselects everything but leaves the mark on its old row.
        if (onRow) control->selectionMark = row;
        Changed(*control, ControlAspect::Rows);
        m_focusId = id;
    });
}

void DialogWindow::UserDoubleClick(int id, int row) {
    UserSelectRow(id, row);
    // The state is checked afresh, because a failure while selecting the row may have ended the
    // dialog. The notification is sent for empty space too.
    Guarded([&] {
        const ControlState* control = Find(id);
        if (Accepting() && control != nullptr && control->kind == ControlKind::ListView &&
            control->enabled) {
            Notify(Notification::DoubleClicked, id);
        }
    });
}

void DialogWindow::UserScroll(int id, ScrollCode code, int position) {
    Guarded([&] {
        ControlState* control = Find(id);
        if (!Accepting() || control == nullptr || control->kind != ControlKind::Slider ||
            !control->enabled) {
            return;
        }
        // The handler gets the clamped position, not the raw one: in a range of 0 to 100, 120
        // arrives as 100. The clamp requires rangeMin to be no greater than rangeMax.
        control->position = std::clamp(position, control->rangeMin, control->rangeMax);
        Changed(*control, ControlAspect::Range);
        if (const MessageMap::ScrollHandler handler = m_dialog.m_messages.HScroll()) {
            handler(code, control->position, id);
        }
    });
}

void DialogWindow::UserMouse(MouseAction action, Point point) {
    Guarded([&] {
        // The dialog's own mouse handlers get the points that no usable control covers; a disabled
        // or hidden control does not hold them back.
        if (!Accepting() || ControlAt(point) != nullptr) return;
        const MessageMap& messages = m_dialog.m_messages;
        const MessageMap::MouseHandler handler =
            action == MouseAction::ButtonDown ? messages.LButtonDown()
            : action == MouseAction::Move     ? messages.MouseMove()
                                              : messages.LButtonUp();
        if (handler) handler(point);
    });
}

void DialogWindow::UserFocus(int id) {
    if (Accepting()) m_focusId = id;
}

void DialogWindow::UserArrowKey(int id, int dx, int dy) {
    Guarded([&] {
        const ControlState* control = Find(id);
        if (!Accepting() || control == nullptr || control->kind != ControlKind::BlackFrame ||
            !control->visible) {
            return;
        }
        if (const MessageMap::ArrowHandler handler = m_dialog.m_messages.ArrowKey()) {
            handler(id, dx, dy);
        }
    });
}

// The button is returned even when it is disabled or hidden; the caller checks that.
const ControlState* DialogWindow::DefaultButton() const {
    for (const auto& control : m_controls) {
        if (control->kind == ControlKind::DefaultPushButton) return control.get();
    }
    return nullptr;
}

void DialogWindow::UserEnter() {
    if (!Accepting()) return;
    const ControlState* focused = Find(m_focusId);
    if (focused != nullptr && focused->IsPushButton() && focused->enabled && focused->visible) {
        UserClick(focused->id);
        return;
    }
    if (const ControlState* button = DefaultButton()) {
        // A default button that is disabled or hidden swallows Enter. The plain OK command below
        // is for dialogs that have no default button.
        if (button->enabled && button->visible) UserClick(button->id);
        return;
    }
    Guarded([&] { Command(kIdOk); });
}

void DialogWindow::UserEscape() {
    if (!Accepting()) return;
    const ControlState* cancel = Find(kIdCancel);
    if (cancel != nullptr && !cancel->enabled) return;
    // The command is sent directly, not as a click, so it works without a Cancel button and leaves
    // the focus where it is.
    Guarded([&] { Command(kIdCancel); });
}

void DialogWindow::UserClose() { UserEscape(); }

void DialogWindow::Paint(PaintContext& paint) {
    Guarded([&] {
        // Painting goes on after the dialog has ended, until Finish, so this tests m_running alone
        // and not Accepting.
        if (!m_running) return;
        if (const MessageMap::PaintHandler handler = m_dialog.m_messages.Paint()) handler(paint);
    });
}

void DialogWindow::EndDialog(int result) {
    // A second call still replaces the result, but the peer is told of the end just once.
    m_result = result;
    if (m_ended) return;
    m_ended = true;
    if (m_peer) m_peer->Ended();
}

void DialogWindow::SetCaption(WStringView caption) {
    m_caption = WString(caption);
    if (m_peer) m_peer->CaptionChanged();
}

void DialogWindow::SetIcon(const Bitmap& icon) {
    m_icon = icon;
    if (m_peer) m_peer->IconChanged();
}

void DialogWindow::SetFocus(int id) {
    m_focusId = id;
    if (m_peer) m_peer->FocusChanged();
}

void DialogWindow::Redraw(const Rect& area, bool erase, bool now) {
    if (m_peer && !m_ended) m_peer->Redraw(area, erase, now);
}

void DialogWindow::PostClose() {
    if (m_peer && !m_ended) m_peer->PostClose();
}

void DialogWindow::RowChanged(const ControlState& control, int row, RowChange change) {
    if (m_peer) m_peer->RowChanged(control, row, change);
}

void DialogWindow::Changed(const ControlState& control, ControlAspect aspect) {
    if (m_peer) m_peer->ControlChanged(control, aspect);
    if (aspect == ControlAspect::Check && control.kind == ControlKind::RadioButton) {
        // A changed check can move the group's tab stop. That move is reported with the TabStop
        // aspect, so it does not come back into this branch.
        PlaceRadioTabStop(control);
    }
}

void DialogWindow::Notify(Notification notification, int id) {
    // Clicks go through Command so that OK and Cancel keep their default actions when the table
    // has no handler for them.
    if (notification == Notification::Clicked) {
        Command(id);
        return;
    }
    if (const MessageMap::Handler* handler = m_dialog.m_messages.Find(notification, id)) {
        const MessageMap::Handler call = *handler;
        call();
    }
}

void DialogWindow::Command(int id) {
    if (const MessageMap::Handler* handler = m_dialog.m_messages.Find(Notification::Clicked, id)) {
        // The handler is copied before the call, so it stays intact if it changes its own entry in
        // the table. A handler registered for OK or Cancel runs in place of OnOK or OnCancel.
        const MessageMap::Handler call = *handler;
        call();
    } else if (id == kIdOk) {
        m_dialog.OnOK();
    } else if (id == kIdCancel) {
        m_dialog.OnCancel();
    }
}

void DialogWindow::FocusFirstTabStop() {
    const ControlState* first = nullptr;
    for (const auto& control : m_controls) {
        if (control->IsInteractive() && control->visible && control->enabled) {
            if (control->tabStop) {
                first = control.get();
                break;
            }
            // The first usable control is remembered as a fallback, while the search goes on for
            // one with a tab stop.
            if (first == nullptr) first = control.get();
        }
    }
    if (first != nullptr) SetFocus(first->id);
}

std::vector<ControlState*> DialogWindow::RadioGroup(const ControlState& radio) const {
    // The radio button must be one of this window's own states; the steps from its position below
    // rely on having found it.
    const auto at = std::ranges::find_if(
        m_controls, [&](const auto& control) { return control.get() == &radio; });
    // The walk back stops on the control that starts the group and includes it. The walk forward
    // begins one past the radio button, so its own group style does not end the group at once.
    // Other kinds are left out of the result, yet their group style still bounds it.
    auto first = at;
    while (first != m_controls.begin() && !(*first)->Has(kGroup)) --first;
    auto last = at + 1;
    while (last != m_controls.end() && !(*last)->Has(kGroup)) ++last;
    std::vector<ControlState*> members;
    for (auto it = first; it != last; ++it) {
        if ((*it)->kind == ControlKind::RadioButton) members.push_back(it->get());
    }
    return members;
}

const ControlState& DialogWindow::RadioNeighbour(const ControlState& radio, int step) const {
    const std::vector<ControlState*> members = RadioGroup(radio);
    const auto size = static_cast<std::ptrdiff_t>(members.size());
    const std::ptrdiff_t at = std::ranges::find(members, &radio) - members.begin();
    // Adding size before the second remainder keeps the index from going negative: from the first
    // of three with step -1, (-1 % 3 + 3) % 3 gives 2, the last. Since k stays below size, the
    // search never returns to its start.
    for (std::ptrdiff_t k = 1; k < size; ++k) {
        const ControlState& next =
            *members[static_cast<std::size_t>(((at + step * k) % size + size) % size)];
        if (next.enabled && next.visible) return next;
    }
    return radio;
}

void DialogWindow::CheckRadio(const ControlState& radio) {
    for (ControlState* member : RadioGroup(radio)) {
        const int check = member == &radio ? kChecked : kUnchecked;
        // Members whose check is already right are not reported. While the old button is cleared
        // before the new one is set, the tab stop may rest on the first member for a moment; the
        // last report puts it right.
        if (member->check == check) continue;
        member->check = check;
        Changed(*member, ControlAspect::Check);
    }
}

// Tab reaches a group of radio buttons at its checked one, its first when none is checked.
void DialogWindow::PlaceRadioTabStop(const ControlState& radio) {
    const std::vector<ControlState*> members = RadioGroup(radio);
    const auto checked = std::ranges::find_if(
        members, [](const ControlState* member) { return member->check == kChecked; });
    // The group is never empty, because it contains the radio button passed in, so front() is
    // valid.
    const ControlState* stop = checked != members.end() ? *checked : members.front();
    for (ControlState* member : members) {
        // After the loop exactly one member has the tab stop, and the peer has heard only of those
        // that changed.
        if (member->tabStop == (member == stop)) continue;
        member->tabStop = member == stop;
        Changed(*member, ControlAspect::TabStop);
    }
}

}  // namespace zyld::kit
