/*
 * Keeps a kit DialogWindow and a dialog of the system in step, in both directions. Start pairs the
 * kit's controls with the child windows and copies their state out; from then on kit changes reach
 * the windows through Write and RowChanged, while messages enter through Procedure and Dispatch
 * and become User calls on the kit. Writes raise m_writing, so that the notifications they cause
 * are not taken for the user's input. Kit coordinates are those of the unscrolled client area;
 * m_scroll is the difference to the window's. Exceptions wait in m_failure for RethrowFailure.
 */
#include "ui/kit/win32/native_dialog.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/kit/win32/gdi_canvas.h"
#include "ui/kit/win32/wide_text.h"
#include "ui/kit/win32/win32_backend.h"

namespace zyld::kit::win32 {
namespace {

// Marks the kit's own writes into the controls for as long as it lives.
class Writing {
public:
    // A count and not a flag: when a write sets off another, the inner one ends at depth 1 and the
    // outer one still holds.
    explicit Writing(int& depth) : m_depth(depth) { ++m_depth; }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
    ~Writing() { --m_depth; }

private:
    int& m_depth;
};

// The length excludes the ending NUL, so "AB" needs a buffer of 3 and yields 2 characters. The
// count from the second call decides, as the first may be larger than the text.
WString WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    const int length = ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    return FromWide(text.data(), static_cast<std::size_t>(std::max(length, 0)));
}

// Writing equal text would still reset an edit's caret and selection, so it is left alone.
void SetWindowTextIfOther(HWND hwnd, const WString& text) {
    if (WindowText(hwnd) != text) ::SetWindowTextW(hwnd, ToWide(text).c_str());
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(hwnd, message, wParam, lParam);
}

WString ComboItem(HWND combo, int index) {
    const LRESULT length = Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    // CB_ERR is negative and would turn into a huge length in the conversions below.
    if (length == CB_ERR) return WString();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return FromWide(text.data(), static_cast<std::size_t>(length));
}

// Position matters: the same items in another order count as different.
bool SameItems(HWND combo, const std::vector<WString>& items) {
    if (Send(combo, CB_GETCOUNT) != static_cast<LRESULT>(items.size())) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (ComboItem(combo, static_cast<int>(i)) != items[i]) return false;
    }
    return true;
}

