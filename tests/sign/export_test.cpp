// The Export command: a copy of the marked digital ID or of its certificate.
#include <gtest/gtest.h>

#include "tests/sign/id_commands.h"
#include "tests/support/certificates.h"
#include "ui/kit/file_dialog.h"

namespace zyld::sign::test {
namespace {

using zyld::test::ReadFile;
namespace choice = resources::export_dialog;

// Fixture with one ID, Jane, in the store and a destination outside it. A test scripts the dialogs
// in the order Export opens them: the signature dialog, the choice of type, then the save dialog.
class ExportCommand : public IdCommands {
protected:
    // The base class is constructed first, so the sandbox and its tool are in place when the ID is
    // made.
    ExportCommand() : id(AddId("Jane.pfx", u"Jane", u"pw")) {}

    // Export pressed once, the export type chosen by this script.
    void ExportOnce(std::function<void(DialogDriver&)> choose) {
        // Only the first two dialogs are scripted here. The caller adds what happens in the save
        // dialog, and any message after it, before calling Sign().
        user.ExpectDialog(kSignatureDialog,
                          [](DialogDriver& d) {
                              d.Click(ctl::kExport);
                              d.PressEscape();
                          })
            .ExpectDialog(kSelectExport, std::move(choose));
    }

    static void Certificate(DialogDriver& c) {
        // The certificate is the choice already made when the dialog opens, so OK alone exports
        // it.
        EXPECT_EQ(c.Check(choice::kCertificate), kit::kChecked);
        c.Click(kit::kIdOk);
    }

    static void WholeId(DialogDriver& c) {
        c.Click(choice::kDigitalId);
        c.Click(kit::kIdOk);
    }

    const kit::FileDialogRequest& SaveRequest() const {
        // The count is checked but does not stop the test; at(0) then throws if no file dialog was
        // shown.
        EXPECT_EQ(user.FileDialogs().size(), 1u);
        return user.FileDialogs().at(0).request;
    }

    fs::path id;
    fs::path destination = Outside() / "copy";
};

TEST_F(ExportCommand, WritesTheCertificateByteForByte) {
    // The older content must not show through in the result, which is compared as a whole further
    // down.
    zyld::test::WriteFile(destination, "an older file, replaced");
    ExportOnce(Certificate);
    user.ChooseFile(W(destination.string()));
    EXPECT_EQ(Sign(), -1);
    const kit::FileDialogRequest& save = SaveRequest();
    EXPECT_FALSE(save.open);
    EXPECT_EQ(save.defaultExtension, u"");
    EXPECT_EQ(save.initialName, u"Jane.cer");
    EXPECT_EQ(save.initialFolder, W(sandbox.Home().string()));
    EXPECT_EQ(save.title, u"Export a Copy of Your Certificate");
    EXPECT_EQ(save.flags, kit::kHideReadOnly | kit::kOverwritePrompt);
    EXPECT_EQ(save.filters, kit::ParseFileFilter(u"Security Certificate *.cer|*.cer||"));
    EXPECT_EQ(ReadFile(destination), ReadFile(CertOf(id)));
    EXPECT_TRUE(user.Messages().empty());
}

TEST_F(ExportCommand, WritesAPemCertificateInDerForm) {
    // The stored certificate is replaced by a text form with a line in front. The export must then
    // be a conversion, not the plain copy that the previous test sees.
    zyld::test::WriteFile(CertOf(id),
                          "Subject text first\n" + zyld::test::CertificatePem(id, "pw"));
    ExportOnce(Certificate);
    user.ChooseFile(W(destination.string()));
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(ReadFile(destination), zyld::test::CertificateDer(id, "pw"));
}

// Unlike the certificate's dialog, this one gets no title of its own, and the proposed name keeps
// the ID's extension.
TEST_F(ExportCommand, CopiesTheWholeIdByteForByte) {
    ExportOnce(WholeId);
    user.ChooseFile(W(destination.string()));
    EXPECT_EQ(Sign(), -1);
    const kit::FileDialogRequest& save = SaveRequest();
    EXPECT_FALSE(save.open);
    EXPECT_EQ(save.initialName, u"Jane.pfx");
    EXPECT_EQ(save.title, u"");
    EXPECT_EQ(save.flags, kit::kHideReadOnly | kit::kOverwritePrompt);
    EXPECT_EQ(save.filters,
              kit::ParseFileFilter(u"Personal Information Exchang (*.pfx;*.p12)|*.pfx;*.p12||"));
    EXPECT_EQ(ReadFile(destination), ReadFile(id));
#ifndef _WIN32
    // A copy of a key is the user's alone.
    EXPECT_EQ(fs::status(destination).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST_F(ExportCommand, OpensInTheDesktopsDocumentsFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "the desktop's user-dirs file is a POSIX desktop's; Windows names the "
                    "documents folder among the user's shell folders";
#endif
    // A folder name that differs from the usual one, so a right answer can come only from the
    // settings file written below.
    const fs::path documents = sandbox.Home() / "Papiere";
    fs::create_directories(documents);
    fs::create_directories(sandbox.Home() / ".config");
    zyld::test::WriteFile(sandbox.Home() / ".config" / "user-dirs.dirs",
                          "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                          "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
    ExportOnce(WholeId);
    // Only the folder the dialog was opened with matters here, so nothing needs to be saved.
    user.CancelFileDialog();
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(SaveRequest().initialFolder, W(documents.string()));
}

TEST_F(ExportCommand, CancelAtEitherStepWritesNothing) {
    // Three exports in one dialog. The first ends at the choice of type and never reaches a save
    // dialog; the other two are cancelled there, which makes two file dialogs.
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kExport);
                          d.Click(ctl::kExport);
                          d.Click(ctl::kExport);
                          d.PressEscape();
                      })
        .ExpectDialog(kSelectExport, [](DialogDriver& c) { c.PressEscape(); })
        .ExpectDialog(kSelectExport, Certificate)
        .CancelFileDialog()
        .ExpectDialog(kSelectExport, WholeId)
        .CancelFileDialog();
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(user.FileDialogs().size(), 2u);
    EXPECT_TRUE(fs::is_empty(Outside()));
    EXPECT_TRUE(user.Messages().empty());
}

TEST_F(ExportCommand, AFailedCopyIsReported) {
    // The parent folder does not exist, so the copy cannot be written. The export must not create
    // it either, which the last check shows by finding the outer folder empty.
    const fs::path nowhere = Outside() / "missing folder" / "Jane.pfx";
    ExportOnce(WholeId);
    user.ChooseFile(W(nowhere.string())).AnswerMessage(text::kIdsCopyFailed);
    EXPECT_EQ(Sign(), -1);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_NE(user.Messages()[0].request.text.find(W(nowhere.string())), WString::npos);
    EXPECT_TRUE(fs::is_empty(Outside()));
}

}  // namespace
}  // namespace zyld::sign::test
