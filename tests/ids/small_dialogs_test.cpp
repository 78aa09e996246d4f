/*
 * Runs the password prompt, the export choice, the name entry and the file dialog against a
 * scripted user in place of a real window system. A test queues one script per dialog it will
 * open, and each DoModal plays the next one through a DialogDriver that types, clicks and reads
 * the controls. What counts afterwards is the return value with the members the dialog leaves
 * behind, above all whether an earlier result survives a later showing of the same object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "resources/resource_ids.h"
#include "tests/kit/scripted/scripted_user.h"
#include "tests/support/sandbox.h"
#include "tests/text/ui_environment.h"
#include "ui/ids/file_dialog_ex.h"
#include "ui/ids/password_prompt.h"
#include "ui/ids/select_export.h"
#include "ui/ids/valid_name_dialog.h"
#include "ui/kit/data_exchange.h"

namespace zyld::ids {
namespace {

using kit::scripted::DialogDriver;
using kit::scripted::ScriptedUser;
constexpr int kPassword = resources::password_dialog::kPassword;

// The aliases further down name this same fixture again, so that each dialog's tests are listed
// under a suite of their own.
class SmallDialogs : public testing::Test {
protected:
    void SetUp() override { test::UseLocale(m_sandbox, "en_US.UTF-8"); }

    test::Sandbox m_sandbox;
    ScriptedUser m_user;
};

using PasswordPrompt = SmallDialogs;

TEST_F(PasswordPrompt, OkConfirmsWhatWasTyped) {
    CPasswordPrompt prompt;
    m_user.ExpectDialog(resources::kIddPasswordPrompt, [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), u"Digital ID");
        EXPECT_EQ(d.FocusId(), kPassword);
        // The entry carries the password style, so what is typed is masked.
        EXPECT_TRUE(d.State(kPassword).Has(kit::kPassword));
        d.Type(kPassword, u"Geheim-Пароль");
        d.PressEnter();
    });
    EXPECT_EQ(prompt.DoModal(), kit::kIdOk);
    EXPECT_EQ(prompt.m_bOK, 1);
    EXPECT_EQ(prompt.m_strConfirmed.view(), u"Geheim-Пароль");
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct NotConfirmedCase {
    const char* name;
    std::function<void(DialogDriver&)> leave;
};

// The parameter comes in through WithParamInterface because SmallDialogs already derives from
// testing::Test, and TestWithParam would bring in that base a second time.
class PasswordPromptNotConfirmed : public SmallDialogs,
                                   public testing::WithParamInterface<NotConfirmedCase> {};

TEST_P(PasswordPromptNotConfirmed, LeavesTheConfirmedEntryAsItWas) {
    CPasswordPrompt prompt;
    // The first showing is confirmed, so the second has an earlier text to keep and a set m_bOK to
    // clear.
    m_user.ExpectDialog(resources::kIddPasswordPrompt, [](DialogDriver& d) {
        d.Type(kPassword, u"first");
        d.Click(kit::kIdOk);
    });
    m_user.ExpectDialog(resources::kIddPasswordPrompt, [](DialogDriver& d) {
        d.Replace(kPassword, u"second");
        GetParam().leave(d);
    });
    prompt.DoModal();
    EXPECT_EQ(prompt.DoModal(), kit::kIdCancel);
    // The flag belongs to the latest showing, while the text stays that of the last confirmed one.
    // A caller has to look at the flag or the result before using the text.
    EXPECT_EQ(prompt.m_bOK, 0);
    EXPECT_EQ(prompt.m_strConfirmed.view(), u"first");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PasswordPromptNotConfirmed,
    testing::Values(NotConfirmedCase{"Cancel", [](DialogDriver& d) { d.Click(kit::kIdCancel); }},
                    NotConfirmedCase{"Escape", [](DialogDriver& d) { d.PressEscape(); }},
                    NotConfirmedCase{"CloseBox", [](DialogDriver& d) { d.CloseBox(); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PasswordPrompt, ShownAgainItStartsWithThePreviousEntry) {
    CPasswordPrompt prompt;
    m_user.ExpectDialog(resources::kIddPasswordPrompt, [](DialogDriver& d) {
        d.Type(kPassword, u"mistyped");
        d.Click(kit::kIdOk);
    });
    m_user.ExpectDialog(resources::kIddPasswordPrompt, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(kPassword), u"mistyped");
        // Two backspaces turn "mistyped" into "mistyp", and "ed!" then gives "mistyped!". Typing
        // goes on at the end of the old entry and does not replace it.
        d.Backspace(kPassword);
        d.Backspace(kPassword);
        d.Type(kPassword, u"ed!");
        d.Click(kit::kIdOk);
    });
    prompt.DoModal();
    prompt.DoModal();
    EXPECT_EQ(prompt.m_strConfirmed.view(), u"mistyped!");
}

// Every password the tool can take fits, so that no digital ID it made is locked.
TEST_F(PasswordPrompt, TakesAsManyCharactersAsTheToolAndNoMore) {
    const std::u16string longest(kToolPasswordMaxCharacters, u'x');
    CPasswordPrompt prompt;
    m_user.ExpectDialog(resources::kIddPasswordPrompt, [&](DialogDriver& d) {
        EXPECT_EQ(d.State(kPassword).textLimit, kToolPasswordMaxCharacters);
        // The field is full after the limit's number of characters, so "yz" is dropped.
        d.Type(kPassword, longest + u"yz");
        EXPECT_EQ(d.Text(kPassword), longest);
        // Emptied before each paste, since a full field has no room to show how a paste is cut.
        d.Clear(kPassword);
        d.Paste(kPassword, u"pasted " + longest);
        // A paste that is too long is cut to the limit, not refused as a whole.
        EXPECT_EQ(d.Text(kPassword).size(), longest.size());
        d.Clear(kPassword);
        d.Paste(kPassword, longest);
        d.Type(kPassword, u"\U0001F511");  // a key of two code units does not fit either
        d.Click(kit::kIdOk);
    });
    prompt.DoModal();
    EXPECT_EQ(prompt.m_strConfirmed.view(), longest);
}

TEST_F(PasswordPrompt, ALongerEntryFromTheProgramIsRefusedAtOk) {
    CPasswordPrompt prompt;
    prompt.m_strConfirmed = platform::SecretText(u"kept");
    // Set by the program, the text gets past the field's limit on typing and pasting, so the
    // length has to be checked again at OK.
    prompt.m_strInput = std::u16string(kToolPasswordMaxCharacters + 1, u'x');
    m_user
        .ExpectDialog(resources::kIddPasswordPrompt,
                      [](DialogDriver& d) {
                          d.Click(kit::kIdOk);
                          // A refused OK leaves the prompt open for a correction; the script then
                          // leaves by Escape.
                          EXPECT_TRUE(d.IsOpen());
                          d.PressEscape();
                      })
        .AnswerMessage(kit::kIdpParseStringSize);
    EXPECT_EQ(prompt.DoModal(), kit::kIdCancel);
    EXPECT_EQ(prompt.m_bOK, 0);
    EXPECT_EQ(prompt.m_strConfirmed.view(), u"kept");
    // The message names the limit itself, 1023, not the length of the entry.
    EXPECT_EQ(m_user.Messages().at(0).request.text, u"Please enter no more than 1023 characters.");
}

TEST_F(PasswordPrompt, NotShownIsNotConfirmed) {
    CPasswordPrompt prompt;
    m_user.ExpectDialog(resources::kIddPasswordPrompt, [](DialogDriver& d) {
        d.Type(kPassword, u"first");
        d.Click(kit::kIdOk);
    });
    prompt.DoModal();
    // Without a confirmed first showing, the 0 expected at the end would prove nothing.
    ASSERT_EQ(prompt.m_bOK, 1);
    // With no window to show (here: no backend at all) a caller must not take the earlier
    // confirmation for a new one.
    kit::Backend* scripted = kit::SetBackend(nullptr);
    EXPECT_EQ(prompt.DoModal(), -1);
    // SetBackend handed back the scripted backend it replaced, and it is put in place again before
    // the fixture is torn down.
    kit::SetBackend(scripted);
    EXPECT_EQ(prompt.m_bOK, 0);
}

using SelectExport = SmallDialogs;

TEST_F(SelectExport, CertificateIsTheDefaultChoice) {
    CSelectExport dialog;
    // -1 means no choice made, which holds before the first showing as well as after a cancel.
    EXPECT_EQ(dialog.m_nType, -1);
    m_user.ExpectDialog(resources::kIddSelectExport, [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), u"Export");
        EXPECT_EQ(d.Check(resources::export_dialog::kCertificate), kit::kChecked);
        EXPECT_EQ(d.Check(resources::export_dialog::kDigitalId), kit::kUnchecked);
        d.Click(kit::kIdOk);
    });
    dialog.DoModal();
    // The default counts as a choice once OK is pressed: 1 for the certificate, with no button
    // clicked.
    EXPECT_EQ(dialog.m_nType, 1);
}

TEST_F(SelectExport, TheDigitalIdChoiceGivesZeroAndCancelMinusOne) {
    CSelectExport dialog;
    m_user
        .ExpectDialog(resources::kIddSelectExport,
                      [](DialogDriver& d) {
                          d.Click(resources::export_dialog::kDigitalId);
                          EXPECT_EQ(d.Check(resources::export_dialog::kCertificate),
                                    kit::kUnchecked);
                          d.PressEnter();
                      })
        .ExpectDialog(resources::kIddSelectExport, [](DialogDriver& d) {
            // Shown again, the choice starts over at the certificate.
            EXPECT_EQ(d.Check(resources::export_dialog::kCertificate), kit::kChecked);
            d.PressEscape();
        });
    dialog.DoModal();
    EXPECT_EQ(dialog.m_nType, 0);
    EXPECT_EQ(dialog.DoModal(), kit::kIdCancel);
    // Cancel discards the 0 of the first showing, so an old choice cannot pass for a new one.
    EXPECT_EQ(dialog.m_nType, -1);
}

using ValidName = SmallDialogs;

TEST_F(ValidName, TakesTheEntryAsTypedEmptyIncluded) {
    constexpr int kName = resources::valid_name_dialog::kName;
    CValidNameDialog dialog;
    m_user
        .ExpectDialog(resources::kIddValidName,
                      [](DialogDriver& d) {
                          EXPECT_EQ(d.Caption(), u"Digital ID");
                          d.Type(kName, u"Jorg Muller");
                          d.Click(kit::kIdOk);
                      })
        .ExpectDialog(resources::kIddValidName, [](DialogDriver& d) {
            d.Clear(kName);
            d.Click(kit::kIdOk);
        });
    EXPECT_EQ(dialog.DoModal(), kit::kIdOk);
    EXPECT_EQ(dialog.m_strName, u"Jorg Muller");
    EXPECT_EQ(dialog.DoModal(), kit::kIdOk);
    // An empty name is accepted like any other, so a caller that needs one has to check for it.
    EXPECT_EQ(dialog.m_strName, u"");
}

using FileDialogEx = SmallDialogs;

TEST_F(FileDialogEx, PassesEverythingOnToTheFileDialog) {
    m_user.ChooseFile(u"/home/user/Signer.pfx");
    // The first argument, false, asks for a save dialog, which the request shows as open being
    // false.
    CFileDialogEx dialog(false, u"", u"Signer.pfx", kit::kHideReadOnly | kit::kOverwritePrompt,
                         u"Personal Information Exchang (*.pfx;*.p12)|*.pfx;*.p12||");
    dialog.SetTitle(u"Export");
    ASSERT_EQ(dialog.DoModal(), kit::kIdOk);
    EXPECT_EQ(dialog.GetPathName(), u"/home/user/Signer.pfx");
    EXPECT_EQ(dialog.GetFileName(), u"Signer.pfx");
    // The scripted user records the request it was given, so the checks below see what reached the
    // backend.
    const kit::FileDialogRequest& request = m_user.FileDialogs().at(0).request;
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.initialName, u"Signer.pfx");
    EXPECT_EQ(request.title, u"Export");
    EXPECT_EQ(request.flags, kit::kHideReadOnly | kit::kOverwritePrompt);
    // In the filter text '|' separates label from patterns and "||" ends the list, so this is one
    // filter; its patterns are split at ';'.
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].patterns, (std::vector<WString>{u"*.pfx", u"*.p12"}));
}

}  // namespace
}  // namespace zyld::ids
