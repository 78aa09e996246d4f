/*
 * Runs TestDialog through its modal life with a ScriptedUser in place of a person at the screen. A
 * test queues a script for a template id with ExpectDialog and then calls DoModal, which runs the
 * script while the dialog is open and returns once the dialog has ended. The dialog notes what
 * reached it in its own lists, such as events, changes and scrolls, while the ScriptedUser records
 * the dialogs, messages and paints it saw, so the checks compare both sides. The ScriptedUser has
 * to exist before DoModal is called, since without it there is no backend to show anything.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/kit/scripted/scripted_user.h"
#include "tests/kit/test_dialog.h"
#include "ui/kit/backend.h"
#include "ui/kit/module_context.h"

namespace zyld::kit::test {
namespace {

using scripted::DialogDriver;
using scripted::ScriptedUser;

// One way to end the dialog: what the user does, the result DoModal must return, and the entry
// that must come last in the dialog's events.
struct EndCase {
    const char* name;
    std::function<void(DialogDriver&)> act;
    int result;
    const char* step;
};

class ModalEnd : public testing::TestWithParam<EndCase> {};

// The step is checked as well as the result, so a close that skipped the dialog's own ok or cancel
// handler would fail here even with the right number.
TEST_P(ModalEnd, GivesItsResultThroughTheDialogsStep) {
    ScriptedUser user;
    TestDialog dialog;
    user.ExpectDialog(kTestTemplateId, GetParam().act);
    EXPECT_EQ(dialog.DoModal(), GetParam().result);
    EXPECT_EQ(dialog.events.back(), GetParam().step);
    ASSERT_EQ(user.Dialogs().size(), 1u);
    EXPECT_EQ(user.Dialogs()[0].result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ModalEnd,
    testing::Values(
        EndCase{"Ok", [](DialogDriver& d) { d.Click(kIdOk); }, kIdOk, "ok"},
        EndCase{"Cancel", [](DialogDriver& d) { d.Click(kIdCancel); }, kIdCancel, "cancel"},
        EndCase{"Escape", [](DialogDriver& d) { d.PressEscape(); }, kIdCancel, "cancel"},
        EndCase{"CloseBox", [](DialogDriver& d) { d.CloseBox(); }, kIdCancel, "cancel"},
        EndCase{"EnterOnDefaultButton", [](DialogDriver& d) { d.PressEnter(); }, kIdOk, "ok"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Modal, EnterClicksTheFocusedPushButtonInsteadOfTheDefault) {
    ScriptedUser user;
    TestDialog dialog;
    user.ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
        // With the focus on another push button, Enter must click that one. Had it gone to the
        // default button, the dialog would have closed and the IsOpen check would fail.
        d.Focus(kMoreId);
        d.PressEnter();
        EXPECT_TRUE(d.IsOpen());
        d.Click(kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "more", "cancel"}));
}

TEST(Modal, DisabledDefaultAndCancelButtonsIgnoreEnterEscapeAndTheCloseBox) {
    ScriptedUser user;
    TestDialog dialog;
    // Two phases share one dialog: Ok starts disabled so that Enter has nothing to click, then the
    // More button swaps the two, leaving Escape and the close box without a Cancel to click.
    dialog.onInit = [](TestDialog& self) { self.Item(kIdOk).EnableWindow(false); };
    dialog.onMore = [](TestDialog& self) {
        self.Item(kIdOk).EnableWindow(true);
        self.Item(kIdCancel).EnableWindow(false);
    };
    user.ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
        d.Focus(kEditId);
        d.PressEnter();
        EXPECT_TRUE(d.IsOpen());
        d.Click(kMoreId);
        d.PressEscape();
        d.CloseBox();
        EXPECT_TRUE(d.IsOpen());
        // The focus goes back to the edit because Enter on a focused push button would click that
        // button and not the default one.
        d.Focus(kEditId);
        d.PressEnter();
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
}

TEST(Modal, FailsWithoutABackend) {
    // The test is meaningful only while no backend is installed, so a backend left behind by an
    // earlier test stops it here.
    ASSERT_EQ(CurrentBackend(), nullptr);
    TestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    // Not even "init" is noted: the failure comes before the dialog's handlers run.
    EXPECT_TRUE(dialog.events.empty());
}

TEST(Modal, DialogEndedWhileInitialisingNeverReachesTheUser) {
    // No script is queued, because neither dialog may get as far as asking the user for anything.
    ScriptedUser user;
    TestDialog ended;
    ended.onInit = [](TestDialog& self) { self.EndDialog(42); };
    EXPECT_EQ(ended.DoModal(), 42);

    TestDialog closed;
    // A posted close goes through the cancel handler, as the events below show, whereas EndDialog
    // gives its own number, 42, straight to DoModal.
    closed.onInit = [](TestDialog& self) { self.PostClose(); };
    EXPECT_EQ(closed.DoModal(), kIdCancel);
    EXPECT_EQ(closed.events, (std::vector<std::string>{"init", "cancel"}));
}

TEST(Modal, NestedDialogRunsInsideTheOuterOnesOk) {
    ScriptedUser user;
    TestDialog outer;
    int innerResult = 0;
    // The outer dialog ends only if the inner one was confirmed. innerResult is overwritten on
    // each run, so after DoModal it holds the second answer.
    outer.onOk = [&](TestDialog& self) {
        TestDialog inner(kInnerTemplate);
        innerResult = inner.DoModal();
        if (innerResult == kIdOk) self.EndDialog(kIdOk);
    };
    // Scripts are queued in the order the dialogs open. The first Ok opens an inner dialog that is
    // escaped, so the outer stays; Enter then opens another, whose Ok ends both. That makes three
    // dialogs: one outer and two inner.
    user.ExpectDialog(kTestTemplateId,
                      [](DialogDriver& d) {
                          d.Click(kIdOk);
                          EXPECT_TRUE(d.IsOpen());  // the inner one was cancelled
                          d.PressEnter();
                          EXPECT_FALSE(d.IsOpen());
                      })
        .ExpectDialog(kInnerTemplateId, [](DialogDriver& d) { d.PressEscape(); })
        .ExpectDialog(kInnerTemplateId, [](DialogDriver& d) { d.Click(kIdOk); });
    EXPECT_EQ(outer.DoModal(), kIdOk);
    EXPECT_EQ(innerResult, kIdOk);
    EXPECT_EQ(user.Dialogs().size(), 3u);
}

TEST(Modal, WhatAHandlerThrowsEndsTheDialogAndLeavesDoModal) {
    ScriptedUser user;
    TestDialog dialog;
    dialog.onMore = [](TestDialog&) { throw std::runtime_error("boom"); };
    user.ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
        // The exception doesn't pass through the script: Click returns normally with the dialog
        // already closed, and the error comes out of DoModal afterwards.
        d.Click(kMoreId);
        EXPECT_FALSE(d.IsOpen());
    });
    EXPECT_THROW(dialog.DoModal(), std::runtime_error);
    // DoModal returned no value, so the result on the user's side is the only one to check.
    EXPECT_EQ(user.Dialogs().at(0).result, kIdCancel);
}

TEST(Modal, ShownAgainTheControlsStartAfreshAndTheMembersStay) {
    ScriptedUser user;
    TestDialog dialog;
    user.ExpectDialog(kTestTemplateId,
                      [](DialogDriver& d) {
                          d.Type(kEditId, u"abc");
                          d.Click(kCheckId);
                          // The selection is not carried by a member, unlike the text and the
                          // check mark, so the second showing starts with none, index -1.
                          d.Select(kDropListId, 1);
                          d.Click(kIdOk);
                      })
        .ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
            EXPECT_EQ(d.Text(kEditId), u"abc");  // pushed again from the member
            EXPECT_EQ(d.Check(kCheckId), kChecked);
            EXPECT_EQ(d.Item<ComboBox>(kDropListId).GetCurSel(), -1);
            d.PressEscape();
        });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.m_strName, u"abc");
}

TEST(DataExchange, PushesMembersAtInitAndTakesThemAtOk) {
    ScriptedUser user;
    TestDialog dialog;
    dialog.m_strName = u"Jörg";
    user.ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(kEditId), u"Jörg");
        EXPECT_EQ(d.FocusId(), kIdOk);  // the first control in tab order
        // Replace first empties the edit and then types, which accounts for the empty entry in the
        // changes: one from init, one from clearing and four keystrokes make six.
        d.Replace(kEditId, u"Иван");
        d.Click(kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.m_strName, u"Иван");
    // Setting the text at init, then every key stroke, is a change.
    EXPECT_EQ(dialog.changes, (std::vector<WString>{u"Jörg", u"", u"И", u"Ив", u"Ива", u"Иван"}));
}

TEST(DataExchange, TheLimitStopsTypingAndPasting) {
    ScriptedUser user;
    TestDialog dialog;
    dialog.m_nLimit = 4;
    user.ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
        EXPECT_EQ(d.Item<Edit>(kEditId).GetLimitText(), 4);
        d.Type(kEditId, u"abcdef");
        EXPECT_EQ(d.Text(kEditId), u"abcd");
        d.Clear(kEditId);
        // Five characters are pasted against a limit of four. The paste is cut to what fits and
        // not refused as a whole.
        d.Paste(kEditId, u"日本語です");
        EXPECT_EQ(d.Text(kEditId), u"日本語で");
        d.Click(kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.m_strName, u"日本語で");
}

TEST(DataExchange, ALongerTextIsRefusedAtOkWithTheFrameworksMessage) {
    ScriptedUser user;
    SetApplicationNameSource([] { return WString(u"Host title"); });
    TestDialog dialog;
    dialog.m_strName = u"123456789012";  // longer than the limit of 10
    user.ExpectDialog(kTestTemplateId,
                      [](DialogDriver& d) {
                          // The limit holds back typing and pasting but does not cut text set by
                          // the program, so all twelve characters are there until Ok checks them.
                          EXPECT_EQ(d.Text(kEditId), u"123456789012");
                          // Moves the focus away first, so that finding it on the edit later
                          // proves the refusal put it there.
                          d.Focus(kCheckId);
                          d.Click(kIdOk);
                          EXPECT_TRUE(d.IsOpen());
                          EXPECT_EQ(d.FocusId(), kEditId);
                          d.Click(kIdCancel);
                      })
        .AnswerMessage(61716);
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    // Takes the name source away again, so that later tests don't get this caption.
    SetApplicationNameSource(nullptr);
    ASSERT_EQ(user.Messages().size(), 1u);
    const MessageRequest& message = user.Messages()[0].request;
    EXPECT_EQ(message.text, u"Please enter no more than 10 characters.");
    EXPECT_EQ(message.caption, u"Host title");
    EXPECT_EQ(message.buttons, MessageButtons::Ok);
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
}

TEST(Handlers, ReachTheDialogFromEachKindOfControl) {
    ScriptedUser user;
    TestDialog dialog;
    dialog.onInit = [](TestDialog& self) {
        self.Item<Slider>(kSliderId).SetRange(0, 8);
        self.Item<Slider>(kSliderId).SetPos(3);
    };
    user.ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
        // One slide gives two notifications, ThumbTrack and then EndTrack. The range set at init
        // is 0 to 8, so asking for 12 arrives as 8.
        d.Slide(kSliderId, 12);
        d.Click(kCheckId);
        d.Click(kRadioB);
        // Checking A after B must clear B, which shows that the two act as one group.
        d.Click(kRadioA);
        // Indexes count from zero, so 2 picks the third entry, "Three".
        d.Select(kDropListId, 2);
        d.Type(kComboId, u"free");
        d.Click(kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    ASSERT_EQ(dialog.scrolls.size(), 2u);
    EXPECT_EQ(dialog.scrolls[0].code, ScrollCode::ThumbTrack);
    EXPECT_EQ(dialog.scrolls[0].position, 8);  // kept inside the range
    EXPECT_EQ(dialog.scrolls[0].id, kSliderId);
    EXPECT_EQ(dialog.scrolls[1].code, ScrollCode::EndTrack);
    EXPECT_EQ(dialog.m_nCheck, kChecked);
    EXPECT_EQ(dialog.Item<Button>(kRadioA).GetCheck(), kChecked);
    EXPECT_EQ(dialog.Item<Button>(kRadioB).GetCheck(), kUnchecked);
    EXPECT_EQ(dialog.Item<ComboBox>(kDropListId).GetWindowText(), u"Three");
    // The combo box's edit field is not an edit: its typing sends no edit change.
    EXPECT_EQ(dialog.Item<ComboBox>(kComboId).GetWindowText(), u"free");
    EXPECT_EQ(dialog.changes, (std::vector<WString>{}));
}

TEST(Handlers, MouseReachesTheDialogOverStaticsAndDisabledControlsOnly) {
    ScriptedUser user;
    TestDialog dialog;
    user.ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
        d.MouseDown({350, 40});   // on the black frame
        // The enabled edit keeps the click to itself, so this point is the one absent from
        // buttonDowns.
        d.MouseDown({100, 20});   // on the edit
        d.MouseDown({360, 150});  // on the disabled button
        d.PressEscape();
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.buttonDowns, (std::vector<Point>{{350, 40}, {360, 150}}));
}

TEST(Handlers, PaintDrawsOnAControlsClientAreaAndIsRecorded) {
    ScriptedUser user;
    TestDialog dialog;
    dialog.onPaint = [](PaintContext& paint) {
        Canvas& frame = paint.Control(kFrameId);
        const Size size = frame.Extent();
        Bitmap picture = *Bitmap::Create(size.width, size.height, kWhite);
        // The outline runs from 10 to 19 in both directions, as right and bottom are left out.
        // Pixel (10, 10) is therefore black and (15, 15) lies in the white inside.
        MemoryCanvas(picture).Rectangle({10, 10, 20, 20});
        frame.DrawBitmap({0, 0}, picture);
    };
    // Asks for a paint of just the frame's area without erasing; both values must turn up in the
    // second paint record.
    dialog.onMore = [](TestDialog& self) { self.RedrawNow({330, 13, 420, 111}, false); };
    user.ExpectDialog(kTestTemplateId, [](DialogDriver& d) {
        EXPECT_EQ(d.Screen().Pixel(330 + 10, 13 + 10), kBlack);
        EXPECT_EQ(d.Screen().Pixel(330 + 15, 13 + 15), kWhite);
        // One pixel left of the frame still has the dialog's colour, so the drawing began at the
        // frame's own origin.
        EXPECT_EQ(d.Screen().Pixel(329, 13), scripted::kDialogColor);
        d.Click(kMoreId);
        d.PressEscape();
    });
    dialog.DoModal();
    // The first paint when the dialog appeared, then the requested one.
    ASSERT_EQ(user.Paints().size(), 2u);
    const scripted::PaintRecord& last = user.Paints()[1];
    EXPECT_EQ(last.area, (Rect{330, 13, 420, 111}));
    EXPECT_FALSE(last.erase);
    ASSERT_EQ(last.calls.size(), 1u);
    EXPECT_EQ(last.calls[0].kind, scripted::DrawCall::Kind::DrawBitmap);
    EXPECT_EQ(last.calls[0].surface, kFrameId);
    // The picture was made to the frame's extent: 420 - 330 = 90 wide and 111 - 13 = 98 high.
    EXPECT_EQ(last.calls[0].bitmap.Width(), 90);
    EXPECT_EQ(last.calls[0].bitmap.Height(), 98);
}

}  // namespace
}  // namespace zyld::kit::test
