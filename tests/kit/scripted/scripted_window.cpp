/*
 * Paints a dialog onto a bitmap in memory and notes the canvas calls its paint handler makes.
 * Redraw either paints at once or merges the request into one pending area, which HandlePending
 * works off together with posted closes. Paint lays down background and frames first, then runs
 * the handler on canvases that record and draw, and last hands the record to the ScriptedUser. The
 * default painting goes straight to the bitmap, so it is missing from the record's calls.
 */
#include "tests/kit/scripted/scripted_window.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "tests/kit/scripted/scripted_user.h"
#include "ui/kit/canvas.h"
#include "ui/kit/paint_context.h"

namespace zyld::kit::scripted {
namespace {

Rect United(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Draws on the screen bitmap and writes down every call.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(Bitmap& screen, const Rect& clip, int surface, std::vector<DrawCall>& calls)
        : m_canvas(screen, clip), m_surface(surface), m_calls(calls) {}

    Size Extent() const override { return m_canvas.Extent(); }
    void MoveTo(Point point) override {
        // The braces fill DrawCall in field order, so a field added before its end shifts the
        // values here and in the calls below. Coordinates stay as the handler gave them.
        Record({DrawCall::Kind::MoveTo, m_surface, point, {}, {}, {}, {}});
        m_canvas.MoveTo(point);
    }
    void LineTo(Point point) override {
        Record({DrawCall::Kind::LineTo, m_surface, point, {}, {}, {}, {}});
        m_canvas.LineTo(point);
    }
    void Rectangle(const Rect& rect) override {
        Record({DrawCall::Kind::Rectangle, m_surface, {}, rect, {}, {}, {}});
        m_canvas.Rectangle(rect);
    }
    void StretchBitmap(const Rect& dest, const Bitmap& source, const Rect& sourceRect) override {
        Record({DrawCall::Kind::StretchBitmap, m_surface, {}, dest, sourceRect, source, {}});
        m_canvas.StretchBitmap(dest, source, sourceRect);
    }
    void DrawBitmap(Point at, const Bitmap& source) override {
        Record({DrawCall::Kind::DrawBitmap, m_surface, at, {}, {}, source, {}});
        m_canvas.DrawBitmap(at, source);
    }

    void DrawText(const Rect& rect, WStringView text) override {
        Record({DrawCall::Kind::Text, m_surface, {}, rect, {}, {}, WString(text)});
        m_canvas.DrawText(rect, text);
    }

private:
    void Record(DrawCall call) { m_calls.push_back(std::move(call)); }

    MemoryCanvas m_canvas;
    int m_surface;
    std::vector<DrawCall>& m_calls;
};

class RecordingPaint : public SurfacePaintContext {
public:
    RecordingPaint(Bitmap& screen, DialogWindow& window, PaintRecord& record)
        : SurfacePaintContext(window, record.area, {screen.Width(), screen.Height()}),
          m_screen(screen),
          m_record(record) {}

private:
    std::unique_ptr<Canvas> MakeSurface(int id, const Rect& clip) override {
        // The surfaces of one paint share this list, which keeps the order of calls across
        // controls.
        return std::make_unique<RecordingCanvas>(m_screen, clip, id, m_record.calls);
    }

    Bitmap& m_screen;
    PaintRecord& m_record;
};

// What the dialog paints of itself before its handler: the background, and black frames.
void PaintDefault(Bitmap& screen, const DialogWindow& window, const Rect& area, bool erase) {
    if (erase) {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) screen.SetPixel(x, y, kDialogColor);
        }
    }
    for (const auto& control : window.Controls()) {
        if (control->kind != ControlKind::BlackFrame || !control->visible ||
            control->rect.Intersected(area).IsEmpty()) {
            continue;
        }
        MemoryCanvas frame(screen, control->rect);
        // The last column inside the control: a frame 40 wide runs from 0 to 39.
        const int right = control->rect.Width() - 1;
        const int bottom = control->rect.Height() - 1;
        frame.MoveTo({0, 0});
        frame.LineTo({right, 0});
        frame.LineTo({right, bottom});
        frame.LineTo({0, bottom});
        frame.LineTo({0, 0});
    }
}

}  // namespace

// At least 1 by 1, so that an empty client area still gets a bitmap.
ScriptedWindow::ScriptedWindow(ScriptedUser& user, DialogWindow& window)
    : m_user(user),
      m_window(window),
      m_screen(Bitmap::Create(std::max(window.ClientSize().width, 1),
                              std::max(window.ClientSize().height, 1), kDialogColor)
                   .value_or(Bitmap())) {}

void ScriptedWindow::Redraw(const Rect& area, bool erase, bool now) {
    if (now) {
        Paint(area, erase);
        return;
    }
    // The union covers the gap too: {0, 0, 10, 10} and {20, 5, 30, 8} give {0, 0, 30, 10}. One
    // request to erase makes the whole merged repaint erase.
    m_pendingArea = m_pendingArea ? United(*m_pendingArea, area) : area;
    m_pendingErase = m_pendingErase || erase;
}

void ScriptedWindow::HandlePending() {
    // Ended is asked again on each turn, as a close may end the dialog; a repaint still pending
    // then stays undone.
    while (!m_window.Ended() && (m_closePosted || m_pendingArea)) {
        if (m_closePosted) {
            // Cleared before the call, so that a close posted while UserClose runs is not lost.
            m_closePosted = false;
            m_window.UserClose();
            continue;
        }
        const Rect area = *m_pendingArea;
        // Reset before painting: a deferred repaint that the handler asks for starts a new area,
        // taken on the next turn.
        m_pendingArea.reset();
        Paint(area, std::exchange(m_pendingErase, false));
    }
}

void ScriptedWindow::Paint(const Rect& area, bool erase) {
    // Keeps SetPixel inside the bitmap; the record and the paint context get this clipped area as
    // well.
    const Rect clipped = area.Intersected({0, 0, m_screen.Width(), m_screen.Height()});
    PaintRecord record{m_window.Template().id, clipped, erase, {}};
    PaintDefault(m_screen, m_window, clipped, erase);
    RecordingPaint paint(m_screen, m_window, record);
    m_window.Paint(paint);
    // Moved only once the handler is done, since the canvases append to record.calls by reference.
    m_user.RecordPaint(std::move(record));
}

}  // namespace zyld::kit::scripted
