// Renders every dialog template in every language to PNG files on real windows of the system,
// so that anyone can look at the native dialogs: zyldsign_gallery [output folder, default
// "gallery"]. Under Wine it needs a display (Xvfb will do). Every static text is measured with
// the dialog's font as it is shown: one that does not show whole is named, and the program
// fails.

#include <cstdio>
#include <optional>
#include <string>

#include "resources/dialog_templates.h"
#include "resources/language.h"
#include "resources/resource_ids.h"
#include "ui/kit/dialog.h"
#include "ui/kit/module_context.h"
#include "ui/kit/win32/gallery/png_file.h"
#include "ui/kit/win32/win32_backend.h"
#include "ui/text/resource_lookup.h"
// After the kit's headers:
#include "ui/kit/win32/gdi.h"
#include "ui/kit/win32/gdi_canvas.h"
#include "ui/kit/win32/wide_text.h"

namespace {

using zyld::kit::Bitmap;
using zyld::resources::Language;
namespace win32 = zyld::kit::win32;

constexpr int kTitleHeight = 24;
constexpr int kDialogIds[] = {
    zyld::resources::kIddSignature,      zyld::resources::kIddNewId,
    zyld::resources::kIddPasswordPrompt, zyld::resources::kIddSelectExport,
    zyld::resources::kIddValidName,
};

const wchar_t* Tag(Language language) {
    switch (language) {
        case Language::English:
            return L"en";
        case Language::German:
            return L"de";
        case Language::Japanese:
            return L"ja";
        case Language::Russian:
            return L"ru";
    }
    return L"xx";
}

// The client area under a plain title bar with the caption, as the Linux gallery draws it:
// without a window manager, windows have no frame of their own.
std::optional<Bitmap> WithTitleBar(const Bitmap& client, const std::wstring& caption) {
    const int width = client.Width() + 2;
    const int height = client.Height() + kTitleHeight + 1;
    std::optional<Bitmap> framed = Bitmap::Create(width, height, 0x3c5a8c);
    if (!framed) return std::nullopt;
    const BITMAPINFO info = win32::DibInfoOf(width, height);
    void* bits = nullptr;
    win32::OwnedBitmap surface(
        ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    win32::OwnedDc dc(::CreateCompatibleDC(nullptr));
    win32::Owned<HFONT, win32::DeleteGdiObject> font(::CreateFontW(
        -12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    if (!surface || !dc || !font || bits == nullptr) return std::nullopt;
    {
        const win32::Selection selected(dc.get(), surface.get());
        const win32::Selection selectedFont(dc.get(), font.get());
        win32::GdiCanvas canvas(dc.get(), {0, 0, width, height});
        canvas.DrawBitmap({0, 0}, *framed);
        canvas.DrawBitmap({1, kTitleHeight}, client);
        ::SetBkMode(dc.get(), TRANSPARENT);
        ::SetTextColor(dc.get(), RGB(255, 255, 255));
        RECT title{8, 0, width - 8, kTitleHeight};
        ::DrawTextW(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &title,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        ::GdiFlush();
    }
    const auto* pixels = static_cast<const zyld::kit::Color*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) framed->SetPixel(x, y, pixels[y * width + x] & 0xFFFFFF);
    }
    return framed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring folder = argc > 1 ? argv[1] : L"gallery";
    if (::CreateDirectoryW(folder.c_str(), nullptr) == FALSE &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        std::fwprintf(stderr, L"zyldsign_gallery: cannot make the folder %ls\n", folder.c_str());
        return 1;
    }
    zyld::kit::SetIconSource(zyld::text::LoadIconResource);
    zyld::kit::SetBackend(&win32::Win32Backend::Instance());
    int failures = 0;
    for (const Language language : zyld::resources::kLanguages) {
        for (const int id : kDialogIds) {
            const zyld::kit::DialogTemplate* dialogTemplate =
                zyld::resources::FindDialogTemplate(language, id);
            const std::wstring file =
                folder + L"\\" + Tag(language) + L"-" + std::to_wstring(id) + L".png";
            std::optional<Bitmap> picture;
            std::vector<zyld::WString> cutTexts;
            if (dialogTemplate != nullptr) {
                zyld::kit::Dialog dialog(*dialogTemplate);
                if (auto client =
                        win32::Win32Backend::Instance().Render(dialog.Window(), &cutTexts)) {
                    picture = WithTitleBar(*client, win32::ToWide(dialogTemplate->caption));
                }
            }
            for (const zyld::WString& text : cutTexts) {
                std::fwprintf(stderr, L"zyldsign_gallery: %ls: the text \"%ls\" is cut\n",
                              file.c_str(), win32::ToWide(text).c_str());
                ++failures;
            }
            if (!picture || !win32::WritePng(file, *picture)) {
                std::fwprintf(stderr, L"zyldsign_gallery: %ls not written\n", file.c_str());
                ++failures;
                continue;
            }
            std::wprintf(L"%ls\n", file.c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
