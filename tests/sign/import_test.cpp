// The Import command: a digital ID file from elsewhere is taken into the store once its
// password has opened it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/sign/id_commands.h"
#include "tests/support/certificates.h"
#include "ui/kit/file_dialog.h"

namespace zyld::sign::test {
namespace {

using zyld::test::CertificateDer;
using zyld::test::ReadFile;

// Fixture whose helpers each script one step of an import. A test lines them up in the order the
// user meets them: the signature dialog, the file dialog, then password prompts and messages as
// they alternate. Nothing runs before Sign(), so what a script records can be checked only after
// it.
class ImportCommand : public IdCommands {
protected:
    // The signature dialog's script: Import pressed once, the names of the list afterwards.
    void ImportOnce() {
        user.ExpectDialog(kSignatureDialog, [this](DialogDriver& d) {
            d.Click(ctl::kImport);
            // The click returns when the import is over, prompts and messages included, so the
            // list read here is the final one.
            namesAfter = Names(d);
            d.PressEscape();
        });
    }

    // The password prompt, answered with this password.
    ScriptedUser& Answer(WStringView password) {
        // The password is copied into the script, because the script runs later, during Sign(),
        // when the text behind the view may no longer exist. The user is returned so that the next
        // answer can be chained on.
        return user.ExpectDialog(kPasswordPrompt, [password = WString(password)](DialogDriver& p) {
            EXPECT_EQ(p.Text(kPasswordEdit), u"");  // a fresh prompt each time
            TypePassword(p, password);
        });
    }

    ScriptedUser& CancelPrompt() {
        return user.ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { p.PressEscape(); });
    }

    std::vector<WString> namesAfter;
};

// The part before the line break is the right password. If the text were cut there, the file would
// open, so the test can tell a refusal from a silent shortening. After the refusal the prompt
// comes again and takes the password alone.
TEST_F(ImportCommand, APasswordWithALineBreakIsRefusedBeforeTheToolRuns) {
    const fs::path source = Outside() / "Alice.pfx";
    MakeIdFile(source, u"Alice", u"right");
    ImportOnce();
    user.ChooseFile(W(source.string()));
    Answer(u"right\nanything");
    user.AnswerMessage(text::kIdsPasswordUnusable);
    Answer(u"right");
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(namesAfter, std::vector<WString>{u"Alice"});
}

TEST_F(ImportCommand, TakesAnIdWithALongPassword) {
    const WString password = u"from a password manager: 40 characters!!";
    const fs::path source = Outside() / "Alice.pfx";
    MakeIdFile(source, u"Alice", password);
    ImportOnce();
    user.ChooseFile(W(source.string()));
    // Scripted by hand instead of with Answer(), to check also that the prompt names the file,
    // without its folder.
    user.ExpectDialog(kPasswordPrompt, [&](DialogDriver& p) {
        EXPECT_EQ(p.Text(resources::password_dialog::kSubject), u"File: Alice.pfx");
        TypePassword(p, password);
    });
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(namesAfter, std::vector<WString>{u"Alice"});
    EXPECT_TRUE(user.Messages().empty());
}

// The imported ID is the one selected, wherever the folder's order puts it, and it is in view.
TEST_F(ImportCommand, TheImportedIdIsSelected) {
    // Other IDs are in the store already, so the new one is not selected merely for being the only
    // row.
    for (const char* name : {"Alice", "Bob", "Carol"})
        AddId(std::string(name) + ".pfx", W(name), u"pw");
    const fs::path source = Outside() / "Zed.pfx";
    MakeIdFile(source, u"Zed", u"right");
    WString selected;
    // ImportOnce() records only names; the selection has to be read here while the dialog is still
    // open.
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        d.Click(ctl::kImport);
        const auto list = d.Item<kit::ListView>(ctl::kIdList);
        const int mark = list.GetSelectionMark();
        // The name is taken only from a row that is selected and in view. Otherwise the text stays
        // empty, and the one comparison at the end covers both conditions.
        if (list.IsItemSelected(mark) && d.State(ctl::kIdList).shownRow == mark) {
            selected = list.GetItemText(mark, 0);
        }
        d.PressEscape();
    });
    user.ChooseFile(W(source.string()));
    Answer(u"right");
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(selected, u"Zed");
}

