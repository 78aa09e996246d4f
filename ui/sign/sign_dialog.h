#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/secret.h"
#include "platform/wide_string.h"
#include "store/id_import.h"
#include "tool/open_ssl.h"
#include "ui/kit/bitmap.h"
#include "ui/kit/canvas.h"
#include "ui/kit/dialog.h"
#include "zyldsign/settings_record.h"

namespace zyld::sign {

// The signature settings dialog: the user picks a digital ID, manages the store, writes reason,
// contact and location and places the signature image on a preview of the page. It is filled
// from the host's record when it opens and writes the record back on OK.
class CVellumoSignDlg : public kit::Dialog {
public:
    // Receives the host's title, which from then on names the module in its message boxes.
    using AppNameSetter = std::function<void(const WString& name)>;

    // Throws ToolError when the tool's workspace cannot be prepared.
    CVellumoSignDlg(SignatureSettings* settings, AppNameSetter setAppName);
    ~CVellumoSignDlg() override;

    // Runs the dialog modally for the call's mode, page size (tenths of a millimetre) and host
    // title: 0 when it ended with OK, -1 otherwise, -2 for a missing title or page size.
    int RunSignDialog(int mode, int pageWidth, int pageHeight, const WChar* title);

    // In sign mode, after OK: the password that opened the chosen digital ID.
    const platform::SecretText& Password() const { return m_strPassword; }

protected:
    void DoDataExchange(kit::DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void FillFromSettings();
    void ReadRecord();
    void SetReasonText(const WString& reason);
    void WriteRecord(int selectedRow);
    // The row the commands act on: the list's selection mark when it names a row.
    std::optional<int> SelectedRow() const;
    // Asks for the password of the row's digital ID until it opens it.
    bool ConfirmPassword(int row);
    WString DefaultStampFile() const;

    // The digital ID list.
    void InitIdList();
    void FillIdList();
    // Selects the row, marks it and scrolls it into view: the ID that OK takes is always seen.
    void SelectRow(int row);
    // Selects the row of this digital ID file; false when the list has none.
    bool SelectIdPath(const WString& idPath);
    void OnDblclkIdList();
    void OnView();

    // The commands that change the store or copy out of it.
    void OnNew();
    void OnImport();
    bool ConfirmReplace(const ImportTarget& target, const WString& source,
                        const WString& sourceCertificate);
    void OnDel();
    void OnExport();

    // The signature image and its placement preview.
    void ComputePreviewGeometry();
    void OnPaint(kit::PaintContext& paint);
    void DrawPageOutline(kit::Canvas& canvas);
    WString PreviewValueText() const;
    void DrawPagePreview(kit::Canvas& canvas);
    bool LoadSignatureImage();
    void ReleaseSignatureImage();
    void OnLButtonDown(kit::Point point);
    void OnMouseMove(kit::Point point);
    void OnLButtonUp(kit::Point point);
    void PlaceImageAt(kit::Point point);
    void OnPreviewKey(int controlId, int dx, int dy);
    void OnVisibleClicked();
    void OnImageFileChanged();
    void OnBrowse();
    void OnHScroll(int controlId);

    bool m_bVisible = false;
    bool m_bDragging = false;
    kit::Rect m_rcPreview;
    kit::Point m_ptImage{10, 10};
    WString m_strTitle;
    platform::SecretText m_strPassword;
    SignatureSettings* m_pSettings;
    AppNameSetter m_setAppName;
    int m_nMode = 0;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    int m_nBoxWidth = 100;
    int m_nBoxHeight = 100;
    int m_nImageSize = 50;
    double m_dScale = 0;
    std::optional<kit::Bitmap> m_image;           // the signature image, decoded once per file
    std::optional<std::string> m_imageFileBytes;  // the image file as read, once per file name
    std::uint32_t m_nImageProblem = 0;  // why the image cannot be drawn: a string id; 0 none
    COpenSsl m_openSsl;
    std::vector<WString> m_arrIDPaths;
    WString m_strIDFolder;
    WString m_strStoreFolder;
    kit::Slider m_sldImageSize;
    kit::Edit m_edtImageFile;
    kit::Button m_btnVisible;
    kit::Static m_stcPreview;
    kit::Button m_btnCancel;
    kit::Button m_btnOK;
    kit::ListView m_lstIDs;
    kit::ComboBox m_cboReason;
    kit::Edit m_edtLocation;
    kit::Edit m_edtContact;
    std::optional<kit::Bitmap> m_windowIcon;  // the picture in the dialog's title bar
};

}  // namespace zyld::sign
