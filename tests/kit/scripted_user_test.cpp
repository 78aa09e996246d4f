/*
 * Checks the scripted backend itself, both the answers it gives and the failures it raises. Each
 * test creates a ScriptedUser, which serves as the kit's backend while it lives, queues the steps,
 * and then opens windows through the kit's ordinary calls. Where the script and the window
 * disagree, EXPECT_NONFATAL_FAILURE catches the report, so the test passes only if that failure
 * occurs. Steps have to be queued before their window opens and used up before the user is
 * destroyed.
 */
#include "tests/kit/scripted/scripted_user.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/kit/test_dialog.h"
#include "tests/support/sandbox.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell.h"
#include "ui/kit/wait_cursor.h"

namespace zyld::kit::test {
namespace {

using scripted::DialogDriver;
using scripted::ScriptedUser;

// A Yes/No box with a string id, so a step can match it by number.
int AskToRemove() {
    return MessageBox(u"Remove?", MessageButtons::YesNo, MessageIcon::Exclamation, 57353);
}

TEST(ScriptedUser, AnswersMessagesInTurnAndRecordsThem) {
    ScriptedUser user;
    user.AnswerMessage(57353, kIdYes).AnswerMessageText(u"Second", kIdOk);
    EXPECT_EQ(AskToRemove(), kIdYes);
    EXPECT_EQ(MessageBox(u"Second", MessageButtons::Ok, MessageIcon::Question), kIdOk);
    // ASSERT rather than EXPECT, as the lines below index into the list.
    ASSERT_EQ(user.Messages().size(), 2u);
    EXPECT_EQ(user.Messages()[0].request.icon, MessageIcon::Exclamation);
    // The second box was opened from plain text without an id, which reads as 0.
    EXPECT_EQ(user.Messages()[1].request.stringId, 0u);
    EXPECT_TRUE(user.Done());
}

TEST(ScriptedUser, AnUnexpectedMessageFailsAndIsNeverAnsweredYes) {
    ScriptedUser user;
    int answer = 0;
    // The macro wants exactly one non-fatal failure containing this text. The assignment runs in
    // this scope, so the fallback answer can be checked afterwards.
    EXPECT_NONFATAL_FAILURE(answer = AskToRemove(), "unexpected message box (Yes/No) 57353");
    EXPECT_EQ(answer, kIdNo);
    // A step of the right kind but with another id is used up by the mismatch; otherwise it would
    // still be first in line when the box opens for the third time.
    user.AnswerMessage(57354, kIdYes);
    EXPECT_NONFATAL_FAILURE(answer = AskToRemove(), "expected message box 57354");
    EXPECT_EQ(answer, kIdNo);
    // The id matches here, but a Yes/No box has no OK button, so the answer falls back to No.
    user.AnswerMessage(57353, kIdOk);
    EXPECT_NONFATAL_FAILURE(answer = AskToRemove(), "has no button 1");
    EXPECT_EQ(answer, kIdNo);
}

TEST(ScriptedUser, AnUnexpectedDialogFailsAndIsCancelled) {
    ScriptedUser user;
    TestDialog dialog;
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = dialog.DoModal(), "unexpected dialog 900");
    EXPECT_EQ(result, kIdCancel);
    // The step for 901 is spent on dialog 900, so nothing is left over to fail when the user is
    // destroyed.
    user.ExpectDialog(kInnerTemplateId, [](DialogDriver&) {});
    EXPECT_NONFATAL_FAILURE(result = dialog.DoModal(), "expected dialog 901, got dialog 900");
    EXPECT_EQ(result, kIdCancel);
}

TEST(ScriptedUser, ActsOnlyWhereAUserCould) {
    ScriptedUser user;
    TestDialog dialog;
    user.ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
        EXPECT_NONFATAL_FAILURE(d.Click(kDisabledId), "it is disabled");
        EXPECT_NONFATAL_FAILURE(d.Click(kHiddenId), "it is hidden");
        EXPECT_NONFATAL_FAILURE(d.Type(4242, u"x"), "no such control");
        // Ends the dialog with Cancel. It has to follow the checks above, which need the dialog
        // open to get their own failure texts.
        d.PressEscape();
        EXPECT_NONFATAL_FAILURE(d.Click(kIdOk), "has ended");
    });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
}

