#pragma once

// How ZYLDSIGN reaches the signature dialog: the function that runs it, and on Linux the entry of
// the dialogs' private module through which the module calls it.
#include <cstdint>

#include "zyldsign/exports.h"

namespace zyld::api {

// The signature dialog over the host's record, for ZYLDSIGN once it has checked its arguments;
// returns ZYLDSIGN's result. Defined twice: on Linux by the module, which loads the dialogs'
// private module for it, so that a host that never shows a dialog never loads the toolkit
// (dialogs_loader.cpp); and by the dialog code itself (sign_dialog_run.cpp), which that private
// module, zyldsign.dll and the tests that play the user link.
std::int32_t RunSignDialog(std::int32_t mode, std::int32_t pageWidth, std::int32_t pageHeight,
                           const ZYLD_WCHAR* title, SignatureSettings* settings, ZYLD_WCHAR* out,
                           std::uint32_t outLength);

}  // namespace zyld::api

// The one function of the dialogs' private module, which the module loads the first time
// ZYLDSIGN shows a dialog: RunSignDialog inside the frame. Both come from one build, so the
// function's name carries no version.
#define ZYLD_DIALOGS_ENTRY_NAME "zyldsign_dialogs_sign"

extern "C" {
typedef std::int32_t ZyldDialogsEntry(std::int32_t mode, std::int32_t pageWidth,
                                      std::int32_t pageHeight, const ZYLD_WCHAR* title,
                                      SignatureSettings* settings, ZYLD_WCHAR* out,
                                      std::uint32_t outLength);
}