// A tool that crashes while it proves the password is no wrong password: the user is told that
// the password was not checked, and nothing is imported.
TEST_F(ImportCommand, AToolThatCrashesIsToldApartFromAWrongPassword) {
    const fs::path source = Outside() / "Alice.pfx";
    MakeIdFile(source, u"Alice", u"right");
    sandbox.InstallFakeTool();
    // The password given below is the right one, so a message about a wrong password would plainly
    // be false here.
    sandbox.SetFakeToolVariable("ZYLD_FAKE_CRASH", "pkcs12");
    ImportOnce();
    user.ChooseFile(W(source.string()));
    Answer(u"right");
    user.AnswerMessage(text::kIdsToolFailed);
    // The prompt returns after the message, as it does after a wrong password, and has to be
    // cancelled for the import to end.
    CancelPrompt();
    EXPECT_EQ(Sign(), -1);
    EXPECT_TRUE(namesAfter.empty());
    EXPECT_FALSE(fs::exists(Store() / "Alice.pfx"));
}

// The second attempt differs from the right password only in the case of one letter and must fail
// as well. Each failure brings a message and a new prompt, so answers and messages are scripted in
// turn.
TEST_F(ImportCommand, TakesTheIdAfterWrongPasswordsAndCreatesTheCertificateFolder) {
    const fs::path source = Outside() / "Alice.pfx";
    MakeIdFile(source, u"Alice", u"right");
    ImportOnce();
    user.ChooseFile(W(source.string()));
    Answer(u"wrong");
    user.AnswerMessage(text::kIdsImportFailed);
    Answer(u"Right");
    user.AnswerMessage(text::kIdsImportFailed);
    Answer(u"right");
    EXPECT_EQ(Sign(), -1);

    // Wrong passwords lead back to the prompt, not to the choice of a file, so three attempts
    // still make one file dialog.
    ASSERT_EQ(user.FileDialogs().size(), 1u);
    const kit::FileDialogRequest& open = user.FileDialogs()[0].request;
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.defaultExtension, u"");
    EXPECT_EQ(open.initialName, u"");
    EXPECT_EQ(open.initialFolder, W(sandbox.UserHome().string()));
    EXPECT_EQ(open.flags, kit::kHideReadOnly | kit::kPathMustExist | kit::kFileMustExist);
    EXPECT_EQ(open.filters,
              kit::ParseFileFilter(u"Personal Information Exchang (*.pfx;*.p12)|*.pfx;*.p12||"));
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::Exclamation);

    EXPECT_EQ(namesAfter, std::vector<WString>{u"Alice"});
    EXPECT_EQ(ReadFile(Store() / "Alice.pfx"), ReadFile(source));
    // The store held no certificate folder, so the import has to create it. The certificate is the
    // one inside the ID, written in DER form.
    EXPECT_EQ(ReadFile(Store() / "Certs" / "Alice.cer"), CertificateDer(source, "right"));
    EXPECT_TRUE(zyld::test::StagedFilesIn(Store()).empty());
    // The certificate read from the file waited in a temporary file, removed after the copy.
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

// The list shows the holder's name, Legacy Holder, while the files in the store keep the name of
// the source, including its space: Old Holder.p12 goes with Certs/Old Holder.cer.
TEST_F(ImportCommand, KeepsTheP12ExtensionAndReadsLegacyCiphers) {
    const fs::path source = Outside() / "Old Holder.p12";
    zyld::test::MakeLegacyId(source, "legacy");
    ImportOnce();
    user.ChooseFile(W(source.string()));
    Answer(u"legacy");
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(namesAfter, std::vector<WString>{u"Legacy Holder"});
    EXPECT_EQ(ReadFile(Store() / "Old Holder.p12"), ReadFile(source));
    EXPECT_TRUE(fs::exists(Store() / "Certs" / "Old Holder.cer"));
}

