/*
 * Runs the signature dialog over the host's settings record, with the module's user interface
 * installed for the length of the call, and returns the dialog's own result.
 */
#include "api/sign_dialog_run.h"

#include "api/app.h"
#include "api/frame.h"
#include "api/ui_scope.h"
#include "ui/ids/password_prompt.h"
#include "ui/sign/sign_dialog.h"
#include "zyldsign/settings_record.h"

namespace zyld::api {

static_assert(ZYLDSIGN_MAX_PASSWORD == ids::CPasswordPrompt::kMaxPassword,
              "hosts size their buffers for the prompt's longest password");

std::int32_t RunSignDialog(std::int32_t mode, std::int32_t pageWidth, std::int32_t pageHeight,
                           const ZYLD_WCHAR* title, SignatureSettings* settings, ZYLD_WCHAR* out,
                           std::uint32_t outLength) {
    // Declared before the dialog and so destroyed after it: the backend stays installed for as
    // long as the dialog exists.
    UiScope ui;
    if (!ui.CanShowWindows()) return ZYLDSIGN_NOT_CONFIRMED;
    sign::CVellumoSignDlg dialog(
        settings, [](const WString& hostTitle) { TheApp().SetAppName(hostTitle.c_str()); });
    const std::int32_t result =
        dialog.RunSignDialog(mode, pageWidth, pageHeight, OwnedText(title).c_str());
    // The password is copied only for ZYLDSIGN_OK in mode 1; in other cases this function leaves
    // out untouched.
    if (result == ZYLDSIGN_OK && mode == 1 && out != nullptr && outLength != 0) {
        CopyToHost(dialog.Password().view(), out, outLength);
    }
    return result;
}

}  // namespace zyld::api
