// The signature dialog as the host calls it, played by a scripted user.
#include <gtest/gtest.h>

#include <cstring>

#include "resources/resource_ids.h"
#include "tests/kit/scripted/scripted_user.h"
#include "tests/sign/record_text.h"
#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "ui/sign/preview_geometry.h"
#include "ui/text/string_ids.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

namespace zyld::sign {
namespace {

using kit::scripted::DialogDriver;
using kit::scripted::ScriptedUser;
using test::HostText;
using test::Sandbox;
using test::SetHostText;
using test::W;
namespace fs = test::fs;
namespace ctl = resources::signature_dialog;

constexpr int kSignatureDialog = resources::kIddSignature;
constexpr int kPasswordPrompt = resources::kIddPasswordPrompt;
constexpr int kPasswordEdit = resources::password_dialog::kPassword;
constexpr const ZYLD_WCHAR* kTitle = ZYLD_TEXT("Acme Writer");

// Each test queues what the user will do on user, then calls Sign, which plays the queue and
// returns once the signature dialog has closed. The sandbox is declared first, so it is set up
// before the scripted user and outlives it.
class SignDialog : public testing::Test {
protected:
    SignDialog() {
        sandbox.InstallRealTool();
        sandbox.SetEnv("LANGUAGE", "en");
        // All zeros means empty texts, no flag bits and no image size, so whatever a confirmed
        // dialog writes beyond that comes from the dialog. The zeros also end the texts that
        // SetHostText copies in without a terminator.
        std::memset(&record, 0, sizeof record);
    }

    // A digital ID in the store as the New command leaves it: B.pfx and Certs/B.cer.
    WString AddId(const std::string& base, const WString& name, const WString& password) {
        // The path comes back as UTF-16 because the record holds it that way: tests put it into
        // szDigitalID or compare it with what the dialog wrote there.
        return W(test::AddStoreId(sandbox.StoreFolder(), base + ".pfx", name, password).string());
    }

    // The page defaults to A4 in tenths of a millimetre. The tests see three results: 0 for a
    // confirmed dialog, -1 for one that was cancelled or could not open, and -2 for arguments that
    // are refused.
    int Sign(int mode, ZYLD_WCHAR* out = nullptr, uint32_t outLength = 0, int width = 2100,
             int height = 2970) {
        return ZYLDSIGN(mode, width, height, kTitle, &record, out, outLength);
    }

    // Replace rather than Type, because a prompt that comes back after a wrong password still
    // holds the rejected entry, and typing would add to it.
    static void TypePassword(DialogDriver& prompt, WStringView password) {
        prompt.Replace(kPasswordEdit, password);
        prompt.Click(kit::kIdOk);
    }

    Sandbox sandbox;
    ScriptedUser user;
    SignatureSettings record;
};

TEST_F(SignDialog, ViewOnlyOkChangesNothing) {
    AddId("Jane", u"Jane Doe", u"pw");
    // No field is left zero, and the texts have no terminator within their width, so a rewritten
    // or tidied field would differ from the copy. The ID's first unit is then cleared, so the
    // record names no ID and the selection has to come from the list.
    std::memset(&record, 0x5A, sizeof record);
    record.szDigitalID[0] = u'\0';
    const SignatureSettings before = record;
    ZYLD_WCHAR out[8] = {ZYLD_TEXT('k'), ZYLD_TEXT('e'), ZYLD_TEXT('p'), ZYLD_TEXT('t')};
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) { d.Click(kit::kIdOk); });
    EXPECT_EQ(Sign(0, out, 8), 0);
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
    // Four units are compared because the word in the buffer was put there by the test; mode 0
    // hands out no password and must leave it.
    EXPECT_EQ(HostText(out, 4), u"kept");
}