TEST_F(ImportCommand, CancelLeavesNothingBehind) {
    const fs::path source = Outside() / "Alice.pfx";
    MakeIdFile(source, u"Alice", u"right");
    // One script with three imports. The answers below are used up in order: a cancelled file
    // dialog; a file and a cancelled prompt; a file, a wrong password, its message and a cancelled
    // prompt.
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        d.Click(ctl::kImport);  // the file dialog is cancelled
        d.Click(ctl::kImport);  // the first prompt is cancelled
        d.Click(ctl::kImport);  // a prompt after a wrong password is cancelled
        EXPECT_TRUE(Names(d).empty());
        d.PressEscape();
    });
    user.CancelFileDialog().ChooseFile(W(source.string()));
    CancelPrompt();
    user.ChooseFile(W(source.string()));
    Answer(u"wrong");
    user.AnswerMessage(text::kIdsImportFailed);
    CancelPrompt();
    EXPECT_EQ(Sign(), -1);
    // Empty also means that no certificate folder was made for an import that did not happen.
    EXPECT_TRUE(fs::is_empty(Store()));
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

// No password opens a file of another kind: the user is told what it is, and asked for none.
TEST_F(ImportCommand, AFileThatIsNoDigitalIdIsSaidToBeNone) {
    const fs::path id = Outside() / "id.pfx";
    // A real ID, needed only as the source of the certificate bytes used in the second case.
    MakeIdFile(id, u"Alice", u"pw");
    // Three ways to be no ID: text, well-formed DER that holds something else, and no bytes at
    // all. The extensions are the right ones, so the content has to decide.
    const std::pair<const char*, std::string> files[] = {
        {"notes.pfx", "-----BEGIN NOTHING-----\nnot a PKCS#12 file\n"},
        {"certificate.p12", CertificateDer(id, "pw")},  // DER, but a certificate
        {"empty.pfx", ""},
    };
    for (const auto& [name, bytes] : files) {
        const fs::path source = Outside() / name;
        zyld::test::WriteFile(source, bytes);
        // Each file gets a session of its own. No password prompt is scripted, since the message
        // has to come before one is shown.
        user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
            d.Click(ctl::kImport);
            d.PressEscape();
        });
        user.ChooseFile(W(source.string()));
        user.AnswerMessage(text::kIdsNotADigitalId);
        EXPECT_EQ(Sign(), -1);
        // Ends the test if nothing was shown, as back() must not be called on an empty list. The
        // last message is the one read, because those of earlier rounds may stand before it.
        ASSERT_FALSE(user.Messages().empty());
        EXPECT_EQ(user.Messages().back().request.text,
                  u"The file " + W(name) +
                      u" is not a Digital ID.\n\nPlease choose a Digital ID file (.pfx or .p12).");
        EXPECT_EQ(user.Messages().back().request.icon, kit::MessageIcon::Exclamation);
    }
    EXPECT_TRUE(fs::is_empty(Store()));
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

