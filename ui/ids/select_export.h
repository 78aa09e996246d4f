#pragma once

#include "ui/kit/controls.h"
#include "ui/kit/dialog.h"

namespace zyld::ids {

// Asks whether the certificate or the whole digital ID is exported. Callers read m_nType, not
// the modal result.
class CSelectExport : public kit::Dialog {
public:
    CSelectExport();

    kit::Button m_btnCertificate;
    // -1 until the dialog ends with OK; then 1 for the certificate, 0 for the digital ID.
    int m_nType = -1;

protected:
    void DoDataExchange(kit::DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
};

}  // namespace zyld::ids
