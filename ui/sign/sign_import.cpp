// The Import command of the signature dialog: a digital ID file the user picks is copied into
// the store once its password has opened it.
#include <optional>

#include "platform/folders.h"
#include "platform/paths.h"
#include "store/id_import.h"
#include "tool/temp_file.h"
#include "ui/ids/file_dialog_ex.h"
#include "ui/ids/id_messages.h"
#include "ui/ids/password_prompt.h"
#include "ui/kit/wait_cursor.h"
#include "ui/sign/sign_dialog.h"
#include "ui/text/load_string.h"
#include "ui/text/string_ids.h"

namespace zyld::sign {
namespace {

// Asks for the password until it opens the digital ID; its certificate then waits in a
// temporary file. Nothing when the user gives up.
std::optional<TempFile> ProveImportPassword(COpenSsl& openSsl, const WString& idPath) {
    for (;;) {
        ids::CPasswordPrompt prompt;
        prompt.DoModal();
        if (prompt.m_bOK != 1) return std::nullopt;
        if (!ids::AcceptPasswordForTool(prompt.m_strConfirmed, 1)) continue;
        std::optional<TempFile> certificate = [&] {
            const kit::WaitCursor busy;
            return ReadIdCertificate(openSsl, idPath, prompt.m_strConfirmed);
        }();
        if (certificate) return certificate;
        ids::ShowMessage(text::kIdsImportFailed, kit::MessageButtons::Ok,
                         kit::MessageIcon::Exclamation);
    }
}

}  // namespace

void CVellumoSignDlg::OnImport() {
    ids::CFileDialogEx open(true, u"", u"",
                            kit::kHideReadOnly | kit::kPathMustExist | kit::kFileMustExist,
                            text::LoadString(text::kIdsIdFileFilter).value_or(WString()));
    if (const std::optional<WString> home = platform::HomeFolder()) open.SetInitialFolder(*home);
    if (open.DoModal() != kit::kIdOk) return;
    const WString source = open.GetPathName();
    const std::optional<ImportTarget> target = PlanImport(m_strIDFolder, source);
    if (!target) {
        ids::ShowMessage(text::kIdsIdFileNameError, kit::MessageButtons::Ok,
                         kit::MessageIcon::None);
        return;
    }
    // Replacing cannot be undone: Enter and Space answer No.
    if (target->replacesId &&
        ids::ShowMessage(text::kIdsConfirmOverwrite, kit::MessageButtons::YesNo,
                         kit::MessageIcon::Question, kit::MessageDefault::Second) != kit::kIdYes) {
        return;
    }
    const std::optional<TempFile> certificate = ProveImportPassword(m_openSsl, source);
    if (!certificate) return;
    if (!InstallDigitalId(*target, source, certificate->path())) {
        ids::ShowMessage(text::kIdsCopyFailed, target->idPath, kit::MessageButtons::Ok,
                         kit::MessageIcon::Exclamation);
        return;
    }
    if (target->renamed) {
        ids::ShowMessage(text::kIdsImportedUnderNewName, platform::FileNameOf(target->idPath),
                         kit::MessageButtons::Ok, kit::MessageIcon::Information);
    }
    FillIdList();
    SelectIdPath(target->idPath);
}

}  // namespace zyld::sign
