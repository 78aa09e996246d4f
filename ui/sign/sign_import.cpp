// The Import command of the signature dialog: a digital ID file the user picks is copied into
// the store once its password has opened it.
#include <optional>

#include "platform/folders.h"
#include "platform/paths.h"
#include "store/certificate_details.h"
#include "store/id_import.h"
#include "tool/pkcs12_shape.h"
#include "tool/temp_file.h"
#include "ui/ids/file_dialog_ex.h"
#include "ui/ids/id_messages.h"
#include "ui/ids/password_prompt.h"
#include "ui/kit/message_box.h"
#include "ui/kit/wait_cursor.h"
#include "ui/sign/sign_dialog.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::sign {
namespace {

// Asks for the password until it opens the digital ID; its certificate then waits in a
// temporary file. Nothing when the user gives up.
std::optional<TempFile> ProveImportPassword(COpenSsl& openSsl, const WString& idPath) {
    if (!ids::AcceptPathsForTool(openSsl, {idPath})) return std::nullopt;
    for (;;) {
        ids::CPasswordPrompt prompt;
        prompt.m_strSubject =
            ids::FormattedText(text::kIdsPasswordForFile, platform::FileNameOf(idPath));
        prompt.DoModal();
        if (prompt.m_bOK != 1) return std::nullopt;
        if (!ids::AcceptPasswordForTool(prompt.m_strConfirmed, 1)) continue;
        std::optional<TempFile> certificate = [&] {
            const kit::WaitCursor busy;
            return ReadIdCertificate(openSsl, idPath, prompt.m_strConfirmed);
        }();
        if (certificate) return certificate;
        if (!ids::ReportToolFailure(openSsl)) {
            ids::ShowMessage(text::kIdsImportFailed, kit::MessageButtons::Ok,
                             kit::MessageIcon::Exclamation);
        }
    }
}

// "Jane Doe (Jane.pfx)": whose digital ID a file holds, and the file.
WString SubjectAndFile(const COpenSsl& openSsl, const WString& certPath, const WString& idPath) {
    WString subject;
    WString issuer;
    WString expires;
    ReadCertificateDetails(openSsl, certPath, subject, issuer, expires);
    return subject + u" (" + idPath + u")";
}

}  // namespace

// Replacing cannot be undone: the question names the digital ID in the store and the one that
// would take its place, and Enter and Space answer No.
bool CVellumoSignDlg::ConfirmReplace(const ImportTarget& target, const WString& source,
                                     const WString& sourceCertificate) {
    const WString question =
        text::LoadString(text::kIdsConfirmOverwrite).value_or(WString()) + u"\n\n" +
        ids::FormattedText(text::kIdsReplacedId,
                           SubjectAndFile(m_openSsl, target.certPath, target.idPath)) +
        u"\n" +
        ids::FormattedText(text::kIdsReplacingId,
                           SubjectAndFile(m_openSsl, sourceCertificate, source));
    return kit::MessageBox(question, kit::MessageButtons::YesNo, kit::MessageIcon::Question,
                           text::kIdsConfirmOverwrite, kit::MessageDefault::Second) == kit::kIdYes;
}

void CVellumoSignDlg::OnImport() {
    ids::CFileDialogEx open(true, u"", u"",
                            kit::kHideReadOnly | kit::kPathMustExist | kit::kFileMustExist,
                            text::LoadString(text::kIdsIdFileFilter).value_or(WString()));
    if (const std::optional<WString> home = platform::HomeFolder()) open.SetInitialFolder(*home);
    if (open.DoModal() != kit::kIdOk) return;
    const WString source = open.GetPathName();
    // No password opens a file of another kind: say what it is rather than ask for one.
    if (!IsPkcs12File(source)) {
        ids::ShowMessage(text::kIdsNotADigitalId, platform::FileNameOf(source),
                         kit::MessageButtons::Ok, kit::MessageIcon::Exclamation);
        return;
    }
    const std::optional<ImportTarget> target = PlanImport(m_strIDFolder, source);
    if (!target) {
        ids::ShowMessage(text::kIdsIdFileNameError, kit::MessageButtons::Ok,
                         kit::MessageIcon::None);
        return;
    }
    // The password first, so that the question about a replacement can name whose ID comes in.
    const std::optional<TempFile> certificate = ProveImportPassword(m_openSsl, source);
    if (!certificate) return;
    if (target->replacesId && !ConfirmReplace(*target, source, certificate->path())) return;
    if (InstallDigitalId(*target, source, certificate->path()) != ImportResult::Installed) {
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
