/*
 * Runs the dialog that collects the data of a new digital ID and creates it on OK. OnOK goes
 * through fixed steps: ValidateName settles m_strFileBase, ConfirmAndCreate has the password
 * repeated and checked against the tool's limits, and FillCreateRequest copies everything into
 * m_create just before its Create. The order matters, because the request takes the file base that
 * ValidateName left. A step that fails returns false, and the dialog stays open with its entries.
 */
#include "ui/ids/edit_id_dialog.h"

#include <charconv>
#include <string>

#include "platform/secret.h"
#include "platform/text.h"
#include "resources/resource_ids.h"
#include "ui/ids/id_messages.h"
#include "ui/ids/password_prompt.h"
#include "ui/ids/valid_name_dialog.h"
#include "ui/kit/data_exchange.h"
#include "ui/text/marked_lists.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::ids {
namespace {

namespace ctl = resources::new_id_dialog;

constexpr int kMinPasswordLength = 6;

// True when the name comes back unchanged from the narrow encoding of file names.
bool SurvivesNarrowEncoding(const WString& name) {
    // A character the narrow encoding lacks cannot come back as itself, so the comparison fails
    // for such a name.
    return platform::FromNarrow(platform::ToNarrow(name)) == name;
}

// The country list's default item, as the string table gives its index.
int DefaultCountryIndex() {
    const WString text = text::LoadString(text::kIdsDefaultCountryIndex).value_or(WString());
    const std::string digits(text.begin(), text.end());
    int index = 0;
    // On failure from_chars leaves index alone, so a missing string or one that is no number
    // selects item 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), index);
    return index;
}

}  // namespace

cEditIDDlg::cEditIDDlg() : kit::Dialog(*text::FindDialogTemplate(resources::kIddNewId)) {
    Messages().OnChanged(ctl::kName, [this] { OnChangeName(); });
    Messages().OnChanged(ctl::kPassword, [this] { OnChangePassword(); });
}

void cEditIDDlg::DoDataExchange(kit::DataExchange& exchange) {
    exchange.Control(ctl::kName, m_edtName);
    exchange.Control(ctl::kOrgUnit, m_edtOrgUnit);
    exchange.Control(ctl::kOrg, m_edtOrg);
    exchange.Control(ctl::kEmail, m_edtEmail);
    exchange.Control(ctl::kPassword, m_edtPassword);
    exchange.Control(ctl::kCountry, m_cboCountry);
    exchange.Control(ctl::kKeyAlgorithm, m_cboKeyAlgorithm);
    exchange.Control(ctl::kUsage, m_cboUsage);
    exchange.Control(resources::kIdOk, m_btnOK);
    exchange.Control(resources::kIdCancel, m_btnCancel);
}

bool cEditIDDlg::OnInitDialog() {
    kit::Dialog::OnInitDialog();
    // Position 0 is the 1024-bit key; CCreateID::Create asks for the strong one only at position
    // 1.
    m_cboKeyAlgorithm.SetCurSel(0);
    text::FillUsageList(m_cboUsage);
    // The selection has to follow the filling, since an empty list has no item to select.
    m_cboUsage.SetCurSel(0);
    text::FillCountryList(m_cboCountry);
    m_cboCountry.SetCurSel(DefaultCountryIndex());
    return true;
}

void cEditIDDlg::OnChangeName() { ApplyOkRule(); }

void cEditIDDlg::OnChangePassword() { ApplyOkRule(); }

void cEditIDDlg::ApplyOkRule() {
    // Both conditions are needed: a name with a password of five characters keeps OK disabled, and
    // a sixth character enables it.
    m_btnOK.EnableWindow(m_edtName.GetWindowTextLength() >= 1 &&
                         m_edtPassword.GetWindowTextLength() >= kMinPasswordLength);
}

void cEditIDDlg::OnOK() {
    // Neither button can be pressed while the prompts, messages and the tool run are under way.
    // After a success both stay disabled, as the dialog is ending.
    m_btnCancel.EnableWindow(false);
    m_btnOK.EnableWindow(false);
    if (ValidateName() && ConfirmAndCreate()) {
        EndDialog(kit::kIdOk);
        return;
    }
    m_btnCancel.EnableWindow(true);
    // OK goes back through the rule instead of simply being enabled, so it again depends on what
    // the fields hold.
    ApplyOkRule();
}

bool cEditIDDlg::ValidateName() {
    const WString name = m_edtName.GetWindowText();
    if (SurvivesNarrowEncoding(name)) {
        // Only the file base is settled here. With a replacement name, the request's m_name still
        // gets what the name field holds.
        m_strFileBase = name;
        return true;
    }
    for (;;) {
        // Each round makes a new dialog, so a rejected entry is not carried into the next one.
        // Cancelling leaves m_strFileBase as it was.
        CValidNameDialog replacement;
        if (replacement.DoModal() != kit::kIdOk) return false;
        if (SurvivesNarrowEncoding(replacement.m_strName)) {
            m_strFileBase = replacement.m_strName;
            return true;
        }
        ShowMessage(text::kIdsInvalidName, kit::MessageButtons::Ok, kit::MessageIcon::None);
    }
}

bool cEditIDDlg::ConfirmAndCreate() {
    const platform::SecretText password = platform::TakeSecret(m_edtPassword.GetWindowText());
    // One prompt serves all rounds, and its subject line is set once. The loop ends only with a
    // matching entry or with a prompt that did not end with OK.
    CPasswordPrompt prompt;
    prompt.m_strSubject = FormattedText(text::kIdsPasswordForId, m_edtName.GetWindowText());
    for (;;) {
        prompt.DoModal();
        if (prompt.m_bOK != 1) return false;
        if (prompt.m_strConfirmed == password) break;
        ShowMessage(text::kIdsPasswordMismatch, kit::MessageButtons::Ok, kit::MessageIcon::None);
    }
    // The creation reads the password twice from one input.
    if (!AcceptPasswordForTool(password, 2)) return false;
    FillCreateRequest();
    return m_create.Create() != 0;
}

void cEditIDDlg::FillCreateRequest() {
    m_create.m_storeFolder = m_strIDFolder;
    m_create.m_fileBase = m_strFileBase;
    m_create.m_name = m_edtName.GetWindowText();
    m_create.m_orgUnit = m_edtOrgUnit.GetWindowText();
    m_create.m_org = m_edtOrg.GetWindowText();
    m_create.m_email = m_edtEmail.GetWindowText();
    const int country = m_cboCountry.GetCurSel();
    // With no country selected there is no item text to fetch, so the request gets an empty
    // country.
    m_create.m_country = country >= 0 ? m_cboCountry.GetLBText(country) : WString();
    m_create.m_password = platform::TakeSecret(m_edtPassword.GetWindowText());
    m_create.m_keyIndex = m_cboKeyAlgorithm.GetCurSel();
    // No selection gives -1, which KeyUsageOfChoice treats as both uses.
    m_create.m_usageIndex = m_cboUsage.GetCurSel();
}

}  // namespace zyld::ids
