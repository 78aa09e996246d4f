#pragma once

#include "platform/wide_string.h"
#include "ui/ids/create_id.h"
#include "ui/kit/controls.h"
#include "ui/kit/dialog.h"

namespace zyld::ids {

// The New digital ID dialog: name, organization, e-mail, password, country, key size and use
// of a new self-signed digital ID. OK checks that the name can be a file name, has the
// password typed again and creates the ID in the store; it stays open when any of that fails.
class cEditIDDlg : public kit::Dialog {
public:
    // Throws ToolError when the tool's workspace cannot be prepared.
    cEditIDDlg();

    WString m_strIDFolder;  // the store folder, set before the dialog is shown
    WString m_strFileBase;  // the name the ID's file name is made from

    // The ID file the dialog added to the store; empty when it added none.
    const WString& CreatedIdPath() const { return m_create.m_createdIdPath; }

protected:
    void DoDataExchange(kit::DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnChangeName();
    void OnChangePassword();
    // OK is usable with a name and a password of at least six characters.
    void ApplyOkRule();
    bool ValidateName();
    bool ConfirmAndCreate();
    void FillCreateRequest();

    kit::Edit m_edtName;
    kit::Edit m_edtOrgUnit;
    kit::Edit m_edtOrg;
    kit::Edit m_edtEmail;
    kit::Edit m_edtPassword;
    kit::ComboBox m_cboCountry;
    kit::ComboBox m_cboKeyAlgorithm;
    kit::ComboBox m_cboUsage;
    kit::Button m_btnOK;
    kit::Button m_btnCancel;
    CCreateID m_create;
};

}  // namespace zyld::ids