WString RowText(HWND list, int row, int column) {
    // Longer texts than the buffer compare as different and are simply set again.
    std::wstring text(1024, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const LRESULT length =
        Send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // The message returns the characters copied without the NUL, at most 1023 here.
    return FromWide(text.data(), static_cast<std::size_t>(length));
}

void SetRowText(HWND list, int row, int column, const WString& text) {
    std::wstring wide = ToWide(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    Send(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Only the bits in the mask are compared and changed; the row's other states stay. An unneeded
// write would make the list notify again.
void SetRowState(HWND list, int row, UINT mask, bool on) {
    const bool now = (Send(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), mask) & mask) != 0;
    if (now == on) return;
    LVITEMW item{};
    item.stateMask = mask;
    item.state = on ? mask : 0;
    Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// A row may have fewer texts than the list has columns; the rest show as empty. The empty string
// is static because a reference to it is returned.
const WString& TextOfColumn(const ListRow& row, std::size_t column) {
    static const WString empty;
    return column < row.texts.size() ? row.texts[column] : empty;
}

// A new row at its index, with the text of its first column.
void InsertRow(HWND list, const ControlState& control, std::size_t row) {
    // Only the first column is set on insertion; the other texts and the selection need a ShowRow
    // afterwards.
    std::wstring text = ToWide(TextOfColumn(control.rows[row], 0));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(row);
    item.pszText = text.data();
    Send(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// The texts and the selection of a row, each written only when it differs.
void ShowRow(HWND list, const ControlState& control, std::size_t row) {
    // A list without columns still has the main text of each row, so at least one is compared.
    const std::size_t columns = std::max<std::size_t>(1, control.columns.size());
    const int index = static_cast<int>(row);
    for (std::size_t column = 0; column < columns; ++column) {
        const WString& text = TextOfColumn(control.rows[row], column);
        if (RowText(list, index, static_cast<int>(column)) != text) {
            SetRowText(list, index, static_cast<int>(column), text);
        }
    }
    SetRowState(list, index, LVIS_SELECTED, control.rows[row].selected);
}

// The window icon from the kit's picture; opaque, as the picture carries no transparency.
HICON MakeIcon(const Bitmap& picture) {
    const BITMAPINFO info = DibInfoOf(picture.Width(), picture.Height());
    void* bits = nullptr;
    OwnedBitmap color(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!color || bits == nullptr) return nullptr;
    // The section is top-down with 32 bits a pixel, so the kit's pixels go in as one block without
    // any padding between rows.
    std::copy(picture.Pixels().begin(), picture.Pixels().end(), static_cast<Color*>(bits));
    // Mask rows are padded to 16 bits: a width of 33 takes (33 + 15) / 16 * 2 = 6 bytes. Zero bits
    // in the mask mean that the picture's pixel is shown.
    const std::vector<std::uint8_t> opaque(
        static_cast<std::size_t>((picture.Width() + 15) / 16 * 2 * picture.Height()), 0);
    OwnedBitmap mask(::CreateBitmap(picture.Width(), picture.Height(), 1, 1, opaque.data()));
    if (!mask) return nullptr;
    ICONINFO icon{TRUE, 0, 0, mask.get(), color.get()};
    // The system copies both bitmaps into the icon, so they can be released on return. The caller
    // owns the icon and must destroy it.
    return ::CreateIconIndirect(&icon);
}

RECT ToRect(const Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The room a static text control needs to show its whole text at its width, measured as the
// control draws it: the dialog's font, its lines wrapped at words (and between ideographs), tabs
// expanded, '&' marking a mnemonic unless the style says otherwise. A control that does not wrap
// needs the room it has.
Size NeededTextRoom(HWND text) {
    const LONG_PTR style = ::GetWindowLongPtrW(text, GWL_STYLE);
    RECT client;
    ::GetClientRect(text, &client);
    RECT outer;
    ::GetWindowRect(text, &outer);
    // What the window has beyond its client area. The text is measured for the client area, and
    // this is added back so that the result compares with window sizes.
    const int border = (outer.bottom - outer.top) - client.bottom;
    const Size has{outer.right - outer.left, outer.bottom - outer.top};
    const LONG_PTR kind = style & SS_TYPEMASK;
    if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT) return has;
    const std::wstring text16 = ToWide(WindowText(text));
    if (text16.empty()) return {};
    HDC dc = ::GetDC(text);
    if (dc == nullptr) return has;
    RECT needed{0, 0, client.right, 0};
    {
        const SavedDc saved(dc);
        if (auto font = reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0))) {
            ::SelectObject(dc, font);
        }
        const UINT flags = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS |
                           ((style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0U) |
                           ((style & SS_EDITCONTROL) != 0 ? DT_EDITCONTROL : 0U);
        ::DrawTextW(dc, text16.c_str(), static_cast<int>(text16.size()), &needed, flags);
    }
    ::ReleaseDC(text, dc);
    // With a window of 102 by 22, a client area of 100 by 20 and text measured at 90 by 26, the
    // result is 92 by 28.
    return {needed.right + (has.width - client.right), needed.bottom + border};
}

// The one subclass of the frames, by which the system tells it from others.
constexpr UINT_PTR kFrameSubclass = 1;

// An arrow key as the step it asks of a frame: one pixel, ten with Shift.
std::optional<Point> ArrowStep(WPARAM key) {
    // The key state is negative while the key is down, so Shift with the left arrow gives (-10,
    // 0).
    const int step = ::GetKeyState(VK_SHIFT) < 0 ? 10 : 1;
    switch (key) {
        case VK_LEFT:
            return Point{-step, 0};
        case VK_RIGHT:
            return Point{step, 0};
        case VK_UP:
            return Point{0, -step};
        case VK_DOWN:
            return Point{0, step};
        default:
            return std::nullopt;
    }
}

// Changes the one style bit and keeps the others; the dialog manager reads it whenever Tab moves
// the focus.
void SetTabStop(HWND child, bool on) {
    const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
    const LONG_PTR wanted =
        on ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    if (wanted != style) ::SetWindowLongPtrW(child, GWL_STYLE, wanted);
}

}  // namespace

NativeDialog::NativeDialog(DialogWindow& window, Win32Backend& backend)
    : m_window(window), m_backend(backend) {}

NativeDialog::~NativeDialog() = default;

// The creator must pass the NativeDialog as the initialization parameter. The result tells the
// dialog manager whether the message was handled: FALSE leaves it to the default processing.
INT_PTR CALLBACK NativeDialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    auto* self = reinterpret_cast<NativeDialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG has stored the object, and go to the
    // default processing.
    if (self == nullptr) return FALSE;
    if (message == WM_INITDIALOG) self->m_hwnd = hwnd;
    // Nothing may unwind through the system's code: a fault of this class ends the dialog and
    // is rethrown once the system has returned.
    try {
        return self->Dispatch(message, wParam, lParam);
    } catch (...) {
        self->Fail();
        return TRUE;
    }
}

// Gets the object through the subclass data that Start set, so the NativeDialog must outlive the
// frame's subclass.
LRESULT CALLBACK NativeDialog::FrameProcedure(HWND frame, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<NativeDialog*>(data);
    // A subclass has to be gone before its window is; this is the last message a window gets. The
    // call in progress can still pass the message on.
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(frame, &FrameProcedure, kFrameSubclass);
    try {
        return self->DispatchToFrame(frame, message, wParam, lParam);
    } catch (...) {
        self->Fail();
        return 0;
    }
}

// Must run inside a catch block, as it takes the exception being handled.
void NativeDialog::Fail() {
    // The first failure is kept: later ones, while the dialog closes, are often only its
    // consequences.
    if (!m_failure) m_failure = std::current_exception();
    m_window.EndDialog(kIdCancel);
}

void NativeDialog::RethrowFailure() {
    // The exchange empties the member before throwing, so one failure is reported once.
    if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
}

INT_PTR NativeDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            Start(m_hwnd);
            return FALSE;  // the kit has put the focus where the dialog wants it
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            MarkRows();
            return TRUE;
        case WM_NOTIFY:
            // The message result is set only after both calls, because messages handled during
            // them may store results in the same place.
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            MarkRows();
            ::SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, 0);
            return TRUE;
        case WM_HSCROLL:
            // Without a control handle the message comes from the dialog's own scroll bar,
            // otherwise from a slider.
            if (lParam == 0) {
                OnDialogScroll(SB_HORZ, LOWORD(wParam));
            } else {
                OnScroll(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
            }
            return TRUE;
        case WM_VSCROLL:
            if (lParam == 0) OnDialogScroll(SB_VERT, LOWORD(wParam));
            return TRUE;
        case WM_MOUSEWHEEL:
            // Without a page size from FitToWorkArea there is nothing to scroll, and the wheel is
            // left to the default processing.
            if (m_page.height == 0) return FALSE;
            ScrollTo({m_scroll.x, m_scroll.y - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA *
                                                   m_window.Units().y * 3});
            return TRUE;
        // The dialog's default processing follows the mouse messages.
        case WM_LBUTTONDOWN:
            // The frame gets the focus before the kit sees the button, so the kit's handler
            // already runs with the new focus.
            FocusFrameAt(lParam);
            OnMouse(MouseAction::ButtonDown, lParam);
            return FALSE;
        case WM_MOUSEMOVE:
            OnMouse(MouseAction::Move, lParam);
            return FALSE;
        case WM_LBUTTONUP:
            OnMouse(MouseAction::ButtonUp, lParam);
            return FALSE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (HDC dc = ::BeginPaint(m_hwnd, &paint)) {
                OnPaint(dc, paint.rcPaint);
                ::EndPaint(m_hwnd, &paint);
            }
            return TRUE;
        }
        case WM_PRINTCLIENT: {
            RECT client;
            ::GetClientRect(m_hwnd, &client);
            // The context belongs to the sender and may be a memory bitmap, so no BeginPaint here
            // and the whole client area is painted.
            OnPaint(reinterpret_cast<HDC>(wParam), client);
            return TRUE;
        }
        case WM_CLOSE:
            m_window.UserClose();
            return TRUE;
        case WM_SETCURSOR:
            // Without a wait cursor to show, the default processing picks the cursor.
            if (!m_backend.WaitCursorShown()) return FALSE;
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            ::SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, TRUE);
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT NativeDialog::DispatchToFrame(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Keeps the dialog manager from using the arrows to move the focus, so that they
            // arrive below as WM_KEYDOWN; Tab still moves on.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            if (const std::optional<Point> step = ArrowStep(wParam)) {
                if (const ControlState* control = StateOf(frame)) {
                    m_window.UserArrowKey(control->id, step->x, step->y);
                }
                // The key counts as used even when no control is found. Other keys fall through to
                // the control's default processing.
                return 0;
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            OnFrameFocus(frame, message == WM_SETFOCUS);
            break;
        case WM_PAINT: {
            // The control paints itself first, since its own painting would otherwise cover the
            // focus mark.
            const LRESULT painted = ::DefSubclassProc(frame, message, wParam, lParam);
            if (::GetFocus() == frame) PaintFrameFocus(frame);
            return painted;
        }
        default:
            break;
    }
    return ::DefSubclassProc(frame, message, wParam, lParam);
}