TEST_F(SignDialog, SignModeAsksUntilThePasswordOpensTheId) {
    const WString id = AddId("Jane", u"Jane Doe", u"right one");
    ZYLD_WCHAR out[64];
    // Filled to the last unit, so the check of out[63] below sees whether the buffer's end was
    // written too, far behind the nine-character password.
    std::fill(std::begin(out), std::end(out), u'x');
    // The steps are played in the order they are queued. The prompts and messages open while the
    // click on OK is still running, so the dialog's own lambda returns after the last of them.
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) { d.Click(kit::kIdOk); })
        .ExpectDialog(kPasswordPrompt,
                      [](DialogDriver& p) {
                          // The prompt says whose password it wants.
                          EXPECT_EQ(p.Text(resources::password_dialog::kSubject),
                                    u"Digital ID: Jane Doe (Jane.pfx)");
                          TypePassword(p, u"wrong");
                      })
        .AnswerMessage(text::kIdsWrongPassword)
        .ExpectDialog(kPasswordPrompt,
                      [](DialogDriver& p) {
                          EXPECT_EQ(p.Text(kPasswordEdit), u"wrong");  // the entry before
                          TypePassword(p, u"also wrong");
                      })
        .AnswerMessage(text::kIdsWrongPassword)
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"right one"); });
    EXPECT_EQ(Sign(1, out, 64), 0);
    EXPECT_EQ(HostText(out), u"right one");
    EXPECT_EQ(out[63], u'\0');
    EXPECT_EQ(HostText(record.szDigitalID), id);
    // The record came in without a reason, so this text is the dialog's default and not something
    // the host passed.
    EXPECT_EQ(HostText(record.szReason), u"I am the author of this document");
    // The list and each password check ran the tool under the busy cursor.
    EXPECT_GE(user.WaitCursorsShown(), 4);
    // Each busy cursor was taken down again, after the refused passwords as well. The four counted
    // above are one listing of the store and three password checks.
    EXPECT_EQ(user.WaitCursorDepth(), 0);
}

// A tool that crashes while it checks the password is no wrong password: the user is told that
// the password was not checked, and asked again.
TEST_F(SignDialog, AToolThatCrashesIsToldApartFromAWrongPassword) {
    AddId("Jane", u"Jane Doe", u"right one");
    sandbox.InstallFakeTool();
    // The crash is tied to the password check alone. Listing the store must still work, or there
    // would be no ID selected and OK would not get as far as the prompt.
    sandbox.SetFakeToolVariable("ZYLD_FAKE_CRASH", "pkcs12");
    ZYLD_WCHAR out[64] = {};
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(kit::kIdOk);
                          // Runs after the second prompt was escaped: giving up at the prompt
                          // returns to the open dialog, so a second Escape is needed to end it.
                          d.PressEscape();
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"right one"); })
        .AnswerMessage(text::kIdsToolFailed)
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { p.PressEscape(); });
    EXPECT_EQ(Sign(1, out, 64), -1);
    // The password typed was the right one, but since nothing confirmed it, it must not reach the
    // host.
    EXPECT_EQ(HostText(out), u"");
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::Exclamation);
}

// A pasted line break would make the tool read another password: the user is told, and asked
// again.
TEST_F(SignDialog, APasswordWithALineBreakIsRefusedAndAskedForAgain) {
    AddId("Jane", u"Jane Doe", u"right one");
    ZYLD_WCHAR out[64] = {};
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) { d.Click(kit::kIdOk); })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"right one\nx"); })
        .AnswerMessage(text::kIdsPasswordUnusable)
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"right one"); });
    EXPECT_EQ(Sign(1, out, 64), 0);
    EXPECT_EQ(HostText(out), u"right one");
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::Exclamation);
}

// A password that creating the ID accepted opens it here too: none is cut short at the prompt.
class SignWithLongPassword : public SignDialog, public testing::WithParamInterface<WString> {};

// The password goes the whole way: it protects the ID, is typed at the prompt, and must come back
// to the host unshortened without a message in between.
TEST_P(SignWithLongPassword, OpensTheId) {
    const WString password = GetParam();
    AddId("Jane", u"Jane Doe", password);
    // The longer case is 342 units, so the buffer has room for it and its terminator; a shorter
    // result could not be blamed on the buffer.
    ZYLD_WCHAR out[1024] = {};
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) { d.Click(kit::kIdOk); })
        .ExpectDialog(kPasswordPrompt, [&](DialogDriver& p) { TypePassword(p, password); });
    EXPECT_EQ(Sign(1, out, 1024), 0);
    EXPECT_EQ(HostText(out), password);
    EXPECT_TRUE(user.Messages().empty());
}

