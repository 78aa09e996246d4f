// The New command of the signature dialog: a new self-signed digital ID in the store.
#include <optional>

#include "tool/open_ssl.h"
#include "ui/ids/edit_id_dialog.h"
#include "ui/ids/id_messages.h"
#include "ui/sign/sign_dialog.h"
#include "ui/text/string_ids.h"

namespace zyld::sign {

void CVellumoSignDlg::OnNew() {
    std::optional<ids::cEditIDDlg> dialog;
    try {
        dialog.emplace();
    } catch (const ToolError&) {
        // The New dialog's own tool driver found no workspace; the signature dialog stays usable.
        ids::ShowMessage(text::kIdsBadFolders, kit::MessageButtons::Ok,
                         kit::MessageIcon::Exclamation);
        return;
    }
    dialog->m_strIDFolder = m_strIDFolder;
    dialog->DoModal();
    FillIdList();
    SelectIdPath(dialog->CreatedIdPath());
}

}  // namespace zyld::sign