// The order matters: the kit makes its controls, they are paired with windows, their state is
// shown, and texts are fitted before the dialog's own initialization runs. The size against the
// screen comes last, as fitting the texts may have made the window higher.
void NativeDialog::Start(HWND hwnd) {
    RECT units{0, 0, 4, 8};
    ::MapDialogRect(hwnd, &units);
    // Four horizontal and eight vertical dialog units are exactly one base unit each, so the
    // mapped rectangle gives the kit the size of the font's base units in pixels.
    m_window.Create({units.right, units.bottom});
    m_started = true;
    // The dialog manager made the controls in template order, which is their order as
    // children: static decoration, which has no id of its own, is found so too.
    m_controls.clear();
    HWND child = ::GetWindow(hwnd, GW_CHILD);
    for (const auto& control : m_window.Controls()) {
        m_controls.emplace_back(control.get(), child);
        // If the windows run out first, the remaining controls are paired with null, which the
        // other methods have to skip.
        if (child != nullptr) child = ::GetWindow(child, GW_HWNDNEXT);
    }
    for (const auto& [state, frame] : m_controls) {
        if (state->kind == ControlKind::BlackFrame && frame != nullptr) {
            ::SetWindowSubclass(frame, &FrameProcedure, kFrameSubclass,
                                reinterpret_cast<DWORD_PTR>(this));
        }
    }
    // Attached only after the pairs exist, because a change reported by the kit finds its window
    // through them.
    m_window.Attach(this);
    for (const auto& control : m_window.Controls()) ShowAll(*control);
    FitTexts();
    m_window.Initialize();
    MarkRows();
    FitToWorkArea();
}

