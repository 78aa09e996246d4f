// The New command: a new self-signed digital ID through the New dialog, played by a scripted
// user over the real tool.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/sign/id_commands.h"
#include "tests/support/certificates.h"
#include "tool/open_ssl.h"

namespace zyld::sign::test {
namespace {

namespace edit = resources::new_id_dialog;

// Types name and password into the New dialog and presses OK.
void FillAndConfirm(DialogDriver& d, WStringView name, WStringView password) {
    // Replace puts the given text in place of what the field holds. Type, used directly in other
    // tests, adds to it: typing "6" after "12345" makes six characters.
    d.Replace(edit::kName, name);
    d.Replace(edit::kPassword, password);
    // The password prompt and any messages run inside this click. When it returns, the New dialog
    // has either closed with an ID made or is still open after a refusal or a cancelled prompt,
    // which is why several scripts test IsOpen next.
    d.Click(kit::kIdOk);
}

// Files directly in a folder, by name.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // Given an error code, the iterator does not throw for a folder that does not exist but starts
    // at its end. The result is then an empty list, so a test can ask about a folder that was not
    // made.
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing)) {
        // Subfolders are left out, so Certs does not show up in a listing of the store that holds
        // it.
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified and the tests compare with fixed lists. Sorting goes by
    // character code: "JaneDoe.pfx" comes before "JaneDoe01.pfx" because '.' is lower than '0'.
    std::sort(names.begin(), names.end());
    return names;
}

using NewCommand = IdCommands;

// Expected dialogs are used up in the order in which they open. The signature dialog's script
// starts first and stays in progress, while each click on New plays the next New dialog and
// password prompt before it returns.
TEST_F(NewCommand, TheSecondIdOfOneNameGetsTheNextFileName) {
    std::vector<WString> namesAfterFirst;
    const auto create = [&](DialogDriver& d) {
        // This script runs for both IDs, so the second opening must show the same three defaults
        // as the first.
        EXPECT_EQ(d.Text(edit::kCountry), u"US - United States");
        EXPECT_EQ(d.Text(edit::kKeyAlgorithm), u"1024-bit RSA");
        EXPECT_EQ(d.Text(edit::kUsage), u"Digital Signatures");
        d.Type(edit::kOrg, u"Acme");
        FillAndConfirm(d, u"Jane Doe", u"secret1");
    };
    const auto confirm = [](DialogDriver& p) { TypePassword(p, u"secret1"); };
    user.ExpectDialog(kSignatureDialog,
                      [&](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          // Read between the two clicks, to show that the list is refreshed after
                          // the first ID and not just at the end.
                          namesAfterFirst = Names(d);
                          d.Click(ctl::kNew);
                          EXPECT_EQ(Names(d), (std::vector<WString>{u"Jane Doe", u"Jane Doe"}));
                          // The new ID is the one selected, wherever the folder puts it.
                          const auto list = d.Item<kit::ListView>(ctl::kIdList);
                          EXPECT_TRUE(list.IsItemSelected(list.GetSelectionMark()));
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog, create)
        .ExpectDialog(kPasswordPrompt, confirm)
        .ExpectDialog(kNewIdDialog, create)
        .ExpectDialog(kPasswordPrompt, confirm);
    // The signature dialog is left by Escape, so Sign returns -1 although two IDs were made. The
    // tests below end the same way; what New did is judged from the files, the list and the
    // messages.
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(namesAfterFirst, std::vector<WString>{u"Jane Doe"});
    // The file name drops the space of "Jane Doe", and the second ID takes the suffix 01 instead
    // of overwriting the first.
    EXPECT_EQ(FilesIn(Store()), (std::vector<std::string>{"JaneDoe.pfx", "JaneDoe01.pfx"}));
    EXPECT_EQ(FilesIn(Store() / "Certs"),
              (std::vector<std::string>{"JaneDoe.cer", "JaneDoe01.cer"}));
    // Both IDs have the same subject, so the bytes must tell whether the second .cer belongs to
    // the second .pfx. A certificate exported from the first ID would fail here.
    EXPECT_EQ(zyld::test::ReadFile(Store() / "Certs" / "JaneDoe01.cer"),
              zyld::test::CertificateDer(Store() / "JaneDoe01.pfx", "secret1"));
    const auto subject = zyld::test::CertificateSubject(Store() / "JaneDoe.pfx", "secret1");
    // Unlike the file name, the subject keeps the space. For the country it takes the code "US"
    // alone, though the box shows "US - United States".
    EXPECT_EQ(subject.at("CN"), "Jane Doe");
    EXPECT_EQ(subject.at("C"), "US");
    EXPECT_EQ(subject.at("O"), "Acme");
    EXPECT_TRUE(user.Messages().empty());
}

// The new ID is the one selected, wherever the folder's order puts it, and it is in view.
TEST_F(NewCommand, TheNewIdIsSelected) {
    for (const char* name : {"Alice", "Bob", "Carol"})
        AddId(std::string(name) + ".pfx", W(name), u"pw");
    WString selected;
    user.ExpectDialog(kSignatureDialog,
                      [&](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          const auto list = d.Item<kit::ListView>(ctl::kIdList);
                          const int mark = list.GetSelectionMark();
                          // The text is taken only when the marked row is both selected and the
                          // shown row. Otherwise selected stays empty and the comparison with
                          // "Zed" after Sign fails, so that one check covers selection, view and
                          // name.
                          if (list.IsItemSelected(mark) && d.State(ctl::kIdList).shownRow == mark) {
                              selected = list.GetItemText(mark, 0);
                          }
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog, [](DialogDriver& d) { FillAndConfirm(d, u"Zed", u"secret1"); })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); });
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(selected, u"Zed");
}

