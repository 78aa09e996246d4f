// The dialogs' private module: the signature dialog, the digital ID commands and the toolkit
// backend that shows them, loaded by the module only when ZYLDSIGN first runs.
#include "api/frame.h"
#include "api/sign_dialog_run.h"

extern "C" __attribute__((visibility("default"))) ZyldDialogsEntry zyldsign_dialogs_sign;

extern "C" std::int32_t zyldsign_dialogs_sign(std::int32_t mode, std::int32_t pageWidth,
                                              std::int32_t pageHeight, const ZYLD_WCHAR* title,
                                              SignatureSettings* settings, ZYLD_WCHAR* out,
                                              std::uint32_t outLength) {
    return zyld::api::RunInFrame(ZYLDSIGN_REFUSED, [&] {
        return zyld::api::RunSignDialog(mode, pageWidth, pageHeight, title, settings, out,
                                        outLength);
    });
}
