/*
 * Runs a dialog through the current backend and ties its steps to the exchange: initialisation
 * pushes the members into the controls, and OK takes them back and ends the dialog only when no
 * check failed.
 */
#include "ui/kit/dialog.h"

#include "ui/kit/backend.h"

namespace zyld::kit {

Dialog::Dialog(const DialogTemplate& dialogTemplate) : m_window(*this, dialogTemplate) {}

int Dialog::DoModal() {
    Backend* backend = CurrentBackend();
    // A dialog that is already running is refused, since both runs would share m_window.
    if (backend == nullptr || m_window.IsRunning()) return -1;
    return backend->RunModal(m_window);
}

void Dialog::EndDialog(int result) { m_window.EndDialog(result); }

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    if (!UpdateData(true)) return;
    EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::UpdateData(bool saveAndValidate) {
    DataExchange exchange(m_window, saveAndValidate);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

Rect Dialog::GetClientRect() const {
    const Size size = m_window.ClientSize();
    return {0, 0, size.width, size.height};
}

}  // namespace zyld::kit