TEST_F(NewCommand, OkWantsANameAndAPasswordOfSixCharacters) {
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog, [](DialogDriver& d) {
            // A fresh dialog has neither a name nor a password, so OK starts disabled.
            EXPECT_FALSE(d.IsEnabled(kit::kIdOk));
            d.Type(edit::kName, u"J");
            d.Type(edit::kPassword, u"12345");
            EXPECT_FALSE(d.IsEnabled(kit::kIdOk));
            // Added to the five characters already there, this makes "123456", the shortest length
            // that enables OK.
            d.Type(edit::kPassword, u"6");
            EXPECT_TRUE(d.IsEnabled(kit::kIdOk));
            // The password still has six characters, so the missing name alone disables OK.
            d.Clear(edit::kName);
            EXPECT_FALSE(d.IsEnabled(kit::kIdOk));
            d.Type(edit::kName, u"Jane");
            EXPECT_TRUE(d.IsEnabled(kit::kIdOk));
            d.Click(kit::kIdCancel);
        });
    EXPECT_EQ(Sign(), -1);
    EXPECT_TRUE(FilesIn(Store()).empty());
}

// The New dialog's OK is clicked twice. The first click plays the mismatch, its message and a
// second prompt that is cancelled; the second click plays the last prompt, whose matching password
// creates the ID.
TEST_F(NewCommand, AMismatchedConfirmationIsAskedForAgain) {
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          EXPECT_EQ(Names(d), std::vector<WString>{u"Jane"});
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog,
                      [](DialogDriver& d) {
                          FillAndConfirm(d, u"Jane", u"secret1");
                          // The prompt was cancelled: the dialog is open with its fields.
                          EXPECT_TRUE(d.IsOpen());
                          EXPECT_TRUE(d.IsEnabled(kit::kIdOk));
                          EXPECT_TRUE(d.IsEnabled(kit::kIdCancel));
                          EXPECT_EQ(d.Text(edit::kName), u"Jane");
                          // Nothing is typed again before this click. That "secret1" is then
                          // accepted in the prompt shows that the dialog kept its password as well
                          // as its name.
                          d.Click(kit::kIdOk);
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"Secret1"); })
        .AnswerMessage(text::kIdsPasswordMismatch)
        .ExpectDialog(kPasswordPrompt,
                      [](DialogDriver& p) {
                          // "Secret1" differs from "secret1" in case alone and is refused. The
                          // prompt opens again with the refused entry still in it.
                          EXPECT_EQ(p.Text(kPasswordEdit), u"Secret1");
                          p.PressEscape();
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); });
    EXPECT_EQ(Sign(), -1);
    // One message for three prompts: neither the cancelled prompt nor the matching one reports
    // anything.
    EXPECT_EQ(MessageIds(), std::vector<std::uint32_t>{text::kIdsPasswordMismatch});
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::None);
    EXPECT_EQ(FilesIn(Store()), std::vector<std::string>{"Jane.pfx"});
}

TEST_F(NewCommand, ALongPasswordIsConfirmedAndOpensTheNewId) {
    // The scripts capture this string by reference and run inside Sign, so it has to outlive that
    // call. It also has spaces and punctuation, which must reach the new file unchanged.
    const WString password = u"from a password manager: 40 characters!!";
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          EXPECT_EQ(Names(d), std::vector<WString>{u"Jane"});
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog, [&](DialogDriver& d) { FillAndConfirm(d, u"Jane", password); })
        .ExpectDialog(kPasswordPrompt, [&](DialogDriver& p) {
            EXPECT_EQ(p.Text(resources::password_dialog::kSubject), u"Digital ID: Jane");
            TypePassword(p, password);
        });
    EXPECT_EQ(Sign(), -1);
    EXPECT_TRUE(user.Messages().empty());
    // A separate COpenSsl opens the stored file, so the check does not lean on state left behind
    // by the New dialog.
    EXPECT_EQ(COpenSsl().CheckPassword(W((Store() / "Jane.pfx").string()),
                                       platform::SecretText(password)),
              1);
}