// The length makes the test name, giving 40Characters and 342Characters. Test names must be unique
// within the suite, so a further password needs a length of its own or another naming rule.
INSTANTIATE_TEST_SUITE_P(
    Lengths, SignWithLongPassword,
    testing::Values(WString(u"from a password manager: 40 characters!!"),
                    // The longest a creation takes: 1022 bytes, here of 340 three-byte characters.
                    WString(340, u'\u20AC') + u"ok"),
    [](const auto& param) { return std::to_string(param.param.size()) + "Characters"; });

TEST_F(SignDialog, CancelledPromptKeepsTheDialogOpenAndCancelWritesNothing) {
    AddId("Jane", u"Jane Doe", u"pw");
    // A confirmed run would write the reason and the ID into this zeroed record, so the comparison
    // at the end shows whether the click on OK stored anything before the prompt was cancelled.
    const SignatureSettings before = record;
    ZYLD_WCHAR out[4] = {ZYLD_TEXT('a'), ZYLD_TEXT('b'), ZYLD_TEXT('c'), ZYLD_TEXT('\0')};
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(kit::kIdOk);
                          // By now the prompt has been opened and escaped within the click above;
                          // the dialog survives that and waits for the user again.
                          EXPECT_TRUE(d.IsOpen());
                          d.PressEscape();
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { p.PressEscape(); });
    EXPECT_EQ(Sign(1, out, 4), -1);
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
    EXPECT_EQ(HostText(out), u"abc");
}

// One unit has room for the terminator and nothing else. The password still has to be right, the
// call still succeeds, and the host gets an empty text instead of a write past its buffer.
TEST_F(SignDialog, AOneCharacterBufferGetsAnEmptyPassword) {
    AddId("Jane", u"Jane Doe", u"pw");
    // Starts as a letter so that the NUL found afterwards must have been written.
    ZYLD_WCHAR out[1] = {ZYLD_TEXT('x')};
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) { d.Click(kit::kIdOk); })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"pw"); });
    EXPECT_EQ(Sign(1, out, 1), 0);
    EXPECT_EQ(out[0], u'\0');
}

// Mode 1 has to hand over an ID, so with no rows OK is disabled from the start and closing the
// dialog counts as a cancel.
TEST_F(SignDialog, SignModeWithAnEmptyStoreCannotBeConfirmed) {
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(kit::kIdOk));
        d.CloseBox();
    });
    EXPECT_EQ(Sign(1), -1);
}

TEST_F(SignDialog, ViewOnlyWithAnEmptyStoreEndsOnlyByCancel) {
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        // Unlike in mode 1 the button is enabled, yet neither it nor Enter closes the dialog while
        // there is no row. No message explains that either, which the empty message list below
        // pins down.
        EXPECT_TRUE(d.IsEnabled(kit::kIdOk));
        d.Click(kit::kIdOk);
        d.PressEnter();
        EXPECT_TRUE(d.IsOpen());
        d.CloseBox();
    });
    EXPECT_EQ(Sign(0), -1);
    EXPECT_TRUE(user.Messages().empty());
}

TEST_F(SignDialog, SettingsModeWritesTheRecordWithoutADigitalId) {
    // The store is empty here, and mode 2 can be confirmed all the same. This one-letter ID must
    // come back as it was, because there is no row to take another from.
    record.szDigitalID[0] = u'k';
    record.dwFlags = 0x40000001u;  // the host's bits
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        // The field is 128 units wide: 127 of the 200 letters stay and the last unit is the
        // terminator.
        d.Replace(ctl::kReason, WString(200, u'r'));
        d.Type(ctl::kLocation, u"Berlin");
        d.Type(ctl::kContact, u"jane@example.com");
        d.Click(ctl::kVisible);
        // A file that does not exist does not hold up OK; the name is stored as it was typed.
        d.Replace(ctl::kImageFile, u"/no/such/stamp.bmp");
        d.Slide(ctl::kImageSize, 8);
        d.Click(kit::kIdOk);
    });
    EXPECT_EQ(Sign(2), 0);
    EXPECT_EQ(HostText(record.szReason), WString(127, u'r'));
    EXPECT_EQ(HostText(record.szLocation), u"Berlin");
    EXPECT_EQ(HostText(record.szContact), u"jane@example.com");
    EXPECT_EQ(record.szDigitalID[0], u'k');
    // 0x40000001 with the visible bit 0x02000000 added by the click.
    EXPECT_EQ(record.dwFlags, 0x42000001u);
    EXPECT_EQ(record.nImageSize, 100);
    EXPECT_EQ(HostText(record.szImageFile), u"/no/such/stamp.bmp");
}

