#pragma once

#include "platform/secret.h"
#include "platform/wide_string.h"
#include "ui/kit/dialog.h"

namespace zyld::ids {

// Asks for the password of a digital ID. Callers read m_bOK and m_strConfirmed, not the modal
// result. Shown again, the same object starts with the previous entry in the field.
class CPasswordPrompt : public kit::Dialog {
public:
    // The most characters a password can have.
    static constexpr int kMaxPassword = 32;

    CPasswordPrompt();
    ~CPasswordPrompt() override;

    // Shows the prompt; m_bOK is 0 unless it ends with OK, also when it cannot be shown.
    int DoModal();

    WString m_strInput;  // wiped when the prompt goes
    int m_bOK = 0;       // 1 when the prompt ended with OK
    platform::SecretText m_strConfirmed;

protected:
    void DoDataExchange(kit::DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};

}  // namespace zyld::ids
