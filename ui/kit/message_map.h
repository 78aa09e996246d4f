#pragma once

#include <functional>
#include <map>
#include <utility>

#include "ui/kit/geometry.h"
#include "ui/kit/paint_context.h"

namespace zyld::kit {

// Notification codes of a horizontal slider's scroll message, in the platform's numbering.
enum class ScrollCode {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    Top = 6,
    Bottom = 7,
    EndTrack = 8,
};

// Notifications that controls send to their dialog.
enum class Notification {
    Clicked,           // a button was clicked (also Enter on the default button, Escape on Cancel)
    Changed,           // the text of an edit changed
    DoubleClicked,     // a double-click in a list view
    SelectionChanged,  // the user picked an item of a combo box
};

// A dialog's handler table: which function answers which message. A dialog fills it in its
// constructor. Clicks of OK and Cancel without an entry go to OnOK and OnCancel.
class MessageMap {
public:
    using Handler = std::function<void()>;
    using ScrollHandler = std::function<void(ScrollCode code, int position, int controlId)>;
    using MouseHandler = std::function<void(Point point)>;
    using PaintHandler = std::function<void(PaintContext& paint)>;
    using ArrowHandler = std::function<void(int controlId, int dx, int dy)>;

    void OnClicked(int id, Handler handler) { Set(Notification::Clicked, id, std::move(handler)); }
    void OnChanged(int id, Handler handler) { Set(Notification::Changed, id, std::move(handler)); }
    void OnDoubleClicked(int id, Handler handler) {
        Set(Notification::DoubleClicked, id, std::move(handler));
    }
    void OnSelectionChanged(int id, Handler handler) {
        Set(Notification::SelectionChanged, id, std::move(handler));
    }
    void OnHScroll(ScrollHandler handler) { m_hScroll = std::move(handler); }
    // Mouse messages of the left button, with the point in the dialog's client coordinates.
    // They reach the dialog where no enabled, visible interactive control lies under the mouse.
    void OnLButtonDown(MouseHandler handler) { m_buttonDown = std::move(handler); }
    void OnMouseMove(MouseHandler handler) { m_mouseMove = std::move(handler); }
    void OnLButtonUp(MouseHandler handler) { m_buttonUp = std::move(handler); }
    // Runs after the dialog and its controls have painted themselves.
    void OnPaint(PaintHandler handler) { m_paint = std::move(handler); }
    // An arrow key on a frame that has the focus, as the step it asks for: one pixel, ten with
    // Shift.
    void OnArrowKey(ArrowHandler handler) { m_arrow = std::move(handler); }

    const Handler* Find(Notification notification, int id) const {
        const auto found = m_handlers.find({notification, id});
        return found == m_handlers.end() ? nullptr : &found->second;
    }
    const ScrollHandler& HScroll() const { return m_hScroll; }
    const MouseHandler& LButtonDown() const { return m_buttonDown; }
    const MouseHandler& MouseMove() const { return m_mouseMove; }
    const MouseHandler& LButtonUp() const { return m_buttonUp; }
    const PaintHandler& Paint() const { return m_paint; }
    const ArrowHandler& ArrowKey() const { return m_arrow; }

private:
    void Set(Notification notification, int id, Handler handler) {
        m_handlers[{notification, id}] = std::move(handler);
    }

    std::map<std::pair<Notification, int>, Handler> m_handlers;
    ScrollHandler m_hScroll;
    MouseHandler m_buttonDown;
    MouseHandler m_mouseMove;
    MouseHandler m_buttonUp;
    PaintHandler m_paint;
    ArrowHandler m_arrow;
};

}  // namespace zyld::kit
