// The Del and View commands, and the double-click on the list.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/sign/id_commands.h"

namespace zyld::sign::test {
namespace {

using DeleteCommand = IdCommands;

// The row of the list with this name; -1 when there is none.
int RowOf(DialogDriver& d, WStringView name) {
    // The list is read afresh on each call, so a row number holds only until the list next
    // changes. With a name listed twice the lower row is given: for Alice, Bob, Bob, asking for
    // Bob gives 1.
    const std::vector<WString> names = Names(d);
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// The script and the answer are set up first and take effect while Sign() has the dialog open.
// Checks inside the script see the list as Del leaves it; those after Sign() see the disk.
TEST_F(DeleteCommand, YesRemovesTheMarkedIdAndItsCertificate) {
    const fs::path alice = AddId("Alice.pfx", u"Alice", u"pw");
    const fs::path bob = AddId("Bob.pfx", u"Bob", u"pw");
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        d.SelectRow(ctl::kIdList, RowOf(d, u"Bob"));
        d.Click(ctl::kDelete);
        EXPECT_EQ(Names(d), std::vector<WString>{u"Alice"});
        // One row is left, so the mark must be at 0. Had Bob stood at row 1, the mark has moved;
        // had he stood at row 0, the same number now means Alice.
        EXPECT_EQ(d.Item<kit::ListView>(ctl::kIdList).GetSelectionMark(), 0);
        d.PressEscape();
    });
    user.AnswerMessage(text::kIdsConfirmRemove, kit::kIdYes);
    // The dialog is left with Escape, which gives -1. The removal stands all the same, as the
    // checks on the files below show.
    EXPECT_EQ(Sign(), -1);
    // An assertion that ends the test, since the lines below read element 0, which an empty list
    // does not have.
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].request.text,
              u"Would you like to remove this Digital ID (" + W(bob.string()) + u")?");
    EXPECT_EQ(user.Messages()[0].request.buttons, kit::MessageButtons::YesNo);
    EXPECT_EQ(user.Messages()[0].request.icon, kit::MessageIcon::Exclamation);
    // Nothing undoes a removal: Enter answers No.
    EXPECT_EQ(user.Messages()[0].request.defaultButton, kit::MessageDefault::Second);
    EXPECT_FALSE(fs::exists(bob));
    EXPECT_FALSE(fs::exists(CertOf(bob)));
    EXPECT_TRUE(fs::exists(alice));
    EXPECT_TRUE(fs::exists(CertOf(alice)));
}

// A name or file name cannot pass for another: what would steer the text shows as U+FFFD, in
// the list and in Del's question alike.
TEST_F(DeleteCommand, NamesAndPathsShowNoBidirectionalOrControlCharacters) {
    // The name given to the ID, and the text the list has to show for it.
    struct Case {
        WString name;
        WString shown;
    };
    // The characters are a right-to-left override, an isolate with its end and a right-to-left
    // mark, and a line separator. Each is replaced one for one, so the shown name is as long as
    // the real one and the letters around it stay.
    const Case cases[] = {
        {u"Anna \u202Enosnhoj", u"Anna \uFFFDnosnhoj"},
        {u"Isolated \u2067x\u2069 \u200Fmark", u"Isolated \uFFFDx\uFFFD \uFFFDmark"},
        {u"Two\u2028lines", u"Two\uFFFDlines"},
    };
    int file = 0;
    // The files are plainly named id1.pfx to id3.pfx, so that here only the holder's name carries
    // the special characters.
    for (const Case& c : cases) AddId("id" + std::to_string(++file) + ".pfx", c.name, u"pw");
    // A file name that shows as "invoicexfp.exe.pfx" reversed after its mark; named in UTF-16 so
    // that no narrow encoding stands between.
    const fs::path plain = AddId("invoice.pfx", u"Invoice", u"pw");
    const fs::path tricky = Store() / fs::path(u"invoice\u202Exfp.exe.pfx");
    fs::rename(plain, tricky);
    // The certificate has to be renamed along, because an ID finds it by its stem. Only the last
    // extension is dropped: the stem of the renamed ID ends in "xfp.exe", so the certificate's
    // name ends in "xfp.exe.cer".
    fs::rename(CertOf(plain), Store() / "Certs" / fs::path(u"invoice\u202Exfp.exe.cer"));
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        const std::vector<WString> names = Names(d);
        for (const Case& c : cases) {
            // Counting the shown name instead of reading a fixed row keeps the test free of the
            // order in which the list puts the IDs.
            EXPECT_EQ(std::count(names.begin(), names.end(), c.shown), 1)
                << zyld::test::Utf8(c.shown);
        }
        // The invoice's row: on Windows the tool cannot read a certificate whose path the code
        // page cannot carry, and the row has no texts.
        int invoice = -1;
        for (std::size_t row = 0; row < names.size(); ++row) {
            if (names[row] == u"Invoice" || names[row].empty()) invoice = static_cast<int>(row);
        }
        ASSERT_GE(invoice, 0);
        d.SelectRow(ctl::kIdList, invoice);
        d.Click(ctl::kDelete);
        d.PressEscape();
    });
    // No is answered here, so that the file is still there for the last check.
    user.AnswerMessage(text::kIdsConfirmRemove, kit::kIdNo);
    EXPECT_EQ(Sign(), -1);
    ASSERT_EQ(user.Messages().size(), 1u);
    // The path is taken as UTF-16 directly, not by way of string() as in the other tests, so the
    // mark in it reaches the comparison intact. The one character is then replaced as the question
    // should show it.
    WString shownPath = tricky.u16string();
    std::replace(shownPath.begin(), shownPath.end(), u'\u202E', u'\uFFFD');
    EXPECT_EQ(user.Messages()[0].request.text,
              u"Would you like to remove this Digital ID (" + shownPath + u")?");
    EXPECT_TRUE(fs::exists(tricky));
}