// Shrinks a window larger than its monitor's work area and gives it scroll bars, then moves it
// wholly onto that area. If the monitor cannot be queried, size and place stay as they are.
void NativeDialog::FitToWorkArea() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT work = monitor.rcWork;
    RECT window;
    ::GetWindowRect(m_hwnd, &window);
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    if (width > workWidth || height > workHeight) {
        const Size content = m_window.ClientSize();
        LONG_PTR style = ::GetWindowLongPtrW(m_hwnd, GWL_STYLE);
        if (height > workHeight) style |= WS_VSCROLL;
        if (width > workWidth) style |= WS_HSCROLL;
        ::SetWindowLongPtrW(m_hwnd, GWL_STYLE, style);
        // A bar takes its room from the client area, so the window grows by one where the work
        // area allows. A window 600 by 900 on a work area 1280 by 720, with bars of 17, becomes
        // 617 by 720.
        width = std::min(width + ::GetSystemMetrics(SM_CXVSCROLL), workWidth);
        height = std::min(height + ::GetSystemMetrics(SM_CYHSCROLL), workHeight);
        ::SetWindowPos(m_hwnd, nullptr, 0, 0, width, height,
                       SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        RECT client;
        ::GetClientRect(m_hwnd, &client);
        // Read after the resize, since the bars and the frame have changed the client area.
        m_page = {client.right, client.bottom};
        for (const int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            // The range is inclusive. Content of 860 with a page of 690 has the range 0 to 859,
            // and the bar then stops at 859 - 690 + 1 = 170, the same limit that ScrollTo
            // computes.
            info.nMax = (bar == SB_HORZ ? content.width : content.height) - 1;
            info.nPage = static_cast<UINT>(bar == SB_HORZ ? m_page.width : m_page.height);
            ::SetScrollInfo(m_hwnd, bar, &info, TRUE);
        }
    }
    // On the work area, all of it.
    const int left = std::clamp(static_cast<int>(window.left), static_cast<int>(work.left),
                                static_cast<int>(work.right) - width);
    // The size was cut to the work area above, so the upper bound is not below the lower one, as
    // std::clamp requires.
    const int top = std::clamp(static_cast<int>(window.top), static_cast<int>(work.top),
                               static_cast<int>(work.bottom) - height);
    if (left != window.left || top != window.top) {
        ::SetWindowPos(m_hwnd, nullptr, left, top, 0, 0,
                       SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Turns a scroll bar command into an absolute offset for one axis and keeps the other. Results
// outside the range are fine here, as ScrollTo clamps them.
void NativeDialog::OnDialogScroll(int bar, int code) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hwnd, bar, &info)) return;
    const int line = bar == SB_HORZ ? m_window.Units().x * 2 : m_window.Units().y;
    int position = info.nPos;
    switch (code) {
        case SB_LINEUP:
            position -= line;
            break;
        case SB_LINEDOWN:
            position += line;
            break;
        case SB_PAGEUP:
            position -= static_cast<int>(info.nPage);
            break;
        case SB_PAGEDOWN:
            position += static_cast<int>(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // Taken from the scroll info, because the position in the message itself has only 16
            // bits.
            position = info.nTrackPos;
            break;
        case SB_TOP:
            position = info.nMin;
            break;
        case SB_BOTTOM:
            position = info.nMax;
            break;
        default:
            return;
    }
    ScrollTo(bar == SB_HORZ ? Point{position, m_scroll.y} : Point{m_scroll.x, position});
}

void NativeDialog::ScrollTo(Point offset) {
    const Size content = m_window.ClientSize();
    // An axis on which the content fits has the limit 0 and stays unscrolled.
    const Point target{std::clamp(offset.x, 0, std::max(content.width - m_page.width, 0)),
                       std::clamp(offset.y, 0, std::max(content.height - m_page.height, 0))};
    // Also ends requests beyond the limits, such as a wheel turn at the bottom, without any
    // repainting.
    if (target == m_scroll) return;
    ::ScrollWindowEx(m_hwnd, m_scroll.x - target.x, m_scroll.y - target.y, nullptr, nullptr,
                     nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    // Set after the move, which needs the old offset: going from 0 to 96 shifts the contents and
    // the child windows by -96, that is upwards.
    m_scroll = target;
    ::SetScrollPos(m_hwnd, SB_HORZ, m_scroll.x, TRUE);
    ::SetScrollPos(m_hwnd, SB_VERT, m_scroll.y, TRUE);
}

// From window to kit coordinates: a click at (10, 20) with the dialog scrolled down by 50 is the
// kit's (10, 70). The parts are read as signed, since a captured mouse can be left of or above the
// window.
Point NativeDialog::KitPoint(LPARAM lParam) const {
    return {GET_X_LPARAM(lParam) + m_scroll.x, GET_Y_LPARAM(lParam) + m_scroll.y};
}

// The inverse of KitPoint, for rectangles: the kit's top of 70 is 20 in a window scrolled by 50.
RECT NativeDialog::WindowRect(const Rect& kit) const {
    return ToRect(kit.Offset(-m_scroll.x, -m_scroll.y));
}

// The kit asks for the height each control needs and moves the controls itself; this method
// measures, then gives the window the same growth. A control without a window reports 0.
void NativeDialog::FitTexts() {
    // Taken before the kit fits the texts, which changes its client size. If that grows from 200
    // to 213, a window 240 high becomes 253.
    const int before = m_window.ClientSize().height;
    const bool moved = m_window.FitTexts([this](const ControlState& control) {
        HWND child = ControlWindow(control);
        return child != nullptr ? NeededTextRoom(child).height : 0;
    });
    if (!moved) return;
    RECT frame;
    ::GetWindowRect(m_hwnd, &frame);
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, frame.right - frame.left,
                   frame.bottom - frame.top + m_window.ClientSize().height - before,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<WString> NativeDialog::CutTexts() const {
    std::vector<WString> cut;
    for (const auto& [state, child] : m_controls) {
        if (state->kind != ControlKind::Text || child == nullptr) continue;
        RECT outer;
        ::GetWindowRect(child, &outer);
        const Size needed = NeededTextRoom(child);
        // Both sizes include the control's border. Controls that do not wrap report their own size
        // as needed, so they are not listed.
        if (needed.width > outer.right - outer.left || needed.height > outer.bottom - outer.top) {
            cut.push_back(WindowText(child));
        }
    }
    return cut;
}

// The order carries dependencies: columns exist before the rows whose texts fill them, and rows
// before one is scrolled into view. Geometry is not written, since the system has already placed
// the controls from the template.
void NativeDialog::ShowAll(const ControlState& control) {
    for (const ControlAspect aspect :
         {ControlAspect::Text, ControlAspect::Items, ControlAspect::Columns,
          ControlAspect::ExtendedStyle, ControlAspect::Rows, ControlAspect::ShownRow,
          ControlAspect::Range, ControlAspect::Check, ControlAspect::TextLimit,
          ControlAspect::TabStop, ControlAspect::Enabled, ControlAspect::Visible}) {
        Write(control, aspect);
    }
}

// Matches by address, not by id, as decoration may have no id of its own. Null for a control that
// is not paired.
HWND NativeDialog::ControlWindow(const ControlState& control) const {
    for (const auto& [state, hwnd] : m_controls) {
        if (state == &control) return hwnd;
    }
    return nullptr;
}

const ControlState* NativeDialog::StateOf(HWND child) const {
    for (const auto& [state, hwnd] : m_controls) {
        // A null window must not match: controls without a window are stored with null, and a
        // command without a control arrives with null.
        if (hwnd == child && child != nullptr) return state;
    }
    return nullptr;
}

void NativeDialog::ControlChanged(const ControlState& control, ControlAspect aspect) {
    Write(control, aspect);
}

// The single way from a control's state to its window. It copies what the state holds now, so
// repeating it does no harm, and it is also used after user input to take back what the kit did
// not accept.
void NativeDialog::Write(const ControlState& control, ControlAspect aspect) {
    HWND child = ControlWindow(control);
    if (child == nullptr) return;
    // Controls notify the dialog during the calls below, not later, so the mark needs to last only
    // as long as this method.
    const Writing writing(m_writing);
    switch (aspect) {
        case ControlAspect::Text:
            SetText(child, control);
            break;
        case ControlAspect::Items:
            SetItems(child, control);
            break;
        case ControlAspect::Columns:
            SetColumns(child, control);
            break;
        case ControlAspect::Rows:
            SetRows(child, control);
            break;
        case ControlAspect::ShownRow:
            // A negative row means that none is asked for.
            if (control.kind == ControlKind::ListView && control.shownRow >= 0) {
                Send(child, LVM_ENSUREVISIBLE, static_cast<WPARAM>(control.shownRow), FALSE);
            }
            break;
        case ControlAspect::Geometry:
            SetGeometry(child, control);
            break;
        case ControlAspect::Enabled:
        case ControlAspect::Visible:
            SetEnabled(child, control);
            break;
        case ControlAspect::Check:
            if (control.kind == ControlKind::CheckBox || control.kind == ControlKind::RadioButton) {
                // Whatever is not kChecked shows as unchecked; there is no third state.
                const WPARAM check = control.check == kChecked ? BST_CHECKED : BST_UNCHECKED;
                if (static_cast<WPARAM>(Send(child, BM_GETCHECK)) != check) {
                    Send(child, BM_SETCHECK, check);
                }
            }
            break;
        case ControlAspect::TabStop:
            SetTabStop(child, control.tabStop);
            break;
        case ControlAspect::Range:
            if (control.kind == ControlKind::Slider) {
                // The limits go first, because the slider forces a position into the range it has
                // at that moment. Only the last message redraws, so the steps between do not show.
                Send(child, TBM_SETRANGEMIN, FALSE, control.rangeMin);
                Send(child, TBM_SETRANGEMAX, FALSE, control.rangeMax);
                Send(child, TBM_SETPOS, TRUE, control.position);
            }
            break;
        case ControlAspect::TextLimit:
            // Without a positive limit the edit keeps its own. The limit holds for typing only and
            // does not shorten text that is already there.
            if (control.kind == ControlKind::Edit && control.textLimit > 0) {
                Send(child, EM_LIMITTEXT, static_cast<WPARAM>(control.textLimit));
            }
            break;
        case ControlAspect::ExtendedStyle:
            if (control.kind == ControlKind::ListView) {
                // A mask of 0 makes the list take the whole value, so styles missing from it are
                // switched off.
                Send(child, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, control.extendedStyle);
            }
            break;
        case ControlAspect::AccessibleValue:
            break;
    }
}

// For the kinds that return at once the window text is not what the control displays.
void NativeDialog::SetText(HWND child, const ControlState& control) {
    switch (control.kind) {
        case ControlKind::ListView:
        case ControlKind::Slider:
        case ControlKind::Icon:
        case ControlKind::BlackFrame:
            return;
        case ControlKind::ComboBox:
            // A drop-down list shows its selection, which its items set.
            if (control.Has(kComboDropList)) return;
            break;
        default:
            break;
    }
    SetWindowTextIfOther(child, control.text);
}

void NativeDialog::SetItems(HWND child, const ControlState& control) {
    if (control.kind != ControlKind::ComboBox) return;
    // The list is refilled only when it differs, so that an ordinary selection does not empty a
    // list the user may have open.
    if (!SameItems(child, control.items)) {
        Send(child, CB_RESETCONTENT);
        for (const WString& item : control.items) {
            Send(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
        }
    }
    // Both sides use -1 for no selection: CB_GETCURSEL returns it, and CB_SETCURSEL takes it to
    // clear the selection.
    if (Send(child, CB_GETCURSEL) != control.selected) {
        Send(child, CB_SETCURSEL, static_cast<WPARAM>(control.selected));
    }
    // Emptying the list or changing its selection rewrites the edit field.
    if (!control.Has(kComboDropList)) SetWindowTextIfOther(child, control.text);
}

void NativeDialog::SetColumns(HWND child, const ControlState& control) {
    if (control.kind != ControlKind::ListView) return;
    const auto header = reinterpret_cast<HWND>(Send(child, LVM_GETHEADER));
    const auto shown = header != nullptr ? static_cast<int>(Send(header, HDM_GETITEMCOUNT)) : 0;
    // From the last to the first, so that the indices of the columns still to be deleted do not
    // shift.
    for (int column = shown - 1; column >= 0; --column) {
        Send(child, LVM_DELETECOLUMN, static_cast<WPARAM>(column));
    }
    for (std::size_t i = 0; i < control.columns.size(); ++i) {
        std::wstring title = ToWide(control.columns[i].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = control.columns[i].width;
        column.pszText = title.data();
        Send(child, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

// Only a different number of rows rebuilds the list. With equal numbers each row is compared and
// corrected in place, which keeps the scroll position and avoids needless redrawing.
void NativeDialog::SetRows(HWND child, const ControlState& control) {
    if (control.kind != ControlKind::ListView) return;
    if (Send(child, LVM_GETITEMCOUNT) != static_cast<LRESULT>(control.rows.size())) {
        Send(child, LVM_DELETEALLITEMS);
        for (std::size_t row = 0; row < control.rows.size(); ++row) InsertRow(child, control, row);
    }
    for (std::size_t row = 0; row < control.rows.size(); ++row) ShowRow(child, control, row);
}

// The kit's rows already include the change. An insertion is made alone only when the list is
// exactly one row behind, for example 4 shown and 5 held; otherwise SetRows brings the whole list
// into line. In the two direct cases the row must be a valid index.
void NativeDialog::RowChanged(const ControlState& control, int row, RowChange change) {
    HWND child = ControlWindow(control);
    if (child == nullptr || control.kind != ControlKind::ListView) return;
    const Writing writing(m_writing);
    const auto shown = static_cast<std::size_t>(Send(child, LVM_GETITEMCOUNT));
    const auto index = static_cast<std::size_t>(row);
    if (change == RowChange::Inserted && shown + 1 == control.rows.size()) {
        InsertRow(child, control, index);
        ShowRow(child, control, index);
    } else if (change == RowChange::TextChanged && shown == control.rows.size()) {
        ShowRow(child, control, index);
    } else {
        SetRows(child, control);
    }
}

void NativeDialog::MarkRows() {
    // Moving the focus row notifies the dialog, which must not come back here.
    if (m_writing != 0) return;
    const Writing writing(m_writing);
    for (const auto& [state, hwnd] : m_controls) {
        if (state->kind != ControlKind::ListView || hwnd == nullptr) continue;
        const int mark = state->selectionMark;
        // The mark can be negative or point past the rows, for instance after rows have gone; the
        // list then keeps its own.
        if (mark < 0 || static_cast<std::size_t>(mark) >= state->rows.size()) continue;
        // The row from which a selection with Shift extends. The focus row is brought to the same
        // place, as the arrow keys start from there.
        Send(hwnd, LVM_SETSELECTIONMARK, 0, mark);
        const auto focused =
            static_cast<int>(Send(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (focused != mark) SetRowState(hwnd, mark, LVIS_FOCUSED, true);
    }
}

void NativeDialog::SetGeometry(HWND child, const ControlState& control) {
    RECT before;
    ::GetWindowRect(child, &before);
    ::MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&before), 2);
    // The old place has been mapped from screen to client coordinates as two points, so that it
    // can be invalidated in the dialog below.
    int height = control.rect.Height();
    if (control.kind == ControlKind::ComboBox && control.source != nullptr) {
        // The window of a combo box includes its dropped-down list.
        height = std::max(height, MapDialogRect(control.source->rect, m_window.Units()).Height());
    }
    const RECT place = WindowRect(control.rect);
    ::MoveWindow(child, place.left, place.top, control.rect.Width(), height, TRUE);
    // The dialog paints over some controls (the preview): where they were and are is its own.
    const RECT after = place;
    ::InvalidateRect(m_hwnd, &before, TRUE);
    ::InvalidateRect(m_hwnd, &after, TRUE);
}

void NativeDialog::SetEnabled(HWND child, const ControlState& control) {
    // Hidden counts as unusable here as disabled does, but the two are applied separately below,
    // so a hidden control keeps its own enabled state.
    const bool usable = control.enabled && control.visible;
    // The focus never stays on a control that can no longer take it: keys would go nowhere.
    if (!usable && ::GetFocus() == child) Send(m_hwnd, WM_NEXTDLGCTL, 0, FALSE);
    if ((::IsWindowEnabled(child) != FALSE) != control.enabled) {
        ::EnableWindow(child, control.enabled ? TRUE : FALSE);
    }
    // The control's own visibility, not whether it shows on screen: before the dialog is shown
    // no control does.
    const bool visible = (::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0;
    // Shown without activation, so that making a control visible does not take the focus from
    // another.
    if (visible != control.visible) ::ShowWindow(child, control.visible ? SW_SHOWNA : SW_HIDE);
}

void NativeDialog::CaptionChanged() {
    if (m_hwnd != nullptr) SetWindowTextIfOther(m_hwnd, m_window.Caption());
}

// Without a picture the window keeps the icon it has. The window only refers to the icon and does
// not own it, so m_icon has to keep it alive while it is shown; the same handle serves both sizes.
void NativeDialog::IconChanged() {
    if (m_hwnd == nullptr || !m_window.Icon()) return;
    OwnedIcon icon(MakeIcon(*m_window.Icon()));
    if (!icon) return;
    Send(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));
    Send(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
    m_icon = std::move(icon);  // the one shown before is released now
}

void NativeDialog::FocusChanged() {
    const ControlState* control = m_window.Find(m_window.FocusId());
    HWND child = control != nullptr ? ControlWindow(*control) : nullptr;
    // Nothing to do when the system has moved the focus itself and the kit is only following.
    if (child == nullptr || ::GetFocus() == child) return;
    // As the dialog manager moves the focus: the default button follows, an edit's text is
    // selected.
    Send(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(child), TRUE);
}

void NativeDialog::Redraw(const Rect& area, bool erase, bool now) {
    if (m_hwnd == nullptr) return;
    const RECT rect = WindowRect(area);
    // The controls over the area paint after the dialog, so that what they show (a frame's
    // focus) stays on top of the dialog's own painting.
    ::RedrawWindow(
        m_hwnd, &rect, nullptr,
        RDW_INVALIDATE | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0U) | (now ? RDW_UPDATENOW : 0U));
}

// Posted and not sent, so the close is handled from the message loop after the current handler has
// returned.
void NativeDialog::PostClose() {
    if (m_hwnd != nullptr) ::PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
}

// The system only marks the dialog as ended here; its loop stops after the current message, so
// this object is still in use until then.
void NativeDialog::Ended() {
    if (m_hwnd != nullptr) ::EndDialog(m_hwnd, m_window.Result());
}

// Turns control notifications into User calls, and ignores those that come from the kit's own
// writes. Where the kit may decide otherwise than the control did, the state is written back
// afterwards.
void NativeDialog::OnCommand(int id, int code, HWND child) {
    if (m_writing != 0) return;
    const ControlState* control = StateOf(child);
    if (control == nullptr) {
        // Enter and Escape without a button of that id, or an accelerator.
        if (id == IDCANCEL) m_window.UserEscape();
        // Enter is tested after Escape, with no button found for either; with a button the switch
        // below handles both as clicks.
        if (id == IDOK) m_window.UserEnter();
        return;
    }
    switch (control->kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
            if (code != BN_CLICKED) return;
            // Escape, the close box and the Cancel button all arrive as Cancel.
            if (control->id == IDCANCEL) {
                m_window.UserEscape();
            } else {
                m_window.UserClick(control->id);
            }
            return;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            if (code != BN_CLICKED) return;
            m_window.UserClick(control->id);
            // The kit decides the check state. Its answer replaces what the control shows, whether
            // or not the control has changed itself on the click.
            Write(*control, ControlAspect::Check);
            return;
        case ControlKind::Edit:
            if (code == EN_CHANGE) {
                // The write that follows does nothing when the kit took the text as typed, so the
                // caret stays where the user has it.
                m_window.UserEditText(control->id, WindowText(child));
                Write(*control, ControlAspect::Text);  // what the kit refused goes
            } else if (code == EN_SETFOCUS) {
                m_window.UserFocus(control->id);
            }
            return;
        case ControlKind::ComboBox:
            if (code == CBN_SELCHANGE) {
                // The kit receives the index, -1 when nothing is selected, and may settle on
                // another one; writing the items back shows its choice and the text that goes with
                // it.
                m_window.UserSelectItem(control->id, static_cast<int>(Send(child, CB_GETCURSEL)));
                Write(*control, ControlAspect::Items);
            } else if (code == CBN_EDITCHANGE) {
                m_window.UserEditText(control->id, WindowText(child));
            } else if (code == CBN_SETFOCUS) {
                m_window.UserFocus(control->id);
            }
            return;
        default:
            return;
    }
}

void NativeDialog::OnNotify(const NMHDR& header) {
    if (m_writing != 0) return;
    const ControlState* control = StateOf(header.hwndFrom);
    if (control == nullptr || control->kind != ControlKind::ListView) return;
    switch (header.code) {
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            // The list reports all changes of an item here. Only those where the selected bit
            // differs between old and new state matter; a moved focus row, for example, passes by.
            if ((change.uChanged & LVIF_STATE) == 0 ||
                ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) == 0) {
                return;
            }
            // The list is asked for its first selected row instead of using the row in the
            // notification, which may be the one just deselected. The answer is -1 when none is
            // left.
            const auto row = static_cast<int>(
                Send(header.hwndFrom, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            m_window.UserSelectRow(control->id, row);
            return;
        }
        case NM_DBLCLK:
            // A double click below the last row arrives with the row -1.
            m_window.UserDoubleClick(control->id,
                                     reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
            return;
        case NM_SETFOCUS:
            m_window.UserFocus(control->id);
            return;
        default:
            return;
    }
}

void NativeDialog::OnScroll(int code, HWND child) {
    const ControlState* control = StateOf(child);
    if (m_writing != 0 || control == nullptr || control->kind != ControlKind::Slider) return;
    // Relies on ScrollCode having the same values as the system's codes. The position is read from
    // the slider, as the message carries it for thumb movements only.
    m_window.UserScroll(control->id, static_cast<ScrollCode>(code),
                        static_cast<int>(Send(child, TBM_GETPOS)));
    // Shows the position the kit has settled on, which need not be the one the user dragged to.
    Write(*control, ControlAspect::Range);
}

void NativeDialog::OnMouse(MouseAction action, LPARAM lParam) {
    m_window.UserMouse(action, KitPoint(lParam));
}

void NativeDialog::FocusFrameAt(LPARAM lParam) {
    // Compared with the kit's rectangles, so the scroll offset has to be included; a click on a
    // frame scrolled up by 50 would miss it otherwise.
    const Point point = KitPoint(lParam);
    const POINT at{point.x, point.y};
    for (const auto& [state, frame] : m_controls) {
        const RECT area = ToRect(state->rect);
        // Hidden and disabled frames do not take the focus, and one that has it already is not
        // given it again.
        if (state->kind == ControlKind::BlackFrame && frame != nullptr && state->visible &&
            state->enabled && ::PtInRect(&area, at) && ::GetFocus() != frame) {
            Send(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(frame), TRUE);
        }
    }
}

void NativeDialog::OnFrameFocus(HWND frame, bool gained) {
    const ControlState* control = StateOf(frame);
    if (control == nullptr) return;
    if (gained) m_window.UserFocus(control->id);
    // The dialog paints the frame's inside, then the frame its mark. The dialog's painting need
    // not cover the line where the mark was: losing the focus erases the background under the
    // frame first, so that the mark goes with the focus.
    const RECT area = ToRect(control->rect);
    ::RedrawWindow(m_hwnd, &area, nullptr,
                   RDW_INVALIDATE | RDW_ALLCHILDREN | (gained ? 0U : RDW_ERASE | RDW_UPDATENOW));
}

// The focus shows as a dotted line just inside the frame, over the page, drawn whenever the
// frame paints while it has the focus.
void NativeDialog::PaintFrameFocus(HWND frame) {
    // Windows draws dotted lines only with pens one pixel wide. The pen is declared outside the
    // block below, so it is deleted after the context has let go of it; a selected pen cannot be
    // deleted.
    const Owned<HPEN, DeleteGdiObject> pen(::CreatePen(PS_DOT, 1, ::GetSysColor(COLOR_HIGHLIGHT)));
    if (!pen) return;
    RECT inner;
    ::GetClientRect(frame, &inner);
    ::InflateRect(&inner, -2, -2);
    // A fresh context and not the one of WM_PAINT, whose painting is finished by now; it covers
    // the whole frame, so the line is drawn all round even when only a part was repainted.
    HDC dc = ::GetDC(frame);
    if (dc == nullptr) return;
    {
        // Restored before the release, so that neither the pen nor the empty brush stays selected.
        const SavedDc saved(dc);
        ::SelectObject(dc, pen.get());
        ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::SetBkMode(dc, TRANSPARENT);
        ::Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
    }
    ::ReleaseDC(frame, dc);
}

void NativeDialog::OnPaint(HDC dc, const RECT& area) {
    // The kit paints in its own coordinates: the window's origin follows the scrolling.
    POINT origin;
    ::SetWindowOrgEx(dc, m_scroll.x, m_scroll.y, &origin);
    // The area arrives in window coordinates and goes to the kit in its own: (0, 0, 400, 300) with
    // the dialog scrolled down by 50 becomes (0, 50, 400, 350). The origin set above maps it back
    // to the same pixels.
    GdiPaintContext paint(
        dc, m_window,
        Rect{area.left, area.top, area.right, area.bottom}.Offset(m_scroll.x, m_scroll.y));
    m_window.Paint(paint);
    ::SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
}

}  // namespace zyld::kit::win32
