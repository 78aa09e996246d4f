#include "api/sign_dialog_run.h"
#include "platform/dynamic_library.h"
#include "platform/paths.h"

namespace zyld::api {
namespace {

// Where the installation keeps the dialogs' private module, beside the module's own file.
WString DialogsModule() {
    return WString(u"zyldsign") + platform::kPathSeparator + u"zyldsign-dialogs" +
           WString(platform::kModuleSuffix);
}

ZyldDialogsEntry* LoadDialogs() {
    auto folder = platform::OwnModuleFolder();
    if (!folder) return nullptr;
    platform::AppendSeparator(*folder);
    return reinterpret_cast<ZyldDialogsEntry*>(
        platform::LoadModuleSymbol(*folder + DialogsModule(), ZYLD_DIALOGS_ENTRY_NAME));
}

}  // namespace

std::int32_t RunSignDialog(std::int32_t mode, std::int32_t pageWidth, std::int32_t pageHeight,
                           const ZYLD_WCHAR* title, SignatureSettings* settings, ZYLD_WCHAR* out,
                           std::uint32_t outLength) {
    // Loaded once and kept: the toolkit's application object lives for the process. A failed
    // load is tried again at the next call, as a host may install what was missing.
    static ZyldDialogsEntry* dialogs = nullptr;
    if (dialogs == nullptr) dialogs = LoadDialogs();
    if (dialogs == nullptr) return ZYLDSIGN_NOT_CONFIRMED;
    return dialogs(mode, pageWidth, pageHeight, title, settings, out, outLength);
}

}  // namespace zyld::api
