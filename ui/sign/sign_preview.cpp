// The signature image group of the signature dialog: the Visible switch, the image file, its
// size, and the preview of the page on which the user places the image.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/paths.h"
#include "resources/resource_ids.h"
#include "ui/ids/id_messages.h"
#include "ui/kit/canvas.h"
#include "ui/kit/file_dialog.h"
#include "ui/sign/bitmap_file.h"
#include "ui/sign/preview_geometry.h"
#include "ui/sign/sign_dialog.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::sign {
namespace {

namespace ctl = resources::signature_dialog;

// The controls that only matter while the image is visible.
constexpr int kImageControls[] = {ctl::kImageFileLabel, ctl::kBrowse,    ctl::kPlaceHint,
                                  ctl::kImageSizeLabel, ctl::kImageSize, ctl::kImageFile};

kit::Rect Whole(kit::Size size) { return {0, 0, size.width, size.height}; }

WString ImageProblemText(std::uint32_t problem) {
    const WString text = text::LoadString(problem).value_or(WString());
    if (problem != text::kIdsImageTooLarge) return text;
    const std::string megabytes = std::to_string(kMaxBitmapFileBytes >> 20);
    return ids::FormatMessageText(text, WString(megabytes.begin(), megabytes.end()));
}

}  // namespace

void CVellumoSignDlg::ComputePreviewGeometry() {
    const kit::Rect preview = m_stcPreview.ClientToDialog(m_stcPreview.GetClientRect());
    m_dScale = PreviewScale({preview.Width(), preview.Height()}, m_nPageWidth, m_nPageHeight);
    m_rcPreview = preview.Deflated(1);
    Item(ctl::kHelp).ShowWindow(false);
}

void CVellumoSignDlg::OnLButtonDown(kit::Point point) {
    if (point.x > m_rcPreview.left && point.y > m_rcPreview.top && point.x < m_rcPreview.right &&
        point.y < m_rcPreview.bottom) {
        m_bDragging = true;
        if (m_bVisible) PlaceImageAt(point);
    }
}

void CVellumoSignDlg::OnMouseMove(kit::Point point) {
    if (m_bDragging && point.x > m_rcPreview.left && point.y > m_rcPreview.top &&
        point.x < m_rcPreview.right && point.y < m_rcPreview.bottom && m_bVisible) {
        PlaceImageAt(point);
    }
}

void CVellumoSignDlg::OnLButtonUp(kit::Point) { m_bDragging = false; }

// The arrow keys on the preview move the image a step at a time, held on the page: keyboard
// users place the signature too, wherever it stands.
void CVellumoSignDlg::OnPreviewKey(int controlId, int dx, int dy) {
    if (controlId != ctl::kPreview || !m_bVisible) return;
    const kit::Rect client = m_stcPreview.GetClientRect();
    const kit::Size preview{client.Width(), client.Height()};
    const kit::Size drawn = LoadSignatureImage()
                                ? DrawnImageSize(m_dScale, {m_image->Width(), m_image->Height()},
                                                 m_nPageWidth, m_nPageHeight, m_nImageSize)
                                : kit::Size{};
    m_ptImage = StepOnPage(m_ptImage, dx, dy, drawn, preview);
    RedrawNow(m_rcPreview, false);
}

void CVellumoSignDlg::PlaceImageAt(kit::Point point) {
    m_ptImage = {point.x - m_rcPreview.left, point.y - m_rcPreview.top};
    RedrawNow(m_rcPreview, false);
}

void CVellumoSignDlg::OnVisibleClicked() {
    UpdateData(true);
    m_bVisible = m_btnVisible.GetCheck() == kit::kChecked;
    for (const int id : kImageControls) Item(id).EnableWindow(m_bVisible);
    RedrawNow(m_rcPreview, true);
}

void CVellumoSignDlg::OnImageFileChanged() {
    ReleaseSignatureImage();
    RedrawNow(m_rcPreview, false);
}

void CVellumoSignDlg::OnHScroll(int controlId) {
    if (controlId != ctl::kImageSize) return;
    m_nImageSize = SizeForSliderPosition(m_sldImageSize.GetPos());
    RedrawNow(m_rcPreview, false);
}