TEST_F(NewCommand, APasswordWithALineBreakIsRefusedAndTheDialogStaysOpen) {
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog,
                      [](DialogDriver& d) {
                          // Nine characters with the line break, so the length rule is met and OK
                          // is enabled. The prompt gets the same text, so the refusal is for the
                          // line break and not for a mismatch.
                          FillAndConfirm(d, u"Jane", u"secret1\nx");
                          EXPECT_TRUE(d.IsOpen());
                          // OK stays enabled after the refusal, so the user can correct the
                          // password and try again in the same dialog.
                          EXPECT_TRUE(d.IsEnabled(kit::kIdOk));
                          d.Click(kit::kIdCancel);
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1\nx"); })
        .AnswerMessage(text::kIdsPasswordUnusable);
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(MessageIds(), std::vector<std::uint32_t>{text::kIdsPasswordUnusable});
    EXPECT_TRUE(FilesIn(Store()).empty());
}

// The name " *?: " is not empty, so it enables OK. Its fault shows only after the password was
// confirmed, when no character is left for a file name.
TEST_F(NewCommand, ANameThatCleansToNothingCreatesNothing) {
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog,
                      [](DialogDriver& d) {
                          FillAndConfirm(d, u" *?: ", u"secret1");
                          EXPECT_TRUE(d.IsOpen());
                          // The name stays as typed; the cleaning for the file name does not
                          // change the field.
                          EXPECT_EQ(d.Text(edit::kName), u" *?: ");
                          d.Click(kit::kIdCancel);
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); })
        .AnswerMessage(text::kIdsIdFileNameError);
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(MessageIds(), std::vector<std::uint32_t>{text::kIdsIdFileNameError});
    EXPECT_EQ(user.Messages()[0].request.buttons, kit::MessageButtons::Ok);
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::None);
    EXPECT_TRUE(FilesIn(Store()).empty());
    // The refusal comes before any folder is made. An empty Certs folder would fail here, while
    // FilesIn would not tell it from a missing one.
    EXPECT_FALSE(fs::exists(Store() / "Certs"));
}

TEST_F(NewCommand, AMissingToolIsReportedWithItsCodeAndLeavesNoFile) {
    // An installation without the tool in its Security folder.
    const fs::path bare = sandbox.root() / "bare-install";
    fs::create_directories(bare / "Security");
    // Must come before Sign, so that the New command looks for the tool under the bare
    // installation.
    sandbox.RegisterValues({{"ProgramPath", bare.string()}});
    // Checked after each failed attempt: the dialog must survive the failure and still let the
    // user cancel.
    const auto failure = [](DialogDriver& d) {
        EXPECT_TRUE(d.IsOpen());
        EXPECT_TRUE(d.IsEnabled(kit::kIdCancel));
    };
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          EXPECT_TRUE(Names(d).empty());
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog,
                      [&](DialogDriver& d) {
                          FillAndConfirm(d, u"Jane", u"secret1");
                          failure(d);
                          d.Click(kit::kIdOk);  // a retry asks for the password again
                          failure(d);
                          d.Click(kit::kIdCancel);
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); })
        .AnswerMessage(text::kIdsCreateIdFailed)
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); })
        .AnswerMessage(text::kIdsCreateIdFailed);
    EXPECT_EQ(Sign(), -1);
    // An assertion that ends the test, because the lines below index into the messages.
    ASSERT_EQ(user.Messages().size(), 2u);
    // The number in parentheses is the failure code put into the message: 6 for the missing tool
    // here, 2000 for the failed extraction in the next test.
    EXPECT_EQ(user.Messages()[0].request.text,
              u"Failed to create the Digital ID file (6).\n\nPlease contact your designated "
              u"software provider for support.");
    EXPECT_EQ(user.Messages()[0].request.buttons, kit::MessageButtons::Ok);
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::None);
    EXPECT_TRUE(FilesIn(Store()).empty());
    EXPECT_TRUE(FilesIn(Store() / "Certs").empty());
}

