#pragma once

#include "platform/secret.h"
#include "platform/wide_string.h"
#include "tool/password_rules.h"
#include "ui/kit/dialog.h"

namespace zyld::ids {

// Asks for the password of a digital ID. Callers read m_bOK and m_strConfirmed, not the modal
// result. Shown again, the same object starts with the previous entry in the field.
class CPasswordPrompt : public kit::Dialog {
public:
    // The most characters a password can have: as many as the tool takes, so that every
    // digital ID the tool could make can be opened here.
    static constexpr int kMaxPassword = kToolPasswordMaxCharacters;

    CPasswordPrompt();
    ~CPasswordPrompt() override;

    // Shows the prompt; m_bOK is 0 unless it ends with OK, also when it cannot be shown.
    int DoModal();

    WString m_strInput;  // wiped when the prompt goes
    // The line above the question that names the digital ID or file the password is for.
    WString m_strSubject;
    int m_bOK = 0;  // 1 when the prompt ended with OK
    platform::SecretText m_strConfirmed;

protected:
    void DoDataExchange(kit::DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};

}  // namespace zyld::ids
