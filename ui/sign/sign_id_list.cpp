// The digital ID list of the signature dialog: one row per digital ID of the store, with the
// path of its file beside it.
#include <algorithm>
#include <ctime>

#include "platform/paths.h"
#include "resources/resource_ids.h"
#include "store/id_listing.h"
#include "store/store_paths.h"
#include "ui/ids/id_messages.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell.h"
#include "ui/kit/wait_cursor.h"
#include "ui/sign/sign_dialog.h"
#include "ui/text/expiry_text.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/shown_text.h"
#include "ui/text/string_ids.h"

namespace zyld::sign {

void CVellumoSignDlg::InitIdList() {
    // Column widths are counted in tenths of the list's width, rounded down. A list 400 wide gives
    // a unit of 40 and columns of 100, 100 and 140, which leaves 60 free at the right.
    const int unit = m_lstIDs.GetWindowRect().Width() / 10;
    const std::uint32_t titles[] = {text::kIdsColumnName, text::kIdsColumnIssuer,
                                    text::kIdsColumnExpires};
    const double units[] = {2.5, 2.5, 3.5};
    for (int column = 0; column < 3; ++column) {
        m_lstIDs.InsertColumn(column, text::LoadString(titles[column]).value_or(WString()),
                              static_cast<int>(unit * units[column]));
    }
    // The new style is added to those the list already has; setting it alone would drop them.
    m_lstIDs.SetExtendedStyle(m_lstIDs.GetExtendedStyle() | kit::kListFullRowSelect);
    FillIdList();
}

void CVellumoSignDlg::FillIdList() {
    const kit::WaitCursor busy;  // one tool run per digital ID
    // The rows and m_arrIDPaths are emptied and refilled together, because row n of the list must
    // stay entry n of the array: OnExport, OnView and SelectIdPath all rely on that.
    m_lstIDs.DeleteAllItems();
    m_arrIDPaths.clear();
    // One moment is taken for the whole list, so that every row is judged expired or not against
    // the same time.
    const std::time_t now = std::time(nullptr);
    for (const DigitalIdRow& id : ListDigitalIds(m_openSsl, m_strIDFolder)) {
        const int row = m_lstIDs.InsertItem(m_lstIDs.GetItemCount(), text::AsShown(id.name));
        m_lstIDs.SetItemText(row, 1, text::AsShown(id.issuer));
        m_lstIDs.SetItemText(row, 2, text::ExpiryAsShown(id.expires, now));
        m_arrIDPaths.push_back(id.idPath);
    }
    SelectRow(0);
    // Only in mode 1 does the OK button depend on the list holding at least one digital ID.
    if (m_nMode == 1) m_btnOK.EnableWindow(m_lstIDs.GetItemCount() > 0);
}

// The mark first, so that the keyboard's current row moves with the selection.
void CVellumoSignDlg::SelectRow(int row) {
    m_lstIDs.SetSelectionMark(row);
    m_lstIDs.SetItemSelected(row, true);
    m_lstIDs.EnsureVisible(row);
}

bool CVellumoSignDlg::SelectIdPath(const WString& idPath) {
    // With an empty or unknown path the function returns before touching the list, so the row that
    // FillIdList selected stays selected.
    if (idPath.empty()) return false;
    const auto found = std::find(m_arrIDPaths.begin(), m_arrIDPaths.end(), idPath);
    if (found == m_arrIDPaths.end()) return false;
    SelectRow(static_cast<int>(found - m_arrIDPaths.begin()));
    return true;
}

void CVellumoSignDlg::OnDblclkIdList() {
    // A double-click with no marked row is ignored silently; OnView would answer it with a
    // message.
    if (m_lstIDs.GetSelectionMark() == -1) return;
    OnView();
}

void CVellumoSignDlg::OnView() {
    const std::optional<int> row = SelectedRow();
    if (!row) {
        kit::MessageBox(text::LoadString(text::kIdsNoFileSelected).value_or(WString()),
                        kit::MessageButtons::Ok, kit::MessageIcon::Exclamation,
                        text::kIdsNoFileSelected);
        return;
    }
    // What opens is the certificate that belongs to the digital ID, not the ID file itself.
    const WString certPath = GetCertPath(m_arrIDPaths[*row]);
    if (!kit::OpenWithAssociatedProgram(certPath, m_strIDFolder)) {
        ids::ShowMessage(text::kIdsCannotOpenCertificate, certPath, kit::MessageButtons::Ok,
                         kit::MessageIcon::Exclamation);
    }
}

}  // namespace zyld::sign
