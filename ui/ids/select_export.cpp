/*
 * Offers the two kinds of export, starting with the certificate chosen, and turns the button's
 * state into m_nType on OK.
 */
#include "ui/ids/select_export.h"

#include "resources/resource_ids.h"
#include "ui/kit/data_exchange.h"
#include "ui/text/resource_lookup.h"

namespace zyld::ids {

CSelectExport::CSelectExport()
    : kit::Dialog(*text::FindDialogTemplate(resources::kIddSelectExport)) {}

void CSelectExport::DoDataExchange(kit::DataExchange& exchange) {
    exchange.Control(resources::export_dialog::kCertificate, m_btnCertificate);
}

bool CSelectExport::OnInitDialog() {
    kit::Dialog::OnInitDialog();
    // Reset at each showing, so that cancelling does not leave the previous answer.
    m_nType = -1;
    m_btnCertificate.SetCheck(kit::kChecked);
    return true;
}

void CSelectExport::OnOK() {
    m_nType = m_btnCertificate.GetCheck() == kit::kChecked ? 1 : 0;
    EndDialog(kit::kIdOk);
}

}  // namespace zyld::ids
