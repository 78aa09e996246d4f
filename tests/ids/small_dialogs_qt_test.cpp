/*
 * Drives the password prompt and the export choice as real Qt widgets, with synthetic mouse clicks
 * and key presses under a Russian locale. A test first hands WhenModal the steps to run on the
 * open dialog, then calls DoModal, which returns once those steps have closed it. Inside, widgets
 * are found through the dialog's template and control ids, and afterwards the test reads the
 * result from the dialog object's members.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "resources/resource_ids.h"
#include "tests/kit/qt_support.h"
#include "tests/kit/test_dialog.h"
#include "tests/support/sandbox.h"
#include "tests/text/ui_environment.h"
#include "ui/ids/password_prompt.h"
#include "ui/ids/select_export.h"
#include "ui/text/resource_lookup.h"

namespace zyld::ids {
namespace {

using kit::test::ControlWidget;
using kit::test::WhenModal;

class SmallDialogsOnScreen : public kit::test::QtWindows {
protected:
    void SetUp() override {
        // The locale is chosen before the base class's SetUp, so whatever that sets up already
        // sees it.
        test::UseLocale(m_sandbox, "ru_RU.UTF-8");
        QtWindows::SetUp();
    }

    test::Sandbox m_sandbox;
};

// As the signature dialog's OK asks for the password before it closes.
TEST_F(SmallDialogsOnScreen, PasswordPromptOpenedFromAnotherDialogsOk) {
    kit::test::TestDialog outer;
    CPasswordPrompt prompt;
    // The outer dialog closes only if the prompt was confirmed, so its kIdOk result below also
    // shows that m_bOK was set by then.
    outer.onOk = [&](kit::test::TestDialog& self) {
        prompt.DoModal();
        if (prompt.m_bOK == 1) self.EndDialog(kit::kIdOk);
    };
    WhenModal([](QWidget* modal) {
        // Registered before the click, because the click runs onOk, which opens the prompt and
        // does not come back until the prompt is closed.
        WhenModal([](QWidget* inner) {
            const kit::DialogTemplate& shown =
                *text::FindDialogTemplate(resources::kIddPasswordPrompt);
            EXPECT_EQ(inner->windowTitle().toStdU16String(), shown.caption);
            auto* edit = qobject_cast<QLineEdit*>(
                ControlWidget(inner, shown, resources::password_dialog::kPassword));
            ASSERT_NE(edit, nullptr);
            // The entry has the keyboard as soon as the prompt opens, with no click needed.
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            // A password manager's 40 characters, in more than one script.
            kit::test::TypeText(edit, QString(37, 'x') + QStringLiteral("Пар"));
            // 37 Latin and 3 Cyrillic characters: the field neither cuts the entry nor drops a
            // script.
            EXPECT_EQ(edit->text().size(), 40);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(ControlWidget(modal, kit::test::kTestTemplate, kit::kIdOk),
                          Qt::LeftButton);
    });
    EXPECT_EQ(outer.DoModal(), kit::kIdOk);
    EXPECT_EQ(prompt.m_bOK, 1);
    // The confirmed text is compared in full, so a character lost between widget and dialog object
    // would show.
    EXPECT_EQ(prompt.m_strConfirmed.view(), std::u16string(37, u'x') + u"Пар");
}

TEST_F(SmallDialogsOnScreen, ExportTypeByItsRadioButtons) {
    CSelectExport dialog;
    WhenModal([](QWidget* modal) {
        const kit::DialogTemplate& shown = *text::FindDialogTemplate(resources::kIddSelectExport);
        auto* certificate = qobject_cast<QRadioButton*>(
            ControlWidget(modal, shown, resources::export_dialog::kCertificate));
        auto* digitalId = qobject_cast<QRadioButton*>(
            ControlWidget(modal, shown, resources::export_dialog::kDigitalId));
        ASSERT_NE(certificate, nullptr);
        ASSERT_NE(digitalId, nullptr);
        // The certificate is checked before the user does anything, and the click below has to
        // take that mark away.
        EXPECT_TRUE(certificate->isChecked());
        QTest::mouseClick(digitalId, Qt::LeftButton);
        EXPECT_FALSE(certificate->isChecked());
        EXPECT_TRUE(digitalId->isChecked());
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), kit::kIdOk);
    // 0 stands for the digital ID, the button checked when Return was pressed.
    EXPECT_EQ(dialog.m_nType, 0);
}

// The keyboard picks the export type as the arrow keys show it; one button is always checked.
TEST_F(SmallDialogsOnScreen, ExportTypeFromTheKeyboard) {
    CSelectExport dialog;
    WhenModal([](QWidget* modal) {
        const kit::DialogTemplate& shown = *text::FindDialogTemplate(resources::kIddSelectExport);
        auto* certificate = qobject_cast<QRadioButton*>(
            ControlWidget(modal, shown, resources::export_dialog::kCertificate));
        auto* digitalId = qobject_cast<QRadioButton*>(
            ControlWidget(modal, shown, resources::export_dialog::kDigitalId));
        QWidget* ok = ControlWidget(modal, shown, kit::kIdOk);
        ASSERT_NE(certificate, nullptr);
        ASSERT_NE(digitalId, nullptr);
        // Clicking the checked button leaves it checked.
        QTest::mouseClick(certificate, Qt::LeftButton);
        EXPECT_TRUE(certificate->isChecked());
        EXPECT_FALSE(digitalId->isChecked());
        // Sets the focus explicitly, since the arrow keys act on the button that has it.
        certificate->setFocus(Qt::TabFocusReason);
        QTest::keyClick(certificate, Qt::Key_Down);
        // An arrow key moves focus and check mark together, so the focused button is also the
        // chosen one.
        EXPECT_EQ(QApplication::focusWidget(), digitalId);
        EXPECT_TRUE(digitalId->isChecked());
        EXPECT_FALSE(certificate->isChecked());
        QTest::keyClick(digitalId, Qt::Key_Up);
        EXPECT_TRUE(certificate->isChecked());
        QTest::keyClick(certificate, Qt::Key_Up);  // round to the last
        EXPECT_TRUE(digitalId->isChecked());
        // Tab leaves the group, and Shift+Tab comes back at the checked button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // One Tab from the last button reaches OK: the group counts as a single stop.
        EXPECT_EQ(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Backtab);
        // Going back lands on the second button because it is the checked one, not on the first of
        // the group.
        EXPECT_EQ(QApplication::focusWidget(), digitalId);
        // Return on a radio button acts as the dialog's OK and leaves the choice alone.
        QTest::keyClick(digitalId, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), kit::kIdOk);
    // Enter saves what the screen shows checked: the whole digital ID.
    EXPECT_EQ(dialog.m_nType, 0);
}

}  // namespace
}  // namespace zyld::ids