// Mode 3 stands for the modes other than 0 to 2. With an empty store OK leaves the dialog open, so
// only Escape ends the call.
TEST_F(SignDialog, OtherModesNeedADigitalId) {
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        d.Click(kit::kIdOk);
        EXPECT_TRUE(d.IsOpen());
        d.PressEscape();
    });
    EXPECT_EQ(Sign(3), -1);
}

TEST_F(SignDialog, OpensOnTheRecordsValues) {
    AddId("A", u"Alice", u"pw");
    const WString second = AddId("B", u"Bob", u"pw");
    // The copies carry no terminator of their own; the zeros from the fixture end them.
    SetHostText(record.szLocation, u"Leipzig");
    SetHostText(record.szReason, u"I am approving this document");
    // The second ID is recorded on purpose: a dialog that ignored the record and took the first
    // row would have to be lucky with the order to pass.
    SetHostText(record.szDigitalID, second);
    // A size between two slider steps. The slider shows step 3, the same as for 50, but 55 must
    // come back because the user never moved it.
    record.nImageSize = 55;
    record.dwFlags = 0x80000000u | SSF_VISIBLE;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(ctl::kReason), u"I am approving this document");
        EXPECT_EQ(d.Text(ctl::kLocation), u"Leipzig");
        auto list = d.Item<kit::ListView>(ctl::kIdList);
        ASSERT_EQ(list.GetItemCount(), 2);
        // The row is found through the selection mark and known by its holder, so the test does
        // not depend on how the list is ordered.
        EXPECT_EQ(list.GetItemText(list.GetSelectionMark(), 0), u"Bob");
        EXPECT_TRUE(list.IsItemSelected(list.GetSelectionMark()));
        EXPECT_EQ(d.Item<kit::Slider>(ctl::kImageSize).GetPos(), 3);
        EXPECT_EQ(d.Check(ctl::kVisible), kit::kChecked);
        EXPECT_TRUE(d.IsEnabled(ctl::kBrowse));
        EXPECT_FALSE(d.IsVisible(ctl::kHelp));
        d.Click(kit::kIdOk);
    });
    EXPECT_EQ(Sign(5), 0);
    EXPECT_EQ(record.nImageSize, 55);
    EXPECT_EQ(record.dwFlags, 0x80000000u | SSF_VISIBLE);
    EXPECT_EQ(HostText(record.szDigitalID), second);
}

TEST_F(SignDialog, AnUnknownDigitalIdFallsBackToTheFirstRow) {
    const WString alice = AddId("A", u"Alice", u"pw");
    const WString bob = AddId("B", u"Bob", u"pw");
    SetHostText(record.szDigitalID, u"/elsewhere/x.pfx");
    // A size that makes no sense is shown as step 3 and, unlike the 55 of the test above, is
    // replaced: 50 is written back.
    record.nImageSize = -50;
    // Which of the two IDs comes first is not fixed here. The name read from row 0 decides which
    // path the record is expected to hold.
    WString firstRowName;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        auto list = d.Item<kit::ListView>(ctl::kIdList);
        EXPECT_EQ(list.GetSelectionMark(), 0);
        firstRowName = list.GetItemText(0, 0);
        EXPECT_EQ(d.Item<kit::Slider>(ctl::kImageSize).GetPos(), 3);
        d.Click(kit::kIdOk);
    });
    EXPECT_EQ(Sign(5), 0);
    EXPECT_EQ(HostText(record.szDigitalID), firstRowName == u"Alice" ? alice : bob);
    EXPECT_EQ(record.nImageSize, 50);
}

TEST_F(SignDialog, ExpiresIsADateOfTheUsersLanguage) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes the interface language from the user's settings, not from "
                    "the environment";
