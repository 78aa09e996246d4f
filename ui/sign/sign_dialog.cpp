/*
 * Carries the host's settings record into a modal dialog and back. RunSignDialog keeps the page
 * and title and starts the modal loop; OnInitDialog then prepares the store folder and the ID list
 * before ReadRecord fills the controls. OnOK checks the selection, asks for the password where the
 * mode needs it and lets WriteRecord store the result. The image position is held in preview
 * pixels here but in points in the record, so m_dScale has to be set before either conversion.
 */
#include "ui/sign/sign_dialog.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/paths.h"
#include "resources/resource_ids.h"
#include "store/id_files.h"
#include "store/store_paths.h"
#include "ui/ids/id_messages.h"
#include "ui/ids/password_prompt.h"
#include "ui/kit/message_box.h"
#include "ui/kit/module_context.h"
#include "ui/kit/wait_cursor.h"
#include "ui/sign/preview_geometry.h"
#include "ui/sign/record_fields.h"
#include "ui/text/marked_lists.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::sign {
namespace {

namespace ctl = resources::signature_dialog;

// A record position in preview pixels, rounded as the dialog has always done. A position off the
// page is taken as the page's nearer edge, and one that is no number as its start.
int PreviewPixels(double scale, double points, double pageLength) {
    // std::clamp would let a NaN through, and casting one to int is undefined. Infinities also end
    // at 0 here, not at the far edge. Adding 0.5 rounds correctly because the clamped value is not
    // negative: 101 points at scale 0.5 give 51 pixels.
    if (!std::isfinite(points)) return 0;
    return static_cast<int>(scale * std::clamp(points, 0.0, pageLength) + 0.5);
}

WString LoadText(std::uint32_t id) { return text::LoadString(id).value_or(WString()); }

}  // namespace

// The settings pointer is borrowed and used again on OK, so the record must outlive the dialog's
// run.
CVellumoSignDlg::CVellumoSignDlg(SignatureSettings* settings, AppNameSetter setAppName)
    : kit::Dialog(*text::FindDialogTemplate(resources::kIddSignature)),
      m_pSettings(settings),
      m_setAppName(std::move(setAppName)),
      m_windowIcon(kit::LoadIcon(resources::kIdiWindow)) {
    // The handlers capture this, so the dialog must stay at its address for as long as they can be
    // called.
    kit::MessageMap& messages = Messages();
    messages.OnPaint([this](kit::PaintContext& paint) { OnPaint(paint); });
    messages.OnLButtonDown([this](kit::Point point) { OnLButtonDown(point); });
    messages.OnMouseMove([this](kit::Point point) { OnMouseMove(point); });
    messages.OnLButtonUp([this](kit::Point point) { OnLButtonUp(point); });
    messages.OnArrowKey([this](int id, int dx, int dy) { OnPreviewKey(id, dx, dy); });
    messages.OnClicked(ctl::kNew, [this] { OnNew(); });
    messages.OnClicked(ctl::kDelete, [this] { OnDel(); });
    messages.OnClicked(ctl::kExport, [this] { OnExport(); });
    messages.OnClicked(ctl::kView, [this] { OnView(); });
    messages.OnClicked(ctl::kImport, [this] { OnImport(); });
    messages.OnClicked(ctl::kVisible, [this] { OnVisibleClicked(); });
    messages.OnChanged(ctl::kImageFile, [this] { OnImageFileChanged(); });
    messages.OnClicked(ctl::kBrowse, [this] { OnBrowse(); });
    messages.OnHScroll([this](kit::ScrollCode, int, int controlId) { OnHScroll(controlId); });
    messages.OnDoubleClicked(ctl::kIdList, [this] { OnDblclkIdList(); });
}

CVellumoSignDlg::~CVellumoSignDlg() { ReleaseSignatureImage(); }

int CVellumoSignDlg::RunSignDialog(int mode, int pageWidth, int pageHeight, const WChar* title) {
    if (title == nullptr) return -2;
    m_nMode = mode;
    m_nPageWidth = pageWidth;
    m_nPageHeight = pageHeight;
    m_strTitle = title;
    // A page without size has no shape to preview and no scale to place the image by.
    if (pageWidth < 1 || pageHeight < 1) return -2;
    const BoxProportions box = PreviewBoxProportions(pageWidth, pageHeight);
    m_nBoxWidth = box.widthPercent;
    m_nBoxHeight = box.heightPercent;
    if (m_strTitle.empty()) return -2;
    // Every end other than OK gives -1, so the host cannot tell a cancel from a setup that failed.
    return DoModal() == kit::kIdOk ? 0 : -1;
}