TEST_F(NewCommand, AFailedCertificateExtractionRemovesTheNewIdWithCode2000) {
    // The ID is made, but the extraction of its certificate fails.
    sandbox.InstallFakeTool();
    // The fake tool fails the command that matches this text. "pkcs12 -nokeys" reads a .pfx
    // without its private key, so the steps that make the ID still succeed.
    sandbox.SetFakeToolVariable("ZYLD_FAKE_FAIL", "pkcs12 -nokeys");
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          EXPECT_TRUE(Names(d).empty());
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog,
                      [](DialogDriver& d) {
                          FillAndConfirm(d, u"Jane", u"secret1");
                          EXPECT_TRUE(d.IsOpen());
                          d.Click(kit::kIdCancel);
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); })
        .AnswerMessage(text::kIdsCreateIdFailed);
    EXPECT_EQ(Sign(), -1);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].request.text,
              u"Failed to create the Digital ID file (2000).\n\nPlease contact your designated "
              u"software provider for support.");
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::None);
    // The .pfx existed by the time the extraction failed, so this shows that it was removed again
    // and no ID is left without its certificate.
    EXPECT_FALSE(fs::exists(Store() / "Jane.pfx"));
}

// One pair of choices in the New dialog and what the certificate must then say. The two indexes
// are rows of the key and usage boxes, and the two texts are compared with the tool's output.
struct KeyChoice {
    const char* label;
    int keyIndex;
    int usageIndex;
    const char* keySize;
    const char* usages;
};

// The key usages in the tool's text form of a certificate.
std::string KeyUsageLine(const std::string& text) {
    // The heading of the extended key usages has another word after "X509v3" and does not match.
    // Without the heading the result is empty, which equals none of the expected usages.
    const auto heading = text.find("X509v3 Key Usage:");
    if (heading == std::string::npos) return {};
    // Starts on the line after the heading, so a "critical" behind the colon is skipped, then
    // passes over the indent. From "X509v3 Key Usage: critical", a line break and "    Key
    // Encipherment" it returns "Key Encipherment".
    const auto start = text.find_first_not_of(' ', text.find('\n', heading) + 1);
    return text.substr(start, text.find('\n', start) - start);
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of KeyChoice. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const KeyChoice& c, std::ostream* os) { *os << c.label; }

class NewCommandKeyChoice : public IdCommands, public testing::WithParamInterface<KeyChoice> {};

TEST_P(NewCommandKeyChoice, ReachesTheCertificate) {
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog,
                      [](DialogDriver& d) {
                          // Both choices come before FillAndConfirm, whose click on OK submits the
                          // dialog. GetParam is static, so the lambda needs no capture.
                          d.Select(edit::kKeyAlgorithm, GetParam().keyIndex);
                          d.Select(edit::kUsage, GetParam().usageIndex);
                          FillAndConfirm(d, u"Jane", u"secret1");
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); });
    EXPECT_EQ(Sign(), -1);
    const std::string text = zyld::test::CertificateText(Store() / "Jane.pfx", "secret1");
    EXPECT_NE(text.find(GetParam().keySize), std::string::npos) << text;
    // Compared as a whole line, so a usage too many fails as well as one too few. The full text is
    // printed on failure.
    EXPECT_EQ(KeyUsageLine(text), GetParam().usages) << text;
}

// Usage row 0 signs, 1 encrypts and 2 does both; Non Repudiation is expected in all three. The
// label becomes the end of the test name, as in ReachesTheCertificate/Both2048, so it must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Choices, NewCommandKeyChoice,
    testing::Values(
        KeyChoice{"Signatures1024", 0, 0, "(1024 bit)", "Digital Signature, Non Repudiation"},
        KeyChoice{"Encryption2048", 1, 1, "(2048 bit)", "Non Repudiation, Key Encipherment"},
        KeyChoice{"Both2048", 1, 2, "(2048 bit)",
                  "Digital Signature, Non Repudiation, Key Encipherment"}),
    [](const auto& param) { return std::string(param.param.label); });

// A narrow encoding like a Western code page, for the length of a test.
class Latin1Names : public IdCommands {
protected:
    // SetNarrowEncoding returns the encoding it replaces. The destructor puts that one back, even
    // after a failed assertion, so later tests do not run with Latin-1.
    Latin1Names() : m_previous(platform::SetNarrowEncoding(platform::NarrowEncoding::Latin1)) {}
    ~Latin1Names() override { platform::SetNarrowEncoding(m_previous); }

private:
    platform::NarrowEncoding m_previous;
};

