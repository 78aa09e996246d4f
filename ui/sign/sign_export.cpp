// The Export command of the signature dialog: a copy of the marked digital ID, or of its
// certificate, where the user chooses.
#include "platform/folders.h"
#include "platform/paths.h"
#include "store/id_files.h"
#include "store/store_paths.h"
#include "ui/ids/file_dialog_ex.h"
#include "ui/ids/id_messages.h"
#include "ui/ids/select_export.h"
#include "ui/kit/wait_cursor.h"
#include "ui/sign/sign_dialog.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::sign {
namespace {

// OnExport compares m_nType of the choice dialog with these two values; any other value exports
// nothing.
constexpr int kExportDigitalId = 0;
constexpr int kExportCertificate = 1;
constexpr std::uint32_t kSaveFlags = kit::kHideReadOnly | kit::kOverwritePrompt;

// A string that cannot be loaded becomes empty text, so the dialogs below still open, only without
// that filter or title.
WString LoadText(std::uint32_t id) { return text::LoadString(id).value_or(WString()); }

// Copies go where the user keeps documents, not into the host's current folder.
void OpenInDocuments(ids::CFileDialogEx& save) {
    // Without a documents folder no initial folder is set, and the save dialog starts wherever it
    // does by itself.
    if (const std::optional<WString> documents = platform::DocumentsFolder()) {
        save.SetInitialFolder(*documents);
    }
}

void ReportFailedCopy(const WString& destination) {
    ids::ShowMessage(text::kIdsCopyFailed, destination, kit::MessageButtons::Ok,
                     kit::MessageIcon::Exclamation);
}

void ExportIdFile(const WString& idPath) {
    ids::CFileDialogEx save(false, u"", platform::FileNameOf(idPath), kSaveFlags,
                            LoadText(text::kIdsIdFileFilter));
    OpenInDocuments(save);
    if (save.DoModal() != kit::kIdOk) return;
    if (!ExportDigitalId(idPath, save.GetPathName())) ReportFailedCopy(save.GetPathName());
}

void ExportCertificateFile(COpenSsl& openSsl, const WString& idPath) {
    // The certificate's path is derived from that of the digital ID, so the list needs to keep
    // only one path per row.
    const WString certPath = GetCertPath(idPath);
    ids::CFileDialogEx save(false, u"", platform::FileNameOf(certPath), kSaveFlags,
                            LoadText(text::kIdsCertificateFilter));
    save.SetTitle(LoadText(text::kIdsExportCertificateTitle));
    OpenInDocuments(save);
    if (save.DoModal() != kit::kIdOk) return;
    // The lambda limits the life of the wait cursor to the export itself: it is gone again before
    // a failure message waits for the user.
    const bool exported = [&] {
        const kit::WaitCursor busy;
        return ExportCertificate(openSsl, certPath, save.GetPathName());
    }();
    if (!exported) ReportFailedCopy(save.GetPathName());
}

}  // namespace

void CVellumoSignDlg::OnExport() {
    const std::optional<int> row = SelectedRow();
    if (!row) {
        ids::ShowMessage(text::kIdsCreateNewId, kit::MessageButtons::Ok,
                         kit::MessageIcon::Exclamation);
        return;
    }
    // The row number is an index into m_arrIDPaths, which FillIdList fills in the order of the
    // rows. The path is copied here, so the steps after the choice dialog do not depend on the row
    // or the array any more.
    const WString idPath = m_arrIDPaths[*row];
    ids::CSelectExport choice;
    choice.DoModal();
    // The result of DoModal is not looked at; m_nType alone decides what is exported.
    if (choice.m_nType == kExportDigitalId) {
        ExportIdFile(idPath);
    } else if (choice.m_nType == kExportCertificate) {
        ExportCertificateFile(m_openSsl, idPath);
    }
}

}  // namespace zyld::sign