TEST(ScriptedUser, ADialogLeftOpenFailsAndIsClosed) {
    ScriptedUser user;
    TestDialog dialog;
    // The actions return without closing anything, so the backend has to end the dialog itself.
    user.ExpectDialog(kTestTemplateId, [](DialogDriver&) {});
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = dialog.DoModal(), "left dialog 900 open");
    EXPECT_EQ(result, kIdCancel);
}

TEST(ScriptedUser, AStepNeverReachedFailsTheTest) {
    // The inner block destroys the user inside the macro, where its report about the leftover step
    // is caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.AnswerMessage(57352);
        },
        "the script's step never came: a message box");
}

TEST(ScriptedUser, FileDialogsGetTheRequestAndTheDefaultExtension) {
    zyld::test::Sandbox sandbox;
    const std::string existing = (sandbox.root() / "stamp.bmp").string();
    zyld::test::WriteFile(existing, "BM");
    ScriptedUser user;
    // One answer for each DoModal below, in order. The first path lacks its extension: "stamp"
    // becomes "stamp.bmp" through the dialog's default, and that file exists, as kFileMustExist
    // demands.
    user.ChooseFile(zyld::test::W((sandbox.root() / "stamp").string()))
        .CancelFileDialog()
        .ChooseFile(u"/no/such/file.bmp");

    FileDialog open(true, u".bmp", u"old.bmp", kHideReadOnly | kFileMustExist,
                    u"Bitmap Files (*.bmp)|*.bmp||");
    ASSERT_EQ(open.DoModal(), kIdOk);
    EXPECT_EQ(open.GetPathName(), zyld::test::W(existing));
    EXPECT_EQ(open.GetFileName(), u"stamp.bmp");

    FileDialog save(false, u"", u"B.cer", kHideReadOnly | kOverwritePrompt,
                    u"Security Certificate *.cer|*.cer||");
    save.SetTitle(u"Export a Copy of Your Certificate");
    EXPECT_EQ(save.DoModal(), kIdCancel);

    // The inner EXPECT_EQ counts too: a result other than Cancel would add a second failure, and
    // the macro accepts just one.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(open.DoModal(), kIdCancel), "takes only existing files");

    // The refused choice is recorded as well, hence three; index 1 is the save dialog.
    ASSERT_EQ(user.FileDialogs().size(), 3u);
    const FileDialogRequest& request = user.FileDialogs()[1].request;
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.initialName, u"B.cer");
    EXPECT_EQ(request.title, u"Export a Copy of Your Certificate");
    EXPECT_EQ(request.flags, kHideReadOnly | kOverwritePrompt);
    EXPECT_EQ(request.filters, ParseFileFilter(u"Security Certificate *.cer|*.cer||"));
}

TEST(ScriptedUser, RecordsFilesOpenedAndWaitCursors) {
    ScriptedUser user;
    OpenWithAssociatedProgram(u"/store/Certs/B.cer", u"/store");
    {
        WaitCursor busy;
        EXPECT_EQ(user.WaitCursorDepth(), 1);
    }
    // The depth falls back when the WaitCursor leaves its scope, while the number shown keeps its
    // total.
    EXPECT_EQ(user.WaitCursorDepth(), 0);
    EXPECT_EQ(user.WaitCursorsShown(), 1);
    ASSERT_EQ(user.OpenedFiles().size(), 1u);
    EXPECT_EQ(user.OpenedFiles()[0].path, u"/store/Certs/B.cer");
    EXPECT_EQ(user.OpenedFiles()[0].workFolder, u"/store");
}

}  // namespace
}  // namespace zyld::kit::test