TEST_F(Latin1Names, ANameTheCodePageLacksNamesTheFileByAReplacement) {
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          EXPECT_EQ(Names(d), std::vector<WString>{u"Иван Петров"});
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog,
                      [](DialogDriver& d) {
                          // Latin-1 has no Cyrillic, so OK first asks for a replacement name.
                          // Escape there leads back to this dialog without a password prompt.
                          FillAndConfirm(d, u"Иван Петров", u"secret1");
                          EXPECT_TRUE(d.IsOpen());  // the replacement was cancelled
                          d.Click(kit::kIdOk);
                      })
        .ExpectDialog(kValidName, [](DialogDriver& v) { v.PressEscape(); })
        .ExpectDialog(kValidName,
                      [](DialogDriver& v) {
                          // The euro sign is not in Latin-1 either, so this replacement is refused
                          // with a message and asked for again.
                          v.Type(resources::valid_name_dialog::kName, u"Ivan €");
                          v.Click(kit::kIdOk);
                      })
        .AnswerMessage(text::kIdsInvalidName)
        .ExpectDialog(kValidName,
                      [](DialogDriver& v) {
                          // The refused replacement is not kept, unlike a mismatched password,
                          // which stays in its prompt.
                          EXPECT_EQ(v.Text(resources::valid_name_dialog::kName), u"");
                          v.Type(resources::valid_name_dialog::kName, u"Ivan");
                          v.Click(kit::kIdOk);
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); });
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(FilesIn(Store()), std::vector<std::string>{"Ivan.pfx"});
    // The replacement serves the file name alone; the certificate carries the name as first typed.
    EXPECT_EQ(zyld::test::CertificateSubject(Store() / "Ivan.pfx", "secret1").at("CN"),
              "Иван Петров");
}

TEST_F(Latin1Names, AccentedLatinLettersNeedNoReplacement) {
#ifdef _WIN32
    // The skip returns from the test, so nothing below it runs on Windows.
    GTEST_SKIP() << "Windows names files in UTF-16, not in a narrow encoding";
#endif
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog, [](DialogDriver& d) { FillAndConfirm(d, u"Jörg", u"secret1"); })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); });
    EXPECT_EQ(Sign(), -1);
    // File names are narrow text: here Latin-1.
    EXPECT_EQ(FilesIn(Store()), std::vector<std::string>{"J\xF6rg.pfx"});
}

// An empty replacement passes the check that refused "Ivan €". The password is still asked for,
// and the missing file name is reported after that.
TEST_F(Latin1Names, AnEmptyReplacementIsTakenAndFindsNoFileName) {
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kNew);
                          d.PressEscape();
                      })
        .ExpectDialog(kNewIdDialog,
                      [](DialogDriver& d) {
                          FillAndConfirm(d, u"日本", u"secret1");
                          EXPECT_TRUE(d.IsOpen());
                          d.Click(kit::kIdCancel);
                      })
        .ExpectDialog(kValidName, [](DialogDriver& v) { v.Click(kit::kIdOk); })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"secret1"); })
        .AnswerMessage(text::kIdsIdFileNameError);
    EXPECT_EQ(Sign(), -1);
    EXPECT_TRUE(FilesIn(Store()).empty());
}

TEST_F(NewCommand, AToolDriverThatCannotBePreparedIsReported) {
#ifdef _WIN32
    GTEST_SKIP() << "the temporary folder is the one of XDG_RUNTIME_DIR on POSIX only";
#endif
    const fs::path notAFolder = sandbox.root() / "not-a-folder";
    // A regular file in place of a folder: no temporary folder can be created beneath it.
    zyld::test::WriteFile(notAFolder, "");
    const std::string runtime = sandbox.Runtime().string();
    user.ExpectDialog(kSignatureDialog,
                      [&](DialogDriver& d) {
                          // No temporary folder: the New dialog's tool driver cannot start.
                          sandbox.SetEnv("XDG_RUNTIME_DIR", notAFolder.string());
                          sandbox.SetEnv("TMPDIR", notAFolder.string());
                          d.Click(ctl::kNew);
                          // The first click shows just the message, so the one New dialog in the
                          // script is left for the second click.
                          EXPECT_TRUE(d.IsOpen());
                          // TMPDIR still names the regular file, so the second click succeeds
                          // through XDG_RUNTIME_DIR alone.
                          sandbox.SetEnv("XDG_RUNTIME_DIR", runtime);
                          d.Click(ctl::kNew);
                          d.PressEscape();
                      })
        .AnswerMessage(text::kIdsBadFolders)
        .ExpectDialog(kNewIdDialog, [](DialogDriver& d) { d.Click(kit::kIdCancel); });
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(MessageIds(), std::vector<std::uint32_t>{text::kIdsBadFolders});
}

}  // namespace
}  // namespace zyld::sign::test
