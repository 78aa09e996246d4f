/*
 * Pins down how the kit's controls behave inside an open dialog: lists, combo boxes, sliders,
 * radio groups and their geometry. Typically WhileOpen opens the test dialog and runs a test's
 * checks in it, with two views of the same controls. The dialog object's handles act as the
 * program does, and the DialogDriver acts as the user does. Several tests rest on that difference,
 * since a click applies rules that a program's call does not.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/kit/scripted/scripted_user.h"
#include "tests/kit/test_dialog.h"

namespace zyld::kit::test {
namespace {

using scripted::DialogDriver;
using scripted::ScriptedUser;

// Runs checks on the test dialog's controls while it is open.
void WhileOpen(std::function<void(TestDialog&, DialogDriver&)> checks) {
    ScriptedUser user;
    TestDialog dialog;
    user.ExpectDialog(kTestTemplateId, [&](DialogDriver& d) {
        checks(dialog, d);
        // Checks may close the dialog themselves, so Escape is pressed only while it is still
        // open.
        if (d.IsOpen()) d.PressEscape();
    });
    dialog.DoModal();
}

// The list is passed by value but is a handle, so the rows appear in the dialog's own control.
void FillRows(ListView list, int count) {
    list.DeleteAllItems();
    for (int row = 0; row < count; ++row) {
        // The row number is written as a single digit, which holds for at most ten rows.
        const int at = list.InsertItem(list.GetItemCount(),
                                       u"row " + WString(1, static_cast<char16_t>(u'0' + row)));
        list.SetItemText(at, 1, u"issuer");
    }
    // Runs for an empty list as well, where row 0 does not exist.
    list.SetItemSelected(0, true);
    list.SetSelectionMark(0);
}

TEST(ListView, SelectionMarkFollowsTheUserAndRestartsAtEachRefill) {
    WhileOpen([](TestDialog& dialog, DialogDriver& d) {
        ListView list = dialog.Item<ListView>(kListId);
        EXPECT_EQ(list.GetSelectionMark(), -1);
        FillRows(list, 3);
        d.SelectRow(kListId, 2);
        EXPECT_EQ(list.GetSelectionMark(), 2);
        EXPECT_TRUE(list.IsItemSelected(2));
        EXPECT_FALSE(list.IsItemSelected(0));  // single selection

        list.DeleteAllItems();
        // Emptying the list forgets the row the user picked; it does not carry over to the new
        // rows.
        EXPECT_EQ(list.GetSelectionMark(), -1);
        FillRows(list, 2);
        // This 0 was set by FillRows, not by a user, so a mark alone does not show that anyone
        // chose a row.
        EXPECT_EQ(list.GetSelectionMark(), 0);
        EXPECT_EQ(list.GetItemText(1, 0), u"row 1");
        EXPECT_EQ(list.GetItemText(1, 1), u"issuer");
        // A column without text reads as empty and is not an error.
        EXPECT_EQ(list.GetItemText(1, 2), u"");

        // Refilled empty, the mark is set all the same and names no row.
        FillRows(list, 0);
        EXPECT_EQ(list.GetSelectionMark(), 0);
        EXPECT_EQ(list.GetItemCount(), 0);
    });
}

TEST(ListView, DoubleClickOnEmptySpaceKeepsTheMark) {
    ScriptedUser user;
    TestDialog dialog;
    dialog.onInit = [](TestDialog& self) { FillRows(self.Item<ListView>(kListId), 3); };
    user.ExpectDialog(kTestTemplateId, [&](DialogDriver& d) {
        d.DoubleClick(kListId, 1);
        // Row -1 is the empty space below the rows. The click there clears the selection but
        // leaves the mark at 1, so the handler sees 1 both times and has to ask IsItemSelected to
        // tell the two apart.
        d.DoubleClick(kListId, -1);
        EXPECT_FALSE(dialog.Item<ListView>(kListId).IsItemSelected(1));
        d.PressEscape();
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.doubleClickMarks, (std::vector<int>{1, 1}));
}

TEST(ListView, ColumnsAndFullRowSelection) {
    WhileOpen([](TestDialog& dialog, DialogDriver&) {
        ListView list = dialog.Item<ListView>(kListId);
        EXPECT_EQ(list.InsertColumn(0, u"Name", 132), 0);
        // A position past the end appends, and the return value is the place really taken: 1, not
        // 5.
        EXPECT_EQ(list.InsertColumn(5, u"Expires", 185), 1);
        // Inserting at 1 moves "Expires" on to 2.
        EXPECT_EQ(list.InsertColumn(1, u"Issuer", 132), 1);
        EXPECT_EQ(list.GetColumnTitle(2), u"Expires");
        EXPECT_EQ(list.GetColumnWidth(1), 132);
        list.SetExtendedStyle(list.GetExtendedStyle() | kListFullRowSelect);
        EXPECT_EQ(list.GetExtendedStyle(), kListFullRowSelect);
        // The outer width, the border and the client area.
        EXPECT_EQ(list.GetWindowRect().Width(), 225);
        EXPECT_EQ(list.GetClientRect().Width(), 223);
    });
}

TEST(ComboBox, ItemsComeFromTheTemplateAndCanBeReplaced) {
    WhileOpen([](TestDialog& dialog, DialogDriver&) {
        ComboBox marked = dialog.Item<ComboBox>(kComboId);
        ASSERT_EQ(marked.GetCount(), 1);
        EXPECT_EQ(marked.GetLBText(0), u"load_from_string_table");
        // The result is the number of items left, so 0 here is success, and the second call fails
        // because nothing is left to delete.
        EXPECT_EQ(marked.DeleteString(0), 0);
        EXPECT_EQ(marked.DeleteString(0), ComboBox::kError);
        EXPECT_EQ(marked.AddString(u"first"), 0);
        EXPECT_EQ(marked.AddString(u"second"), 1);
        EXPECT_EQ(marked.InsertString(0, u"zeroth"), 0);
        EXPECT_EQ(marked.GetLBText(2), u"second");
        // Unlike a list column, an item placed past the end is refused, not appended.
        EXPECT_EQ(marked.InsertString(9, u"beyond"), ComboBox::kError);

        ComboBox list = dialog.Item<ComboBox>(kDropListId);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.SetCurSel(1), 1);
        EXPECT_EQ(list.GetWindowText(), u"Two");
        EXPECT_EQ(list.SetCurSel(7), ComboBox::kError);
        // A failed selection also drops the earlier one: item 1 was selected, and now none is.
        EXPECT_EQ(list.GetCurSel(), -1);
        EXPECT_EQ(list.GetWindowText(), u"");
    });
}

TEST(ComboBox, SelectionFollowsDeletionsAndTextSelectsInADropList) {
    WhileOpen([](TestDialog& dialog, DialogDriver&) {
        ComboBox list = dialog.Item<ComboBox>(kDropListId);
        list.SetCurSel(2);
        list.DeleteString(0);
        // The selected item moves from 2 to 1 when the one before it goes, and stays "Three".
        EXPECT_EQ(list.GetCurSel(), 1);
        EXPECT_EQ(list.GetWindowText(), u"Three");
        list.DeleteString(1);
        // Deleting the selected item selects nothing; its neighbour does not take over.
        EXPECT_EQ(list.GetCurSel(), -1);
        EXPECT_EQ(list.GetWindowText(), u"");
        // In a drop list, setting the text picks the item that matches without regard to case, and
        // the text then reads in the item's own spelling.
        list.SetWindowText(u"two");
        EXPECT_EQ(list.GetCurSel(), 0);
        EXPECT_EQ(list.GetWindowText(), u"Two");
        EXPECT_EQ(list.FindStringExact(-1, u"TWO"), 0);
        // The whole text has to match; a beginning is not enough.
        EXPECT_EQ(list.FindStringExact(-1, u"Tw"), ComboBox::kError);
        list.ResetContent();
        EXPECT_EQ(list.GetCount(), 0);
    });
}

TEST(Slider, PositionStaysInsideItsRange) {
    WhileOpen([](TestDialog& dialog, DialogDriver&) {
        Slider slider = dialog.Item<Slider>(kSliderId);
        slider.SetPos(50);
        slider.SetRange(0, 8);
        // Narrowing the range pulls the position in from 50 to the new maximum.
        EXPECT_EQ(slider.GetPos(), 8);
        slider.SetPos(-1);
        EXPECT_EQ(slider.GetPos(), 0);
        EXPECT_EQ(slider.GetRangeMax(), 8);
    });
}

TEST(Controls, StateVisibilityAndGeometry) {
    WhileOpen([](TestDialog& dialog, DialogDriver& d) {
        EXPECT_FALSE(d.IsVisible(kHiddenId));
        EXPECT_FALSE(d.IsEnabled(kDisabledId));
        Control frame = dialog.Item(kFrameId);
        EXPECT_EQ(frame.GetWindowRect(), (Rect{330, 13, 420, 111}));
        EXPECT_EQ(frame.ClientToDialog(frame.GetClientRect()), frame.GetWindowRect());
        frame.MoveWindow({330, 13, 393, 111});
        // The client area starts at 0,0 whatever the position: 393 - 330 gives 63 and 111 - 13
        // gives 98. This frame has no border to take off.
        EXPECT_EQ(frame.GetClientRect(), (Rect{0, 0, 63, 98}));
        EXPECT_EQ(dialog.Item(kListId).ClientToDialog({0, 0, 1, 1}).left, 12);  // inside the border
        // A control asked for as the wrong kind, or a missing one, is unbound and inert.
        Edit notAnEdit = dialog.Item<Edit>(kListId);
        EXPECT_FALSE(notAnEdit.IsBound());
        notAnEdit.SetWindowText(u"ignored");
        EXPECT_EQ(dialog.Item<Edit>(4242).GetWindowText(), u"");
        // Programs may check any button; only clicks run the radio group's rule.
        dialog.Item<Button>(kRadioB).SetCheck(kChecked);
        d.Click(kRadioA);
        // The click on one button unchecks the other, even though a program had checked it.
        EXPECT_EQ(d.Check(kRadioB), kUnchecked);
    });
}

// Tab reaches a group of radio buttons at its checked button (the first of those checked, and
// the group's first while none is), whoever checks it; the arrow keys go round the group past
// the buttons the user cannot use.
TEST(Controls, ARadioGroupHasOneTabStopAndTheArrowsGoRoundIt) {
    WhileOpen([](TestDialog& dialog, DialogDriver& d) {
        const auto stops = [&] {
            return std::pair(d.State(kRadioA).tabStop, d.State(kRadioB).tabStop);
        };
        // None is checked yet, so the group's first button takes the stop.
        EXPECT_EQ(stops(), std::pair(true, false));
        d.Click(kRadioB);
        EXPECT_EQ(stops(), std::pair(false, true));
        dialog.Item<Button>(kRadioA).SetCheck(kChecked);
        // SetCheck leaves the other button checked, so both are now, and the first of them gets
        // the stop.
        EXPECT_EQ(stops(), std::pair(true, false));
        dialog.Item<Button>(kRadioA).SetCheck(kUnchecked);
        EXPECT_EQ(stops(), std::pair(false, true));
        // The template's marks hold for the rest, and the frame takes the keyboard.
        EXPECT_TRUE(d.State(kEditId).tabStop);
        EXPECT_TRUE(d.State(kFrameId).tabStop);

        DialogWindow& window = dialog.Window();
        // Held as references because the checks below compare addresses: the window must return
        // these very objects, not copies.
        const ControlState& a = d.State(kRadioA);
        const ControlState& b = d.State(kRadioB);
        EXPECT_EQ(window.RadioGroup(b),
                  (std::vector<ControlState*>{window.Find(kRadioA), window.Find(kRadioB)}));
        EXPECT_EQ(&window.RadioNeighbour(a, 1), &b);
        // With two buttons, a step back from the first wraps round to the second, the same one a
        // step forward reaches.
        EXPECT_EQ(&window.RadioNeighbour(a, -1), &b);
        dialog.Item(kRadioB).EnableWindow(false);
        // With the other button disabled, the search comes round to where it started, so the
        // result is a usable button even when there is no other.
        EXPECT_EQ(&window.RadioNeighbour(a, 1), &a);
    });
}

}  // namespace
}  // namespace zyld::kit::test