TEST_F(ImportCommand, ReplacesAnIdOfTheSameNameOnlyAfterYes) {
    const fs::path old = AddId("Alice.pfx", u"Old Alice", u"old");
    const std::string oldBytes = ReadFile(old);
    const fs::path source = Outside() / "Alice.pfx";
    MakeIdFile(source, u"New Alice", u"new");
    // Two imports of the same file. After the first, answered No, the list must still show the old
    // holder; after the second, answered Yes, the new one.
    user.ExpectDialog(kSignatureDialog, [this](DialogDriver& d) {
        d.Click(ctl::kImport);
        EXPECT_EQ(Names(d), std::vector<WString>{u"Old Alice"});
        d.Click(ctl::kImport);
        namesAfter = Names(d);
        d.PressEscape();
    });
    // The password comes first, so that the question can name whose digital ID comes in.
    user.ChooseFile(W(source.string()));
    Answer(u"new").AnswerMessage(text::kIdsConfirmOverwrite, kit::kIdNo);
    user.ChooseFile(W(source.string()));
    Answer(u"new").AnswerMessage(text::kIdsConfirmOverwrite, kit::kIdYes);
    EXPECT_EQ(Sign(), -1);
    // The text is compared letter for letter, so a change to the wording has to be made here too.
    // It gives the holder and the path on both sides, as the two files have the same name.
    EXPECT_EQ(user.Messages()[0].request.text,
              u"There is a Digital ID with the same name in the Digtial ID store.\n\nDo you want "
              u"to overwrite the old one?\n\nIn the store now: Old Alice (" +
                  W(old.string()) + u")\nIts replacement: New Alice (" + W(source.string()) + u")");
    EXPECT_EQ(user.Messages()[0].request.buttons, kit::MessageButtons::YesNo);
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::Question);
    // Replacing cannot be undone: Enter answers No.
    EXPECT_EQ(user.Messages()[0].request.defaultButton, kit::MessageDefault::Second);
    EXPECT_EQ(namesAfter, std::vector<WString>{u"New Alice"});
    // Shows that the old ID is really gone; the next check alone would also pass if both files had
    // been the same from the start.
    EXPECT_NE(oldBytes, ReadFile(old));
    EXPECT_EQ(ReadFile(old), ReadFile(source));
}

// An ID's certificate is found by its stem, so x.p12 beside x.pfx would claim the same
// Certs/x.cer. The name x is therefore taken, and so is x01, though by a file of the other
// extension. The first free one is x02, which gives x02.p12 and Certs/x02.cer.
TEST_F(ImportCommand, BesideAnIdOfAnotherExtensionTakesTheNextFreeNameAndSaysSo) {
    const fs::path pfx = AddId("x.pfx", u"Old X", u"old");
    AddId("x01.pfx", u"Old X01", u"old");
    const std::string pfxBytes = ReadFile(pfx);
    const std::string certificate = ReadFile(CertOf(pfx));
    const fs::path source = Outside() / "x.p12";
    MakeIdFile(source, u"New X", u"new");
    ImportOnce();
    user.ChooseFile(W(source.string()));
    Answer(u"new");
    user.AnswerMessage(text::kIdsImportedUnderNewName);
    EXPECT_EQ(Sign(), -1);
    // No question: nothing of the store is replaced, and each ID keeps its own certificate.
    EXPECT_EQ(MessageIds(), std::vector<std::uint32_t>{text::kIdsImportedUnderNewName});
    EXPECT_EQ(user.Messages()[0].request.text,
              u"There is a Digital ID with the same name in the Digital ID store.\n\nSo that "
              u"each keeps its own certificate, this Digital ID has been imported as x02.p12.");
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::Information);
    // Compared without regard to order, which this test does not depend on.
    EXPECT_THAT(namesAfter, testing::UnorderedElementsAre(u"Old X", u"Old X01", u"New X"));
    EXPECT_EQ(ReadFile(pfx), pfxBytes);
    EXPECT_EQ(ReadFile(CertOf(pfx)), certificate);
    EXPECT_EQ(ReadFile(Store() / "x02.p12"), ReadFile(source));
    EXPECT_EQ(ReadFile(Store() / "Certs" / "x02.cer"), CertificateDer(source, "new"));
    EXPECT_FALSE(fs::exists(Store() / "x.p12"));
}

