/*
 * Runs the same TestDialog on real Qt widgets, driven by simulated keys and mouse clicks. A test
 * hands WhenModal a function before calling something that blocks, such as DoModal or MessageBox;
 * the function gets the modal widget once it is up and must close it, or the call would not
 * return. Inside it the Qt widgets are inspected directly, and afterwards the dialog's own records
 * show what reached its handlers. The last test has no dialog and checks that making the
 * application object leaves the process locale alone.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <clocale>
#include <string>

#include "tests/kit/qt_support.h"
#include "tests/kit/test_dialog.h"
#include "tests/support/sandbox.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/module_context.h"
#include "ui/kit/qt/application.h"
#include "ui/kit/qt/dialog_widget.h"
#include "ui/kit/wait_cursor.h"

namespace zyld::kit::test {
namespace {

using QtBackendTest = QtWindows;

// Finds a control's Qt widget by its id in kTestTemplate. Dialogs made from another template have
// to call ControlWidget with their own.
QWidget* Widget(QWidget* dialog, int id) { return ControlWidget(dialog, kTestTemplate, id); }

TEST_F(QtBackendTest, EscapeAndTheCloseBoxCancelEnterTakesTheDefaultButton) {
    TestDialog dialog;
    // This has to be set up before DoModal, which doesn't return until the dialog closes.
    WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    WhenModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    WhenModal([](QWidget* modal) {
        Widget(modal, kEditId)->setFocus();
        QTest::keyClick(Widget(modal, kEditId), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    // The same object was shown three times, so its events run on: each showing adds its own
    // "init" and the step that ended it.
    EXPECT_EQ(dialog.events,
              (std::vector<std::string>{"init", "cancel", "init", "cancel", "init", "ok"}));
}

TEST_F(QtBackendTest, ClicksMnemonicsAndTypingReachTheHandlers) {
    TestDialog dialog;
    dialog.m_nLimit = 12;
    WhenModal([](QWidget* modal) {
        QTest::mouseClick(Widget(modal, kMoreId), Qt::LeftButton);
        QTest::keyClick(modal, Qt::Key_B, Qt::AltModifier);  // "Visi&ble", clicked after a flash
        auto* visible = static_cast<QCheckBox*>(Widget(modal, kCheckId));
        // The mnemonic clicks the box a little later, so the check has to let events run until it
        // happens. Reading the state at once could find it still unchecked.
        EXPECT_TRUE(QTest::qWaitFor([visible] { return visible->isChecked(); }));
        QTest::keyClick(modal, Qt::Key_N, Qt::AltModifier);  // "&Name:" focuses the edit
        EXPECT_EQ(QApplication::focusWidget(), Widget(modal, kEditId));
        TypeText(QApplication::focusWidget(), QStringLiteral("Jörg Иван 日本語"));
        // Key_Enter is the keypad's key, while the test above uses Key_Return; both must take the
        // default button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    // Counting the spaces, "Jörg Иван 日本" is 4 + 1 + 4 + 1 + 2 = 12 characters, so the thirteenth
    // typed one is dropped.
    EXPECT_EQ(dialog.m_strName, u"Jörg Иван 日本");  // twelve characters at most
    EXPECT_EQ(dialog.m_nCheck, kChecked);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "more", "ok"}));
    EXPECT_EQ(dialog.changes.back(), u"Jörg Иван 日本");
}

TEST_F(QtBackendTest, TabFollowsTheTemplatesOrder) {
    TestDialog dialog;
    WhenModal([](QWidget* modal) {
        // The focus starts on the first control in the template's order, so each Tab is checked
        // from a known place.
        EXPECT_EQ(QApplication::focusWidget(), Widget(modal, kIdOk));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Widget(modal, kIdCancel));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Widget(modal, kEditId));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    dialog.DoModal();
}

TEST_F(QtBackendTest, LayoutFollowsTheFontsBaseUnits) {
    TestDialog dialog;
    WhenModal([&](QWidget* modal) {
        const BaseUnits units = dialog.Window().Units();
        EXPECT_GT(units.x, 3);
        EXPECT_GT(units.y, 8);
        EXPECT_EQ(units.x, qt::BaseUnitsOf(modal->font()).x);
        // The template's size is in dialog units: width scales by units.x / 4 and height by
        // units.y / 8, with MulDiv rounding as the layout does.
        EXPECT_EQ(modal->size(), QSize(MulDiv(290, units.x, 4), MulDiv(130, units.y, 8)));
        // The rectangle is given as x, y, width and height in dialog units, and comes back as
        // pixel edges.
        const Rect cancel = MapDialogRect({220, 110, 50, 14}, units);
        EXPECT_EQ(Widget(modal, kIdCancel)->geometry(),
                  QRect(cancel.left, cancel.top, cancel.Width(), cancel.Height()));
        EXPECT_FALSE(Widget(modal, kHiddenId)->isVisible());
        EXPECT_FALSE(Widget(modal, kDisabledId)->isEnabled());
        EXPECT_EQ(static_cast<QPushButton*>(Widget(modal, kMoreId))->text(), "&More");
        EXPECT_EQ(modal->windowTitle(), "Test");
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    dialog.DoModal();
}

TEST_F(QtBackendTest, NestedMessageBoxAndDialogCanBeDriven) {
    TestDialog dialog;
    int answer = 0;
    int inner = 0;
    // Both inner windows run inside this handler, so the click on More does not return until the
    // message box and the nested dialog are closed.
    dialog.onMore = [&](TestDialog&) {
        answer = MessageBox(u"Remove <b>x</b>?", MessageButtons::YesNo, MessageIcon::Question);
        TestDialog nested(kInnerTemplate);
        inner = nested.DoModal();
    };
    WhenModal([](QWidget* modal) {
        // Registered before the click that opens the box, for the same reason as the outer one:
        // the click blocks until the box is answered.
        WhenModal([](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->text(), "Remove <b>x</b>?");
            // The text must be shown as it is. Were it taken as rich text, the tags would vanish
            // and the x turn bold.
            EXPECT_EQ(message->textFormat(), Qt::PlainText);
            // Prepared while the message box is still open, since answering it lets the handler go
            // on to open the nested dialog.
            WhenModal([](QWidget* nested) {
                QTest::mouseClick(ControlWidget(nested, kInnerTemplate, kIdOk), Qt::LeftButton);
            });
            QTest::mouseClick(message->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QTest::mouseClick(Widget(modal, kMoreId), Qt::LeftButton);
        // By now both inner windows are gone, so Escape reaches the outer dialog, and DoModal
        // gives its cancel result.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(answer, kIdYes);
    EXPECT_EQ(inner, kIdOk);
}

TEST_F(QtBackendTest, MouseInClientCoordinatesAndPaintingOnTheFrame) {
    TestDialog dialog;
    dialog.onPaint = [](PaintContext& paint) {
        Canvas& frame = paint.Control(kFrameId);
        frame.Rectangle({0, 0, frame.Extent().width, frame.Extent().height});
        frame.MoveTo({10, 10});
        // Draws columns 10 to 29 and leaves out the end point, which is why the pixel at 20 is
        // black and the one at 30 is still white.
        frame.LineTo({30, 10});
    };
    WhenModal([&](QWidget* modal) {
        const Rect frame = dialog.Item(kFrameId).GetWindowRect();
        // The click lands on the frame, a static, and must arrive in the dialog's client
        // coordinates. The click on the edit that follows must not arrive at all.
        QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(frame.left + 5, frame.top + 6));
        QTest::mouseClick(Widget(modal, kEditId), Qt::LeftButton);
        const QImage picture = modal->grab().toImage();
        EXPECT_EQ(picture.pixel(frame.left, frame.top), qRgb(0, 0, 0));
        EXPECT_EQ(picture.pixel(frame.left + 5, frame.top + 5), qRgb(255, 255, 255));
        EXPECT_EQ(picture.pixel(frame.left + 20, frame.top + 10), qRgb(0, 0, 0));
        EXPECT_EQ(picture.pixel(frame.left + 30, frame.top + 10), qRgb(255, 255, 255));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    dialog.DoModal();
    ASSERT_EQ(dialog.buttonDowns.size(), 1u);
    // The frame's position can still be asked for after the dialog has closed, and is compared
    // with the point noted while it was open.
    const Rect frame = dialog.Item(kFrameId).GetWindowRect();
    EXPECT_EQ(dialog.buttonDowns[0], (Point{frame.left + 5, frame.top + 6}));
}

TEST_F(QtBackendTest, ProgramChangesShowInTheWidgets) {
    TestDialog dialog;
    dialog.onMore = [](TestDialog& self) {
        self.Item(kHiddenId).ShowWindow(true);
        self.Item(kEditId).EnableWindow(false);
        self.Item<Button>(kCheckId).SetCheck(kChecked);
        self.Item(-1).SetWindowText(u"&Other:");
        self.Item<ListView>(kListId).InsertColumn(0, u"Name", 80);
        self.Item<ListView>(kListId).InsertItem(0, u"A");
    };
    WhenModal([](QWidget* modal) {
        // The handler has run by the time the click returns, so the widgets can be checked without
        // waiting.
        QTest::mouseClick(Widget(modal, kMoreId), Qt::LeftButton);
        EXPECT_TRUE(Widget(modal, kHiddenId)->isVisible());
        EXPECT_FALSE(Widget(modal, kEditId)->isEnabled());
        EXPECT_TRUE(static_cast<QCheckBox*>(Widget(modal, kCheckId))->isChecked());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    dialog.DoModal();
}

TEST_F(QtBackendTest, ListRowsAreClickedAndDoubleClickedInPlace) {
    TestDialog dialog;
    dialog.onInit = [](TestDialog& self) {
        ListView list = self.Item<ListView>(kListId);
        list.InsertColumn(0, u"Name", 100);
        for (const WStringView name : {u"Alice", u"Bob", u"Carol"}) {
            list.InsertItem(list.GetItemCount(), name);
        }
        // Starts with the first row selected and marked, so the click on the third has to move
        // both to pass.
        list.SetItemSelected(0, true);
        list.SetSelectionMark(0);
        // Tall enough to leave empty space below the rows.
        const Rect rect = list.GetWindowRect();
        list.MoveWindow({rect.left, rect.top, rect.right, rect.top + 150});
    };
    WhenModal([&](QWidget* modal) {
        auto* list = qobject_cast<QTreeWidget*>(Widget(modal, kListId));
        ASSERT_NE(list, nullptr);
        QTreeWidgetItem* carol = list->topLevelItem(2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(carol).center());
        // Rebuilding the rows in answer to the click would leave a new item here, and the pointer
        // held by the test would no longer match.
        EXPECT_EQ(list->topLevelItem(2), carol);  // the row the user holds stays itself
        EXPECT_TRUE(carol->isSelected());
        EXPECT_EQ(dialog.Item<ListView>(kListId).GetSelectionMark(), 2);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->topLevelItem(1)).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           QPoint(list->viewport()->width() - 5,
                                  list->viewport()->height() - 5));  // below the rows
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    dialog.DoModal();
    // Both double clicks reach the dialog. The one below the rows hits no item and leaves the mark
    // at row 1, so it is noted twice.
    EXPECT_EQ(dialog.doubleClickMarks, (std::vector<int>{1, 1}));
}

// Rows are added and changed one by one: the rows already shown stay the same items, so that
// filling a list of N rows costs N small steps and no pass over the rows before.
TEST_F(QtBackendTest, ListRowsAreAddedAndChangedOneByOne) {
    TestDialog dialog;
    dialog.onInit = [](TestDialog& self) {
        ListView list = self.Item<ListView>(kListId);
        list.InsertColumn(0, u"Name", 60);
        list.InsertColumn(1, u"Issuer", 60);
        list.InsertItem(0, u"Bob");
        list.SetItemText(0, 1, u"CA");
    };
    // From Bob alone the list becomes Bob, Dave and then Alice, Bob, Dave. Row 2 is by then Dave,
    // who gets the new issuer, and row 1 is Bob, who gets selected.
    dialog.onMore = [](TestDialog& self) {
        ListView list = self.Item<ListView>(kListId);
        list.InsertItem(1, u"Dave");
        list.InsertItem(0, u"Alice");
        list.SetItemText(2, 1, u"Other CA");
        list.SetItemSelected(1, true);
    };
    WhenModal([&](QWidget* modal) {
        auto* list = qobject_cast<QTreeWidget*>(Widget(modal, kListId));
        ASSERT_NE(list, nullptr);
        // Taken before the changes, so that finding the same pointer at row 1 later proves Bob's
        // item was moved down and not made anew.
        QTreeWidgetItem* bob = list->topLevelItem(0);
        QTest::mouseClick(Widget(modal, kMoreId), Qt::LeftButton);
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(1), bob);
        const auto texts = [list](int row) {
            return list->topLevelItem(row)->text(0) + "|" + list->topLevelItem(row)->text(1);
        };
        EXPECT_EQ(texts(0), "Alice|");
        EXPECT_EQ(texts(1), "Bob|CA");
        EXPECT_EQ(texts(2), "Dave|Other CA");
        EXPECT_TRUE(bob->isSelected());
        EXPECT_FALSE(list->topLevelItem(0)->isSelected());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    dialog.DoModal();
}

TEST_F(QtBackendTest, FileDialogTakesTheFiltersNameAndDefaultExtension) {
    zyld::test::Sandbox sandbox;
    const QString folder = QString::fromStdString(sandbox.root().string());
    FileDialog save(false, u".cer", u"B.cer", kHideReadOnly | kOverwritePrompt,
                    u"Personal Information Exchang (*.pfx;*.p12)|*.pfx;*.p12|"
                    u"Security Certificate *.cer|*.cer||");
    save.SetTitle(u"Export a Copy of Your Certificate");
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Export a Copy of Your Certificate");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Qt reads patterns from parentheses, separated by spaces. The first description has its
        // semicolon replaced, and the second, which has no parentheses, gets its pattern added at
        // the end.
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"Personal Information Exchang (*.pfx *.p12)",
                                                      "Security Certificate *.cer (*.cer)"}));
        // Qt is given the suffix without the dot that the caller wrote.
        EXPECT_EQ(dialog->defaultSuffix(), "cer");
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // Points the dialog at the sandbox, so the path expected below is known and the test
        // writes nowhere else.
        dialog->setDirectory(folder);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "B.cer");
        name->setText("copy");                    // typed without its extension
        // The cast is needed because accept is protected in QFileDialog but public in QDialog;
        // being virtual, it still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    ASSERT_EQ(save.DoModal(), kIdOk);
    // The name gets the default extension ".cer", although the first filter in the list is for
    // other types.
    EXPECT_EQ(save.GetPathName(), zyld::test::W(sandbox.root().string() + "/copy.cer"));
    // The same object can be shown again, and cancelling the second time must not repeat the
    // earlier Ok.
    WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(save.DoModal(), kIdCancel);
}

TEST_F(QtBackendTest, YesNoMessageTakesEscapeAsNoAndShowsTheCaption) {
    SetApplicationNameSource([] { return WString(u"Host title"); });
    WhenModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "Host title");
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // With only Yes and No to choose from, Escape must count as No, so a caller that tests for Yes
    // does nothing by accident.
    EXPECT_EQ(MessageBox(u"Overwrite?", MessageButtons::YesNo, MessageIcon::Question), kIdNo);
    WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(MessageBox(u"Done.", MessageButtons::Ok, MessageIcon::Exclamation), kIdOk);
    SetApplicationNameSource(nullptr);
}

TEST_F(QtBackendTest, WaitCursorWhileWorkRuns) {
    {
        WaitCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // The cursor lasts as long as the WaitCursor object: leaving the block destroys it and must
    // remove the override.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtApplication, LeavesTheProcessLocaleAsItWas) {
    // The application object sets the locale from the environment when it is made.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // The environment names another locale than the process uses, so if the application's setting
    // were left in force, the comparison below would see it.
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(qt::EnsureApplication());
    // A null locale only asks for the current setting and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    // Asking again when the application already exists must also succeed.
    EXPECT_TRUE(qt::EnsureApplication());
    EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
}

}  // namespace
}  // namespace zyld::kit::test