#endif
    sandbox.SetEnv("LANGUAGE", "de");
    AddId("Jane", u"Jane Doe", u"pw");
    WString expires;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        // Column 2 is the expiry date; column 0, used elsewhere, is the holder's name.
        expires = d.Item<kit::ListView>(ctl::kIdList).GetItemText(0, 2);
        d.PressEscape();
    });
    EXPECT_EQ(Sign(2), -1);
    // A new ID's certificate runs for years: dd.MM.yyyy, not the tool's "Mon dd hh:mm:ss yyyy GMT".
    ASSERT_EQ(expires.size(), 10u) << test::Utf8(expires);
    // Reading these positions relies on the length asserted above, which ends the test if the text
    // is shorter.
    EXPECT_EQ(expires[2], u'.');
    EXPECT_EQ(expires[5], u'.');
    EXPECT_EQ(expires.find(u"GMT"), WString::npos);
}

// Enter never cancels at the start, and the reason list's first arrow key moves on from the
// reason shown.
TEST_F(SignDialog, StartsOnTheControlTheUserNeedsFirst) {
    // The order matters: the ID added in the second round stays in the store, so the round without
    // one has to come first.
    for (const bool withId : {false, true}) {
        if (withId) AddId("Jane", u"Jane Doe", u"pw");
        int focus = 0;
        // Neither -1, which a list may use for no selection, nor the expected 0, so a lambda that
        // never ran cannot pass.
        int reason = -2;
        user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
            focus = d.FocusId();
            reason = d.State(ctl::kReason).selected;
            d.PressEscape();
        });
        EXPECT_EQ(Sign(1), -1);
        // With no ID the user must create one first, so New has the focus; otherwise the list of
        // IDs has it.
        EXPECT_EQ(focus, withId ? ctl::kIdList : ctl::kNew) << withId;
        EXPECT_EQ(reason, 0) << withId;
    }
}

// However far down the list the recorded ID is, it is the row selected and it is in view.
TEST_F(SignDialog, ARecordedIdFarDownTheListIsSelectedInView) {
    // One real ID is made and the other 39 are copies of its two files, so all rows show the same
    // holder and the path alone tells which one was selected.
    const fs::path first = fs::path(AddId("id00", u"Holder", u"pw"));
    const fs::path store = first.parent_path();
    std::vector<fs::path> ids{first};
    for (int i = 1; i < 40; ++i) {
        // Gives id11 to id49, always two digits, so every path has the same length and the one
        // recorded in the second round fully covers the first.
        const std::string base = "id" + std::to_string(10 + i);
        ids.push_back(store / (base + ".pfx"));
        fs::copy_file(first, ids.back());
        fs::copy_file(store / "Certs" / "id00.cer", store / "Certs" / (base + ".cer"));
    }
    for (const fs::path& recorded : {ids[27], ids[39]}) {
        SetHostText(record.szDigitalID, W(recorded.string()));
        // The two start out different, so the comparison of shown and mark below fails if the
        // dialog was never played.
        int mark = -1;
        int shown = -2;
        user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
            mark = d.Item<kit::ListView>(ctl::kIdList).GetSelectionMark();
            shown = d.State(ctl::kIdList).shownRow;
            d.Click(kit::kIdOk);
        });
        EXPECT_EQ(Sign(2), 0);
        EXPECT_EQ(HostText(record.szDigitalID), W(recorded.string()));
        EXPECT_EQ(shown, mark);
    }
}

TEST_F(SignDialog, DoubleClickOpensTheMarkedRowsCertificate) {
    const WString id = AddId("Jane", u"Jane Doe", u"pw");
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        d.DoubleClick(ctl::kIdList, -1);  // empty space below the rows: the mark stays
        d.PressEscape();
    });
    Sign(2);
    ASSERT_EQ(user.OpenedFiles().size(), 1u);
    // What opens is the certificate from Certs, not the .pfx beside it, and the folder it is
    // opened in is the store itself rather than Certs.
    EXPECT_EQ(user.OpenedFiles()[0].path,
              W((sandbox.StoreFolder() / "Certs" / "Jane.cer").string()));
    EXPECT_EQ(user.OpenedFiles()[0].workFolder, W(sandbox.StoreFolder().string()));
}

