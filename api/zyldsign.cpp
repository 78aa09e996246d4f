#include <algorithm>

#include "api/app.h"
#include "api/frame.h"
#include "api/ui_scope.h"
#include "ui/sign/sign_dialog.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

extern "C" int32_t ZYLDSIGN(int32_t nMode, int32_t nPageWidth, int32_t nPageHeight,
                            const ZYLD_WCHAR* pszTitle, SignatureSettings* pSettings,
                            ZYLD_WCHAR* pszOut, uint32_t nOutLen) {
    constexpr int32_t kNotShown = -1;
    constexpr int32_t kBadArgument = -2;
    constexpr int32_t kException = -2;
    return zyld::api::RunInFrame(kException, [&]() -> int32_t {
        if (pSettings == nullptr || zyld::api::IsMissing(pszTitle)) return kBadArgument;
        zyld::api::UiScope ui;
        if (!ui.CanShowWindows()) return kNotShown;
        zyld::sign::CVellumoSignDlg dialog(pSettings, [](const zyld::WString& title) {
            zyld::api::TheApp().SetAppName(title.c_str());
        });
        const int32_t result = dialog.RunSignDialog(nMode, nPageWidth, nPageHeight, pszTitle);
        if (result == 0 && nMode == 1 && pszOut != nullptr && nOutLen != 0) {
            std::fill_n(pszOut, nOutLen, u'\0');
            const zyld::WString& password = dialog.Password();
            std::copy_n(password.begin(), std::min<std::size_t>(password.size(), nOutLen - 1),
                        pszOut);
        }
        return result;
    });
}