void CVellumoSignDlg::OnBrowse() {
    const WString current = m_edtImageFile.GetWindowText();
    kit::FileDialog dialog(true, u".bmp", current,
                           kit::kHideReadOnly | kit::kPathMustExist | kit::kFileMustExist,
                           text::LoadString(text::kIdsImageFilter).value_or(WString()));
    // Where the current image lies, not wherever the host's current folder is.
    if (!current.empty())
        dialog.SetInitialFolder(platform::FolderOf(platform::AbsolutePath(current)));
    if (dialog.DoModal() == kit::kIdOk) m_edtImageFile.SetWindowText(dialog.GetPathName());
}

void CVellumoSignDlg::OnPaint(kit::PaintContext& paint) {
    kit::Canvas& preview = paint.Control(ctl::kPreview);
    if (m_bVisible) {
        DrawPagePreview(preview);
    } else {
        DrawPageOutline(preview);
    }
    m_stcPreview.SetAccessibleValue(m_bVisible ? PreviewValueText() : WString());
}

// What a screen reader says of the preview: where the image stands on the page, as OK writes
// it, and its size.
WString CVellumoSignDlg::PreviewValueText() const {
    WString value = text::LoadString(text::kIdsPreviewValue).value_or(WString());
    const double scale = m_dScale > 0 ? m_dScale : 1;
    for (const long number : {std::lround(m_ptImage.x / scale), std::lround(m_ptImage.y / scale),
                              static_cast<long>(m_nImageSize)}) {
        const std::string digits = std::to_string(number);
        value = ids::FormatMessageText(value, WString(digits.begin(), digits.end()));
    }
    return value;
}

void CVellumoSignDlg::DrawPageOutline(kit::Canvas& canvas) {
    const kit::Size size = canvas.Extent();
    canvas.MoveTo({0, 0});
    canvas.LineTo({size.width - 1, 0});
    canvas.LineTo({size.width - 1, size.height - 1});
    canvas.LineTo({0, size.height - 1});
    canvas.LineTo({0, 0});
}

// Composes the page with the image off-screen and copies it in one block, so that dragging
// does not flicker.
void CVellumoSignDlg::DrawPagePreview(kit::Canvas& canvas) {
    const kit::Size size = canvas.Extent();
    auto page = kit::Bitmap::Create(size.width, size.height, kit::kWhite);
    if (!LoadSignatureImage() || !page) {
        canvas.Rectangle(Whole(size));
        // The user is told why the page stays empty, on the page itself.
        if (m_nImageProblem != 0) {
            canvas.DrawText(Whole(size).Deflated(4), ImageProblemText(m_nImageProblem));
        }
        return;
    }
    kit::MemoryCanvas offscreen(*page);
    offscreen.Rectangle(Whole(size));
    const kit::Size bitmap{m_image->Width(), m_image->Height()};
    const kit::Size drawn =
        DrawnImageSize(m_dScale, bitmap, m_nPageWidth, m_nPageHeight, m_nImageSize);
    m_ptImage = KeepInside(m_ptImage, drawn, size);
    offscreen.StretchBitmap(
        {m_ptImage.x, m_ptImage.y, m_ptImage.x + drawn.width, m_ptImage.y + drawn.height}, *m_image,
        Whole(bitmap));
    canvas.DrawBitmap({0, 0}, *page);
}

// Reads the image file once per file name and decodes its pixels; false when there is no file
// or it holds no bitmap the preview can draw, with m_nImageProblem saying why.
bool CVellumoSignDlg::LoadSignatureImage() {
    m_nImageProblem = 0;
    if (!m_imageFileBytes) {
        UpdateData(true);
        const WString name = m_edtImageFile.GetWindowText();
        if (name.empty()) return false;
        m_imageFileBytes = platform::ReadWholeFile(name, kMaxBitmapFileBytes);
        if (!m_imageFileBytes) {
            const std::optional<std::uint64_t> size = platform::RegularFileSize(name);
            m_nImageProblem = size && *size > kMaxBitmapFileBytes ? text::kIdsImageTooLarge
                                                                  : text::kIdsImageMissing;
            return false;
        }
    }
    if (m_image) return true;
    const auto info = ReadBitmapFileInfo(*m_imageFileBytes);
    auto bitmap = info ? kit::Bitmap::Create(info->size.width, info->size.height) : std::nullopt;
    if (!bitmap || !DecodeBitmapFile(*m_imageFileBytes, *info, *bitmap)) {
        m_nImageProblem = text::kIdsImageNotBitmap;
        return false;
    }
    m_image = std::move(bitmap);
    return true;
}

void CVellumoSignDlg::ReleaseSignatureImage() {
    m_image.reset();
    m_imageFileBytes.reset();
}

}  // namespace zyld::sign
