#include "api/frame.h"
#include "api/sign_dialog_run.h"
#include "zyldsign/exports.h"
// The record's layout is checked at compile time where the export takes it.
#include "zyldsign/settings_record.h"

extern "C" int32_t ZYLD_CALL ZYLDSIGN(int32_t nMode, int32_t nPageWidth, int32_t nPageHeight,
                                      const ZYLD_WCHAR* pszTitle, SignatureSettings* pSettings,
                                      ZYLD_WCHAR* pszOut, uint32_t nOutLen) {
    return zyld::api::RunInFrame(ZYLDSIGN_REFUSED, [&]() -> int32_t {
        // Checked before the dialogs are loaded, so that a wrong call costs nothing.
        if (pSettings == nullptr || zyld::api::IsMissing(pszTitle)) return ZYLDSIGN_REFUSED;
        if (nPageWidth < 1 || nPageHeight < 1) return ZYLDSIGN_REFUSED;
        return zyld::api::RunSignDialog(nMode, nPageWidth, nPageHeight, pszTitle, pSettings, pszOut,
                                        nOutLen);
    });
}
