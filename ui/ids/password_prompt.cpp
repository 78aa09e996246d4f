/*
 * Asks for a password in a modal dialog and leaves the answer in members. The field is exchanged
 * with m_strInput, and OK copies that into m_strConfirmed.
 */
#include "ui/ids/password_prompt.h"

#include "resources/resource_ids.h"
#include "ui/kit/data_exchange.h"
#include "ui/text/resource_lookup.h"

namespace zyld::ids {

CPasswordPrompt::CPasswordPrompt()
    : kit::Dialog(*text::FindDialogTemplate(resources::kIddPasswordPrompt)) {}

CPasswordPrompt::~CPasswordPrompt() { platform::WipeString(m_strInput); }

int CPasswordPrompt::DoModal() {
    // The object can be shown again after an OK, and a showing that fails must not leave the
    // earlier 1 standing.
    m_bOK = 0;
    return kit::Dialog::DoModal();
}

void CPasswordPrompt::DoDataExchange(kit::DataExchange& exchange) {
    exchange.Text(resources::password_dialog::kPassword, m_strInput, kMaxPassword);
}

bool CPasswordPrompt::OnInitDialog() {
    kit::Dialog::OnInitDialog();
    // Shown as it is: an ampersand in a name marks no access key.
    WString subject;
    // "A&B" is set as "A&&B", which the label displays as "A&B".
    for (const char16_t c : m_strSubject) subject.append(c == u'&' ? u"&&" : WString(1, c));
    Item(resources::password_dialog::kSubject).SetWindowText(subject);
    Item(resources::password_dialog::kPassword).SetFocus();
    return true;
}

void CPasswordPrompt::OnOK() {
    m_bOK = 1;
    // When the exchange fails the dialog stays open and m_strConfirmed keeps its old value; a
    // later Cancel sets m_bOK back to 0.
    if (!UpdateData(true)) return;
    m_strConfirmed = platform::SecretText(m_strInput);
    EndDialog(kit::kIdOk);
}

void CPasswordPrompt::OnCancel() {
    m_bOK = 0;
    EndDialog(kit::kIdCancel);
}

}  // namespace zyld::ids