// After Del the selection moves to a neighbour in view, the next ID or else the one before;
// with none left there is no selection, and sign mode's OK cannot be pressed.
TEST_F(DeleteCommand, TheSelectionMovesToANeighbourInView) {
    for (const char* name : {"Alice", "Bob", "Carol", "Dave"}) {
        AddId(std::string(name) + ".pfx", W(name), u"pw");
    }
    // The names in the order the dialog lists them. The expectations below speak of positions in
    // it, so they hold whatever that order is.
    std::vector<WString> before;
    std::vector<std::pair<WString, WString>> deletedAndSelected;
    // Starts as true, so the last check fails if the script never gets as far as reading the
    // button.
    bool okEnabledAtEnd = true;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        before = Names(d);
        const auto removeRow = [&](int row) {
            // The name is read before the click, as the row is gone afterwards.
            const WString deleted = Names(d)[static_cast<std::size_t>(row)];
            d.SelectRow(ctl::kIdList, row);
            d.Click(ctl::kDelete);
            const auto list = d.Item<kit::ListView>(ctl::kIdList);
            const int mark = list.GetSelectionMark();
            // True only for a mark that is a row of the list, is selected and has been brought
            // into view. The range is tested first, so an empty list never has a row asked for.
            // Otherwise "-" is recorded, which is none of the names.
            const bool shown = mark >= 0 && mark < list.GetItemCount() &&
                               list.IsItemSelected(mark) && d.State(ctl::kIdList).shownRow == mark;
            deletedAndSelected.emplace_back(deleted,
                                            shown ? list.GetItemText(mark, 0) : WString(u"-"));
        };
        // With rows 0 to 3 holding before[0] to before[3], removing row 1 leaves 0, 2, 3 and
        // selects before[2]. Row 2 is then before[3], with nothing after it, so before[2] is
        // selected again. Row 0 is before[0], followed by before[2], which is itself the last to
        // go.
        removeRow(1);  // in the middle: the next one
        removeRow(2);  // the last: the one before
        removeRow(0);
        removeRow(0);  // the only one: none
        okEnabledAtEnd = d.IsEnabled(kit::kIdOk);
        d.PressEscape();
    });
    // One Yes for each of the four removals.
    for (int i = 0; i < 4; ++i) user.AnswerMessage(text::kIdsConfirmRemove, kit::kIdYes);
    // Called directly with 1, not through Sign(), which passes 2 for settings mode: the state of
    // OK without a selection is a matter of sign mode.
    EXPECT_EQ(ZYLDSIGN(1, 2100, 2970, ZYLD_TEXT("Acme Writer"), &record, nullptr, 0), -1);
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(deletedAndSelected.size(), 4u);
    EXPECT_EQ(deletedAndSelected[0], std::make_pair(before[1], before[2]));
    EXPECT_EQ(deletedAndSelected[1], std::make_pair(before[3], before[2]));
    EXPECT_EQ(deletedAndSelected[2], std::make_pair(before[0], before[2]));
    EXPECT_EQ(deletedAndSelected[3], std::make_pair(before[2], WString(u"-")));
    EXPECT_FALSE(okEnabledAtEnd);
}

// The script selects no row and the question is expected even so. The dialog therefore has to open
// with its only ID marked.
TEST_F(DeleteCommand, NoKeepsEverything) {
    const fs::path alice = AddId("Alice.pfx", u"Alice", u"pw");
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        d.Click(ctl::kDelete);
        EXPECT_EQ(Names(d), std::vector<WString>{u"Alice"});
        d.PressEscape();
    });
    user.AnswerMessage(text::kIdsConfirmRemove, kit::kIdNo);
    EXPECT_EQ(Sign(), -1);
    EXPECT_TRUE(fs::exists(alice));
    EXPECT_TRUE(fs::exists(CertOf(alice)));
}