// Only ties the members to their controls; the values are moved directly, by ReadRecord and
// WriteRecord.
void CVellumoSignDlg::DoDataExchange(kit::DataExchange& exchange) {
    exchange.Control(ctl::kImageSize, m_sldImageSize);
    exchange.Control(ctl::kImageFile, m_edtImageFile);
    exchange.Control(ctl::kVisible, m_btnVisible);
    exchange.Control(ctl::kPreview, m_stcPreview);
    exchange.Control(resources::kIdCancel, m_btnCancel);
    exchange.Control(resources::kIdOk, m_btnOK);
    exchange.Control(ctl::kIdList, m_lstIDs);
    exchange.Control(ctl::kReason, m_cboReason);
    exchange.Control(ctl::kLocation, m_edtLocation);
    exchange.Control(ctl::kContact, m_edtContact);
}

bool CVellumoSignDlg::OnInitDialog() {
    kit::Dialog::OnInitDialog();
    if (m_windowIcon) SetIcon(*m_windowIcon);
    text::FillReasonList(m_cboReason);
    SetReasonText(LoadText(text::kIdsDefaultReason));

    // A result of 0 means there is no usable store. Setup stops before the list and the record are
    // touched, and the close is posted because the dialog is still initialising.
    if (PrepareStoreFolder(m_strStoreFolder) == 0) {
        kit::MessageBox(LoadText(text::kIdsBadFolders), kit::MessageButtons::Ok,
                        kit::MessageIcon::Exclamation, text::kIdsBadFolders);
        PostClose();
        return true;
    }
    m_strIDFolder = m_strStoreFolder;
    if (!FolderExists(m_strIDFolder)) platform::CreateFolder(m_strIDFolder);

    m_btnVisible.SetCheck(kit::kUnchecked);
    m_bVisible = false;
    m_bDragging = false;
    m_ptImage = {10, 10};
    // Stands when the record's size is out of range; 50 percent is slider position 50 / 10 - 2 =
    // 3.
    m_nImageSize = kDefaultImageSize;
    m_sldImageSize.SetRange(0, kSliderMax, false);
    m_sldImageSize.SetPos(SliderPositionForSize(m_nImageSize));

    // Without the tool no row shows its certificate: the user is told why, once.
    ids::AcceptPathsForTool(m_openSsl);
    // The list has to be filled before FillFromSettings, where ReadRecord looks for the record's
    // ID in it.
    InitIdList();
    ComputePreviewGeometry();
    FillFromSettings();
    UpdateData(false);
    // Where the user starts: the list to pick an ID from, or New when there is none to pick.
    Item(m_lstIDs.GetItemCount() > 0 ? ctl::kIdList : ctl::kNew).SetFocus();
    // False says that the focus has already been set, as in a Windows dialog's initialisation.
    return false;
}

void CVellumoSignDlg::FillFromSettings() {
    if (!m_strTitle.empty()) {
        // The setter gets the title before the suffix is added, so message boxes carry the host's
        // plain text.
        m_setAppName(m_strTitle);
        m_strTitle += LoadText(text::kIdsCaptionSuffix);
        SetWindowText(m_strTitle);
    }
    const kit::Rect frame = m_stcPreview.GetWindowRect();
    // The top left corner stays put: a 300 by 300 control at 70 and 100 percent becomes 210 by
    // 300.
    m_stcPreview.MoveWindow({frame.left, frame.top, frame.left + frame.Width() * m_nBoxWidth / 100,
                             frame.top + frame.Height() * m_nBoxHeight / 100});
    // Measured again after the resize, because ReadRecord places the image by the scale of the new
    // box.
    ComputePreviewGeometry();
    ReadRecord();
    m_btnVisible.SetCheck(IsVisible(*m_pSettings) ? kit::kChecked : kit::kUnchecked);
    UpdateData(false);
    // Setting the check from code is not a click, so the handler is run by hand.
    OnVisibleClicked();
}

// An empty text field leaves its control alone, so the default reason set by OnInitDialog survives
// a record without one.
void CVellumoSignDlg::ReadRecord() {
    const SignatureSettings& record = *m_pSettings;
    if (const WString reason = ReadField(record.szReason); !reason.empty()) SetReasonText(reason);
    if (const WString location = ReadField(record.szLocation); !location.empty()) {
        m_edtLocation.SetWindowText(location);
    }
    if (const WString contact = ReadField(record.szContact); !contact.empty()) {
        m_edtContact.SetWindowText(contact);
    }
    if (SelectIdPath(ReadField(record.szDigitalID))) UpdateData(false);
    m_ptImage = {PreviewPixels(m_dScale, record.dImageX, PagePoints(m_nPageWidth)),
                 PreviewPixels(m_dScale, record.dImageY, PagePoints(m_nPageHeight))};
    // A size between two steps is kept: 55 shows at slider position 3 while m_nImageSize stays 55.
    if (IsValidImageSize(record.nImageSize)) {
        m_nImageSize = record.nImageSize;
        m_sldImageSize.SetPos(SliderPositionForSize(m_nImageSize));
    }
    const WString imageFile = ReadField(record.szImageFile);
    const WString image = imageFile.empty() ? DefaultStampFile() : imageFile;
    if (!image.empty()) m_edtImageFile.SetWindowText(image);
}