TEST_F(ImportCommand, WithEveryNameOfTheSequenceTakenImportsNothing) {
    AddId("x.pfx", u"Old X", u"old");
    // Numbers below 10 get a leading zero, so the files run from x01.p12 to x99.p12. With x.pfx
    // holding the plain name, none is left. The content does not matter: a name counts as taken
    // because a file has it.
    for (int i = 1; i < 100; ++i) {
        zyld::test::WriteFile(
            Store() / ("x" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".p12"), "taken");
    }
    const fs::path source = Outside() / "x.p12";
    MakeIdFile(source, u"New X", u"new");
    ImportOnce();
    // No prompt is scripted, so the lack of a name has to be reported before a password is asked
    // for.
    user.ChooseFile(W(source.string())).AnswerMessage(text::kIdsIdFileNameError);
    EXPECT_EQ(Sign(), -1);
    EXPECT_FALSE(fs::exists(Store() / "x.p12"));
    // The last name of the sequence is not overwritten for want of a free one.
    EXPECT_EQ(ReadFile(Store() / "x99.p12"), "taken");
}

struct CopyFault {
    const char* label;
    // What stands in the store's way; the ID is imported as Alice.pfx.
    std::function<void(const fs::path& store)> obstruct;
};

// GoogleTest finds this function by its name and prints the label for a parameter.
void PrintTo(const CopyFault& c, std::ostream* os) { *os << c.label; }

// Adds the parameter to the import fixture, so the same helpers serve here.
class ImportCopyFault : public ImportCommand, public testing::WithParamInterface<CopyFault> {};

TEST_P(ImportCopyFault, IsReportedAndLeavesTheStoreAsItWas) {
    const fs::path old = AddId("Alice.pfx", u"Old Alice", u"old");
    const fs::path source = Outside() / "Alice.pfx";
    MakeIdFile(source, u"New Alice", u"new");
    // Read before the obstacle is put up, to compare with what stands there after the failed
    // import.
    const std::string oldBytes = ReadFile(old);
    // Has to come after AddId(), because the obstacles take the place of the certificate that call
    // created.
    GetParam().obstruct(Store());
    ImportOnce();
    user.ChooseFile(W(source.string()));
    // The password is right and the overwriting is agreed to, so the failure can come only from
    // the copying.
    Answer(u"new").AnswerMessage(text::kIdsConfirmOverwrite, kit::kIdYes);
    user.AnswerMessage(text::kIdsCopyFailed);
    EXPECT_EQ(Sign(), -1);
    // Both obstacles stand in the way of the certificate, yet the message names the ID's own path,
    // the file the user asked to replace.
    EXPECT_EQ(user.Messages().back().request.text,
              u"Failed to copy the file to " + W(old.string()) +
                  u".\n\nMake sure that the folder exists, that you may write to it and that "
                  u"the disk is not full.");
    // The ID must hold its old bytes even though only its certificate could not be stored: the two
    // are replaced together or not at all. The certificate itself is not compared, as the obstacle
    // has removed it.
    EXPECT_EQ(ReadFile(old), oldBytes);
    EXPECT_TRUE(zyld::test::StagedFilesIn(Store()).empty());
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

// The labels become part of the test names, which may hold only letters, digits and underscores,
// so they are written without spaces.
INSTANTIATE_TEST_SUITE_P(Faults, ImportCopyFault,
                         testing::Values(
                             // The certificate cannot be copied: its folder is a file.
                             CopyFault{"NoCertificateFolder",
                                       [](const fs::path& store) {
                                           // The folder still holds the certificate of the old ID,
                                           // so it is removed with its content before a file can
                                           // take its name.
                                           fs::remove_all(store / "Certs");
                                           zyld::test::WriteFile(store / "Certs", "");
                                       }},
                             // The copied certificate cannot be moved in: a folder holds its place.
                             CopyFault{"CertificatePlaceTaken",
                                       [](const fs::path& store) {
                                           fs::remove(store / "Certs" / "Alice.cer");
                                           // The folder is given one inside it, so a plain remove
                                           // cannot clear the place either.
                                           fs::create_directories(store / "Certs" / "Alice.cer" /
                                                                  "inside");
                                       }}),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace zyld::sign::test