// With no row to open, View answers with a message instead of doing nothing, and no file is handed
// to the system.
TEST_F(SignDialog, ViewWithoutRowsSaysNoFileIsSelected) {
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          d.Click(ctl::kView);
                          d.PressEscape();
                      })
        .AnswerMessage(text::kIdsNoFileSelected);
    Sign(2);
    EXPECT_TRUE(user.OpenedFiles().empty());
}

TEST_F(SignDialog, CaptionAndMessageBoxesCarryTheHostsTitle) {
    AddId("Jane", u"Jane Doe", u"pw");
    user.ExpectDialog(kSignatureDialog,
                      [](DialogDriver& d) {
                          EXPECT_EQ(d.Caption(), u"Acme Writer Digital Signature");
                          d.Click(kit::kIdOk);
                          d.PressEscape();  // the prompt's Cancel left the dialog open
                      })
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"no"); })
        .AnswerMessage(text::kIdsWrongPassword)
        .ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { p.PressEscape(); });
    EXPECT_EQ(Sign(1), -1);
    ASSERT_FALSE(user.Messages().empty());
    // A message box has the host's title alone, while the dialog's caption adds its suffix to it.
    EXPECT_EQ(user.Messages()[0].request.caption, u"Acme Writer");
}

struct LanguageCase {
    const char* language;
    std::u16string caption;
};

// GoogleTest finds this by its argument's type, so it must stay in the type's namespace. Failures
// then name the language instead of dumping the struct's bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.language; }

class SignDialogLanguage : public SignDialog, public testing::WithParamInterface<LanguageCase> {};

TEST_P(SignDialogLanguage, CaptionJoinsTheTitleAndTheSuffix) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes the interface language from the user's settings, not from "
                    "the environment";
#endif
    // Replaces the English the fixture chose, and must come before Sign, which opens the dialog in
    // that language.
    sandbox.SetEnv("LANGUAGE", GetParam().language);
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), GetParam().caption);
        d.PressEscape();
    });
    EXPECT_EQ(Sign(2), -1);
}

// The expected captions are written out whole. In the Russian one title and suffix meet without a
// space, so the joining must not add one of its own.
INSTANTIATE_TEST_SUITE_P(Languages, SignDialogLanguage,
                         testing::Values(LanguageCase{"en", u"Acme Writer Digital Signature"},
                                         LanguageCase{"de", u"Acme Writer Digitale Signatur"},
                                         LanguageCase{"ja", u"Acme Writer 電子署名"},
                                         LanguageCase{"ru", u"Acme WriterЦифровая подпись"}),
                         [](const auto& param) { return std::string(param.param.language); });

// Each call has a single bad argument: no record, no title, an empty title, a zero width, a
// negative height. No dialog is queued, and none may have been opened by the end.
TEST(SignArguments, AreCheckedBeforeAnythingIsShown) {
    Sandbox sandbox;
    ScriptedUser user;
    SignatureSettings record{};
    EXPECT_EQ(ZYLDSIGN(1, 2100, 2970, kTitle, nullptr, nullptr, 0), -2);
    EXPECT_EQ(ZYLDSIGN(1, 2100, 2970, nullptr, &record, nullptr, 0), -2);
    EXPECT_EQ(ZYLDSIGN(1, 2100, 2970, ZYLD_TEXT(""), &record, nullptr, 0), -2);
    EXPECT_EQ(ZYLDSIGN(1, 0, 2970, kTitle, &record, nullptr, 0), -2);
    EXPECT_EQ(ZYLDSIGN(1, 2100, -1, kTitle, &record, nullptr, 0), -2);
    EXPECT_TRUE(user.Dialogs().empty());
}

// No scripted user stands in for the windows here. The host must get the same -1 as for a cancel,
// and its process must live on.
TEST(SignWithoutWindows, FailsCleanly) {
    Sandbox sandbox;
    // No display of any kind, whatever the environment the test was started in.
    sandbox.UnsetEnv("DISPLAY");
    sandbox.UnsetEnv("WAYLAND_DISPLAY");
    // Qt's xcb platform needs an X display, and with DISPLAY removed it has none to connect to.
    sandbox.SetEnv("QT_QPA_PLATFORM", "xcb");
    SignatureSettings record{};
    EXPECT_EQ(ZYLDSIGN(1, 2100, 2970, kTitle, &record, nullptr, 0), -1);
}

}  // namespace
}  // namespace zyld::sign