// The item of the same text is selected with it, so that the first arrow key moves on from
// there rather than to the text already shown.
void CVellumoSignDlg::SetReasonText(const WString& reason) {
    for (int item = 0; item < m_cboReason.GetCount(); ++item) {
        if (m_cboReason.GetLBText(item) == reason) {
            m_cboReason.SetCurSel(item);
            return;
        }
    }
    // A reason the list does not hold is still shown, as free text.
    m_cboReason.SetWindowText(reason);
}

// The stamp that comes with the host's installation, when the record names no image.
WString CVellumoSignDlg::DefaultStampFile() const {
    WString relative = LoadText(text::kIdsDefaultStamp);
    std::replace(relative.begin(), relative.end(), u'\\', platform::kPathSeparator);
    // Joined without a separator, so one must come from the end of the tool folder or the start of
    // the resource text.
    const WString stamp = WString(m_openSsl.GetToolFolder()) + relative;
    return FileExists(stamp) ? stamp : WString();
}

std::optional<int> CVellumoSignDlg::SelectedRow() const {
    const int mark = m_lstIDs.GetSelectionMark();
    // Callers index m_arrIDPaths with the result, so the mark is checked against that array: with
    // three paths, 0 to 2 pass.
    if (mark < 0 || mark >= static_cast<int>(m_arrIDPaths.size())) return std::nullopt;
    return mark;
}

void CVellumoSignDlg::OnOK() {
    if (!UpdateData(true)) return;
    const std::optional<int> selected = SelectedRow();
    // Mode 2 alone may go on without an ID; in the others OK does nothing until a row is marked.
    // This also guarantees a value for the dereference in mode 1.
    if (!selected && m_nMode != 2) return;
    if (m_nMode == 1 && !ConfirmPassword(*selected)) return;
    // Mode 0 ends with OK but leaves the record unwritten. The password comes first, so giving up
    // the prompt changes nothing in the record and keeps the dialog open.
    if (m_nMode >= 1) WriteRecord(selected.value_or(-1));
    EndDialog(kit::kIdOk);
}

// Asks for the digital ID's password until it opens the file; false when the user gives up.
bool CVellumoSignDlg::ConfirmPassword(int row) {
    // Refers into m_arrIDPaths, so the list must not be refilled while the prompt loop runs.
    const WString& idPath = m_arrIDPaths[static_cast<std::size_t>(row)];
    // A password can open only a file the tool can be handed.
    if (!ids::AcceptPathsForTool(m_openSsl, {idPath})) return false;
    ids::CPasswordPrompt prompt;
    prompt.m_strSubject =
        ids::FormattedText(text::kIdsPasswordForId, m_lstIDs.GetItemText(row, 0) + u" (" +
                                                        platform::FileNameOf(idPath) + u")");
    prompt.DoModal();
    // Each failed try shows the prompt again before the condition is tested; anything but a
    // confirmed prompt leaves the loop and returns false.
    while (prompt.m_bOK == 1) {
        if (!ids::AcceptPasswordForTool(prompt.m_strConfirmed, 1)) {
            prompt.DoModal();
            continue;
        }
        // The lambda's scope ends the wait cursor before a message box or the prompt can appear.
        const bool opens = [&] {
            const kit::WaitCursor busy;
            return m_openSsl.CheckPassword(idPath, prompt.m_strConfirmed) != 0;
        }();
        if (opens) {
            m_strPassword = prompt.m_strConfirmed;
            return true;
        }
        // The password is blamed only when no tool failure was reported, so one failed try does
        // not bring two messages.
        if (!ids::ReportToolFailure(m_openSsl)) {
            kit::MessageBox(LoadText(text::kIdsWrongPassword), kit::MessageButtons::Ok,
                            kit::MessageIcon::Exclamation, text::kIdsWrongPassword);
        }
        prompt.DoModal();
    }
    return false;
}

void CVellumoSignDlg::WriteRecord(int selectedRow) {
    SignatureSettings& record = *m_pSettings;
    WriteField(record.szReason, m_cboReason.GetWindowText());
    WriteField(record.szLocation, m_edtLocation.GetWindowText());
    WriteField(record.szContact, m_edtContact.GetWindowText());
    // With -1, possible in mode 2, the record keeps the digital ID it came with.
    if (selectedRow >= 0) WriteDigitalIdField(record, m_arrIDPaths[selectedRow]);
    SetVisible(record, m_btnVisible.GetCheck() == kit::kChecked);
    // Undoes the scaling of ReadRecord, but from whole pixels: 101 points at scale 0.5 were shown
    // at pixel 51 and go back as 102.
    record.dImageX = m_ptImage.x / m_dScale;
    record.dImageY = m_ptImage.y / m_dScale;
    record.nImageSize = m_nImageSize;
    WriteField(record.szImageFile, m_edtImageFile.GetWindowText());
}

// Skips WriteRecord, so what was entered in the controls is dropped.
void CVellumoSignDlg::OnCancel() { EndDialog(kit::kIdCancel); }

}  // namespace zyld::sign
