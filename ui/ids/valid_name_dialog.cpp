/*
 * Ties the dialog's one field to m_strName and leaves OK and Cancel to kit::Dialog, without
 * checking the entry.
 */
#include "ui/ids/valid_name_dialog.h"

#include "resources/resource_ids.h"
#include "ui/kit/data_exchange.h"
#include "ui/text/resource_lookup.h"

namespace zyld::ids {

CValidNameDialog::CValidNameDialog()
    : kit::Dialog(*text::FindDialogTemplate(resources::kIddValidName)) {}

void CValidNameDialog::DoDataExchange(kit::DataExchange& exchange) {
    exchange.Text(resources::valid_name_dialog::kName, m_strName);
}

}  // namespace zyld::ids
