/*
 * Puts the kit's dialogs, message boxes, file choice and wait cursor on the Win32 API, and draws
 * device-independent bitmaps into kit bitmaps. RunModal and Render start alike: the template is
 * built in memory and a NativeDialog on the stack goes to the dialog manager as the creation
 * parameter, so it must outlive the window. RunModal then blocks until the user is done, while
 * Render pumps messages itself, takes a picture and closes the dialog. Capture and DrawCheckedDib
 * both let GDI draw into a DIB section, flush, and copy the pixels out one by one.
 */
#include "ui/kit/win32/win32_backend.h"

#include <cstring>
#include <vector>

#include "ui/kit/bitmap_header.h"
#include "ui/kit/win32/dialog_resource.h"
#include "ui/kit/win32/file_dialogs.h"
#include "ui/kit/win32/gdi.h"
#include "ui/kit/win32/gdi_canvas.h"
#include "ui/kit/win32/module_instance.h"
#include "ui/kit/win32/native_dialog.h"
#include "ui/kit/win32/wide_text.h"

namespace zyld::kit::win32 {
namespace {

// The most a bitmap's information can be past its header: three colour masks and a full
// colour table. The system reads that far when the header asks it to.
constexpr std::size_t kMostInfoBeyondHeader = 3 * 4 + 256 * 4;

// None, like a value outside the enumeration, gives 0, which adds no icon to the message box
// flags.
UINT IconFlags(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Exclamation:
            return MB_ICONEXCLAMATION;
        case MessageIcon::Question:
            return MB_ICONQUESTION;
        case MessageIcon::Information:
            return MB_ICONINFORMATION;
        case MessageIcon::Error:
            return MB_ICONERROR;
        case MessageIcon::None:
            break;
    }
    return 0;
}

// Lets the window paint and settle: messages are handled until none has come for a while.
// The controls' first showing takes more messages than wait at any one moment: a picture taken
// after those alone shows every text still grey.
void SettleWindow(HWND hwnd) {
    // A dialog that gets a message every 100 ms never has a quiet 150 ms, so the 3 s limit,
    // checked after each wait, ends the loop instead.
    constexpr DWORD kQuietMs = 150;
    constexpr DWORD kLongestMs = 3000;
    const ULONGLONG giveUp = ::GetTickCount64() + kLongestMs;
    do {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // IsDialogMessageW dispatches what it handles itself; dispatching such a message again
            // would deliver it twice.
            if (!::IsDialogMessageW(hwnd, &message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    } while (::MsgWaitForMultipleObjects(0, nullptr, FALSE, kQuietMs, QS_ALLINPUT) !=
                 WAIT_TIMEOUT &&
             ::GetTickCount64() < giveUp);
}

// Copies from the window's own client DC, so the window must be shown and painted first. Gives
// nullopt when a bitmap or DC can't be had.
std::optional<Bitmap> Capture(HWND hwnd, Size size) {
    std::optional<Bitmap> picture = Bitmap::Create(size.width, size.height);
    if (!picture) return std::nullopt;
    const BITMAPINFO info = DibInfoOf(size.width, size.height);
    void* bits = nullptr;
    OwnedBitmap target(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    OwnedDc memory(::CreateCompatibleDC(nullptr));
    if (!target || !memory || bits == nullptr) return std::nullopt;
    HDC client = ::GetDC(hwnd);
    if (client == nullptr) return std::nullopt;
    {
        // GDI may batch the copy, so it is flushed before the section's memory is read directly.
        const Selection selected(memory.get(), target.get());
        ::BitBlt(memory.get(), 0, 0, size.width, size.height, client, 0, 0, SRCCOPY);
        ::GdiFlush();
    }
    ::ReleaseDC(hwnd, client);
    // The index counts on rows stored top first without padding: at width 200, pixel (5, 2) is
    // element 405. The mask drops the top byte, which is no part of the colour.
    const auto* pixels = static_cast<const Color*>(bits);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            picture->SetPixel(x, y, pixels[y * size.width + x] & 0xFFFFFF);
        }
    }
    return picture;
}

}  // namespace

Win32Backend& Win32Backend::Instance() {
    static Win32Backend backend;
    return backend;
}

// Returns -1 when the common controls can't be had or the dialog never started, otherwise the
// kit's result.
int Win32Backend::RunModal(DialogWindow& window) {
    const ModuleActivation activation;
    if (!EnsureCommonControls()) return -1;
    const std::vector<std::uint16_t> resource = BuildDialogResource(window.Template());
    NativeDialog dialog(window, *this);
    ::DialogBoxIndirectParamW(ModuleInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(resource.data()),
                              OwnerWindow(), &NativeDialog::Procedure,
                              reinterpret_cast<LPARAM>(&dialog));
    if (!dialog.Started()) return -1;
    // The order matters: the window is detached while the NativeDialog still exists, the result is
    // read before the run is finished, and a kept failure is thrown last, so that it can't skip
    // Finish.
    window.Attach(nullptr);
    const int result = window.Result();
    window.Finish();
    dialog.RethrowFailure();
    return result;
}

// A null cutTexts means the caller doesn't want the list. It is filled even when taking the
// picture fails, but left alone when no window was made.
std::optional<Bitmap> Win32Backend::Render(DialogWindow& window, std::vector<WString>* cutTexts) {
    const ModuleActivation activation;
    if (!EnsureCommonControls()) return std::nullopt;
    const std::vector<std::uint16_t> resource = BuildDialogResource(window.Template());
    NativeDialog dialog(window, *this);
    HWND hwnd = ::CreateDialogIndirectParamW(
        ModuleInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(resource.data()), nullptr,
        &NativeDialog::Procedure, reinterpret_cast<LPARAM>(&dialog));
    if (hwnd == nullptr) {
        if (dialog.Started()) window.Finish();
        return std::nullopt;
    }
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    ::UpdateWindow(hwnd);
    SettleWindow(hwnd);
    std::optional<Bitmap> picture = Capture(hwnd, window.ClientSize());
    // The texts are measured against their controls, so this has to come before the window is
    // destroyed.
    if (cutTexts != nullptr) *cutTexts = dialog.CutTexts();
    window.EndDialog(kIdCancel);
    ::DestroyWindow(hwnd);
    window.Attach(nullptr);
    window.Finish();
    dialog.RethrowFailure();
    return picture;
}

// Returns the kit's id for the button pressed, or 0 when the box could not be shown. A request for
// the second button as default counts only with Yes and No, since an OK box has just one.
int Win32Backend::ShowMessage(const MessageRequest& request) {
    const ModuleActivation activation;
    const bool yesNo = request.buttons == MessageButtons::YesNo;
    HWND owner = OwnerWindow();
    // Without a window to be modal over, the box is modal over all of the thread's windows.
    const bool second = yesNo && request.defaultButton == MessageDefault::Second;
    const UINT flags = (yesNo ? MB_YESNO : MB_OK) | IconFlags(request.icon) |
                       (second ? MB_DEFBUTTON2 : MB_DEFBUTTON1) | (owner ? 0U : MB_TASKMODAL);
    // Both converted strings are temporaries that live until the call returns, so their pointers
    // hold while the box is open.
    switch (::MessageBoxW(owner, ToWide(request.text).c_str(), ToWide(request.caption).c_str(),
                          flags)) {
        case IDYES:
            return kIdYes;
        case IDNO:
            return kIdNo;
        case IDOK:
            return kIdOk;
        default:
            return 0;
    }
}

std::optional<WString> Win32Backend::ChooseFile(const FileDialogRequest& request) {
    return ShowFileDialog(request);
}

// Calls nest: only the step from 0 to 1 saves the cursor and only the step back to 0 restores it.
// Begin, Begin, End, End takes the depth through 1, 2, 1, 0.
void Win32Backend::BeginWaitCursor() {
    if (m_waitDepth++ == 0) m_cursorBefore = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void Win32Backend::EndWaitCursor() {
    // An End without a Begin is ignored; a depth below 0 would keep the next Begin from showing
    // the wait cursor.
    if (m_waitDepth == 0) return;
    if (--m_waitDepth == 0) ::SetCursor(static_cast<HCURSOR>(m_cursorBefore));
}

// The pixels go to the system's own drawing call as the file holds them. The kit has checked
// that the pixel bits are as long as the header says; the information is copied into room for
// all that a header can ask the system to read past it.
bool Win32Backend::DrawCheckedDib(Bitmap& target, std::span<const std::uint8_t> info,
                                  std::span<const std::uint8_t> bits) {
    const std::optional<DibHeader> size = ReadDibHeader(info);
    if (!size || target.IsEmpty()) return false;
    // The added room is 1036 zero bytes, so colours missing from a short table read as black.
    std::vector<std::uint8_t> header(info.size() + kMostInfoBeyondHeader, 0);
    std::memcpy(header.data(), info.data(), info.size());
    const BITMAPINFO picture = DibInfoOf(target.Width(), target.Height());
    void* pixels = nullptr;
    OwnedBitmap surface(::CreateDIBSection(nullptr, &picture, DIB_RGB_COLORS, &pixels, nullptr, 0));
    OwnedDc memory(::CreateCompatibleDC(nullptr));
    if (!surface || !memory || pixels == nullptr) return false;
    const int width = size->width;
    // A negative height marks rows stored top first. The call takes the size without the sign, 32
    // for -32, while the copied header keeps it and so sets the row order.
    const int height = size->height < 0 ? -size->height : size->height;
    int drawn = 0;
    {
        const Selection selected(memory.get(), surface.get());
        // Drawn at its own size from the top left corner, not scaled: what reaches past the target
        // is clipped.
        drawn = ::StretchDIBits(memory.get(), 0, 0, width, height, 0, 0, width, height, bits.data(),
                                reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_RGB_COLORS,
                                SRCCOPY);
        ::GdiFlush();
    }
    // GDI_ERROR is unsigned, hence the cast before comparing. Up to here the target is untouched,
    // so a failed draw leaves its old pixels.
    if (drawn == 0 || drawn == static_cast<int>(GDI_ERROR)) return false;
    const auto* drawnPixels = static_cast<const Color*>(pixels);
    // Every pixel of the target is replaced, also those the picture doesn't reach.
    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < target.Width(); ++x) {
            target.SetPixel(x, y, drawnPixels[y * target.Width() + x] & 0xFFFFFF);
        }
    }
    return true;
}

}  // namespace zyld::kit::win32