// The store is left empty. Del and View complain of a missing selection, while Export offers to
// create an ID, so the order of the three answers has to follow the order of the clicks.
TEST_F(DeleteCommand, WithoutARowDelViewAndExportSaySo) {
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        d.Click(ctl::kDelete);
        d.Click(ctl::kView);
        d.Click(ctl::kExport);
        d.PressEscape();
    });
    user.AnswerMessage(text::kIdsNoFileSelected)
        .AnswerMessage(text::kIdsNoFileSelected)
        .AnswerMessage(text::kIdsCreateNewId);
    EXPECT_EQ(Sign(), -1);
    EXPECT_EQ(MessageIds(),
              (std::vector<std::uint32_t>{text::kIdsNoFileSelected, text::kIdsNoFileSelected,
                                          text::kIdsCreateNewId}));
    EXPECT_TRUE(user.OpenedFiles().empty());
}

using ViewCommand = IdCommands;

// Bob is a .p12 file and his certificate is still Certs/Bob.cer, as only the stem counts.
TEST_F(ViewCommand, OpensTheMarkedIdsCertificateInTheStoreFolder) {
    AddId("Alice.pfx", u"Alice", u"pw");
    const fs::path bob = AddId("Bob.p12", u"Bob", u"pw");
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        d.SelectRow(ctl::kIdList, RowOf(d, u"Bob"));
        d.Click(ctl::kView);
        d.DoubleClick(ctl::kIdList, -1);  // empty space below the rows: the marked row
        d.PressEscape();
    });
    EXPECT_EQ(Sign(), -1);
    // One opening from the View button and one from the double-click; both must name the same
    // certificate.
    ASSERT_EQ(user.OpenedFiles().size(), 2u);
    for (const auto& opened : user.OpenedFiles()) {
        EXPECT_EQ(opened.path, W(CertOf(bob).string()));
        // The working folder is the store itself, not the Certs folder in which the certificate
        // lies.
        EXPECT_EQ(opened.workFolder, W(Store().string()));
    }
}

// The files x.pfx and x.p12 have the same stem, so both belong to Certs/x.cer, and removing either
// ID removes the certificate of both.
TEST_F(DeleteCommand, OneOfTwoIdsSharingACertificateTakesItAlong) {
    const fs::path pfx = AddId("x.pfx", u"X", u"pw");
    const fs::path p12 = Store() / "x.p12";
    fs::copy_file(pfx, p12);
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        EXPECT_EQ(Names(d), (std::vector<WString>{u"X", u"X"}));
        d.Click(ctl::kDelete);
        // The other one has lost its certificate and is no longer listed.
        EXPECT_TRUE(Names(d).empty());
        d.PressEscape();
    });
    user.AnswerMessageWith([&](const kit::MessageRequest& message) {
        EXPECT_EQ(message.stringId, text::kIdsConfirmRemove);
        return kit::kIdYes;
    });
    EXPECT_EQ(Sign(), -1);
    // Both rows read X and the test does not assume which is marked, so the question's text tells
    // which file was removed.
    const WString removed = user.Messages().at(0).request.text;
    const bool pfxRemoved = removed.find(u"x.pfx") != WString::npos;
    // The two values must differ: if x.pfx was removed, pfxRemoved is true and the file must be
    // gone. The next line is the reverse, so x.p12 must then still exist. Exactly one of the two
    // files is left in either case.
    EXPECT_NE(fs::exists(pfx), pfxRemoved);
    EXPECT_NE(fs::exists(p12), !pfxRemoved);
    EXPECT_FALSE(fs::exists(CertOf(pfx)));
}

TEST_F(ViewCommand, WithoutAProgramForCertificatesSaysWhereTheCertificateIs) {
    const fs::path alice = AddId("Alice.pfx", u"Alice", u"pw");
    user.SetOpenerWorks(false);
    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        d.Click(ctl::kView);
        d.PressEscape();
    });
    user.AnswerMessage(text::kIdsCannotOpenCertificate);
    EXPECT_EQ(Sign(), -1);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].request.text,
              u"The certificate could not be opened: no program for it was found.\n\nIt is "
              u"stored at " +
                  W(CertOf(alice).string()) + u".");
    EXPECT_EQ(user.Messages()[0].request.buttons, kit::MessageButtons::Ok);
    // The failed attempt is recorded too, so 1 means that opening was tried once and not repeated.
    EXPECT_EQ(user.OpenedFiles().size(), 1u);
}

}  // namespace
}  // namespace zyld::sign::test
