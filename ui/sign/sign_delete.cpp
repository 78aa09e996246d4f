// The Del command of the signature dialog: the marked digital ID and its certificate go.
#include <vector>

#include "store/id_files.h"
#include "ui/ids/id_messages.h"
#include "ui/sign/sign_dialog.h"
#include "ui/text/string_ids.h"

namespace zyld::sign {

void CVellumoSignDlg::OnDel() {
    const std::optional<int> row = SelectedRow();
    if (!row) {
        ids::ShowMessage(text::kIdsNoFileSelected, kit::MessageButtons::Ok,
                         kit::MessageIcon::Exclamation);
        return;
    }
    const WString idPath = m_arrIDPaths[*row];
    // Nothing undoes a removal: Enter and Space answer No.
    if (ids::ShowMessage(text::kIdsConfirmRemove, idPath, kit::MessageButtons::YesNo,
                         kit::MessageIcon::Exclamation,
                         kit::MessageDefault::Second) != kit::kIdYes) {
        return;
    }
    // The selection moves to a neighbour the user sees, the next ID or else the one before.
    std::vector<WString> neighbours;
    if (*row + 1 < static_cast<int>(m_arrIDPaths.size()))
        neighbours.push_back(m_arrIDPaths[*row + 1]);
    if (*row > 0) neighbours.push_back(m_arrIDPaths[*row - 1]);
    RemoveDigitalId(idPath);
    FillIdList();
    for (const WString& neighbour : neighbours) {
        if (SelectIdPath(neighbour)) return;
    }
}

}  // namespace zyld::sign
