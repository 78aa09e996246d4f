#pragma once

#include <cstdint>

#include "zyldsign/exports.h"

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
