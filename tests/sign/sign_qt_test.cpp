// The signature dialog on real windows (Qt, offscreen), called as a host calls it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <thread>

#include "resources/resource_ids.h"
#include "tests/kit/qt_support.h"
#include "tests/sign/record_text.h"
#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "ui/kit/geometry.h"
#include "ui/kit/qt/application.h"
#include "ui/kit/qt/dialog_widget.h"
#include "ui/sign/preview_geometry.h"
#include "ui/text/resource_lookup.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

namespace zyld::sign {
namespace {

using kit::test::ControlWidget;
using kit::test::ModalWatchdog;
using kit::test::TypeText;
using kit::test::WhenModal;
using test::Sandbox;
using test::W;
namespace fs = test::fs;
namespace ctl = resources::signature_dialog;

// Finds the widget of one control by way of the numeric dialog template. In this file 102 is the
// signature dialog and 133 the password prompt, and the id must name a template that exists,
// because the lookup's result is dereferenced at once.
QWidget* Control(QWidget* dialog, int templateId, int id) {
    return ControlWidget(dialog, *text::FindDialogTemplate(templateId), id);
}

// A control's rectangle in the dialog's client area as the template and the font lay it out.
kit::Rect TemplateRect(int id) {
    const kit::DialogTemplate& dialog = *text::FindDialogTemplate(resources::kIddSignature);
    // Dialog units become pixels through the template's own font, so the expected positions in
    // these tests are worked out for whichever font is present instead of being fixed numbers.
    // Fonts need the application object, so the tests call this after EnsureApplication.
    const kit::BaseUnits units = kit::qt::BaseUnitsOf(kit::qt::DialogFontOf(dialog.font));
    for (const kit::ControlTemplate& control : dialog.controls) {
        if (control.id == id) return kit::MapDialogRect(control.rect, units);
    }
    // An id the template lacks gives an empty rectangle, so a wrong id shows up as failed width
    // and position checks.
    return {};
}

// A mouse event where the user points, delivered to the widget under that point as the window
// system would.
void Mouse(QWidget* dialog, QEvent::Type type, QPoint at) {
    // A point between the controls has no child under it, and the event then goes to the dialog
    // itself. The position must be translated in either case, since QTest expects coordinates
    // local to the widget that receives the event.
    QWidget* target = dialog->childAt(at);
    if (target == nullptr) target = dialog;
    const QPoint local = target->mapFrom(dialog, at);
    if (type == QEvent::MouseButtonPress) {
        QTest::mousePress(target, Qt::LeftButton, {}, local);
    } else if (type == QEvent::MouseMove) {
        // A move carries no button, so the drag relies on the press sent before it. Every type
        // other than press and move is sent as a release.
        QTest::mouseMove(target, local);
    } else {
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
    }
}

// Returns the full path of the new .pfx file, which is the form in which the dialog hands the
// chosen ID back in szDigitalID.
WString AddId(const Sandbox& sandbox, const std::string& base, const WString& name,
              const WString& password) {
    return W(test::AddStoreId(sandbox.StoreFolder(), base + ".pfx", name, password).string());
}

TEST(SignOnRealWindows, TheUserPicksTheSecondIdPlacesTheImageAndSigns) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    const WString alice = AddId(sandbox, "Alice", u"Alice", u"alice secret");
    const WString bob = AddId(sandbox, "Bob", u"Bob", u"bob secret");
    SignatureSettings record;
    // With every byte zero the record holds empty texts and no flags, so what is found in it
    // afterwards came from the test or from the call.
    std::memset(&record, 0, sizeof record);
    // This bit is set beforehand to show that the dialog adds to the flags and does not replace
    // them: the check at the end expects it together with SSF_VISIBLE.
    record.dwFlags = 0x1u;

    ASSERT_TRUE(kit::qt::EnsureApplication());
    ModalWatchdog watchdog;
    // Declared outside the callback because the name read from the list is needed again after the
    // dialog has closed.
    QString secondName;
    // The callback has to be registered before ZYLDSIGN, which does not return until the dialog is
    // closed. Everything the user does therefore happens in here, and the click on OK at the end
    // lets the call go on.
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Acme Writer Digital Signature"));
        auto* list = qobject_cast<QTreeWidget*>(Control(dialog, 102, ctl::kIdList));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // The columns: titles in the user's language, widths from the list's width.
        const int unit = TemplateRect(ctl::kIdList).Width() / 10;
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Name"));
        EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Issuer"));
        EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Expires"));
        // The unit is a whole number before it is multiplied, so the rounding matters. A list 203
        // pixels wide has a unit of 20 and columns of 50, 50 and 70 pixels, while 35 percent taken
        // straight from 203 would give 71 for the last one.
        EXPECT_EQ(list->columnWidth(0), static_cast<int>(unit * 2.5));
        EXPECT_EQ(list->columnWidth(1), static_cast<int>(unit * 2.5));
        EXPECT_EQ(list->columnWidth(2), static_cast<int>(unit * 3.5));
        QTreeWidgetItem* second = list->topLevelItem(1);
        // The test does not presume which ID is listed second. It reads the name from the row and
        // derives the password to type and the expected path from it.
        secondName = second->text(0);
        // The click goes to the viewport because visualItemRect gives viewport coordinates, and
        // that is also the widget in which an item view takes its mouse input.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(second).center());

        auto* reason = qobject_cast<QComboBox*>(Control(dialog, 102, ctl::kReason));
        reason->lineEdit()->setFocus();
        // Selecting everything first makes the typed text replace whatever reason the box already
        // shows.
        reason->lineEdit()->selectAll();
        TypeText(reason->lineEdit(), QStringLiteral("Geprüft und genehmigt"));
        QWidget* location = Control(dialog, 102, ctl::kLocation);
        location->setFocus();
        TypeText(location, QStringLiteral("Zürich"));
        auto* visible = qobject_cast<QCheckBox*>(Control(dialog, 102, ctl::kVisible));
        // On its box: the rest of the control's width is no part of the button.
        QTest::mouseClick(visible, Qt::LeftButton, {}, QPoint(6, visible->height() / 2));
        EXPECT_TRUE(QTest::qWaitFor([visible] { return visible->isChecked(); }));

        const kit::Rect frame = TemplateRect(ctl::kPreview);
        const QPoint preview(frame.left, frame.top);
        // The press and the release are at different points, so the check shows that the image
        // ends where the pointer was let go, at (20, 30), and not where it went down, at (5, 5).
        Mouse(dialog, QEvent::MouseButtonPress, preview + QPoint(5, 5));
        Mouse(dialog, QEvent::MouseMove, preview + QPoint(20, 30));
        Mouse(dialog, QEvent::MouseButtonRelease, preview + QPoint(20, 30));

        // Rebuilds the password given to AddId from the row's name: "Bob" becomes "bob secret".
        const QString secret = QStringLiteral("%1 secret").arg(secondName.toLower());
        // Registered before the click on OK, because that click brings up the password prompt and
        // the prompt must find its handler waiting. The secret is captured by value, so the
        // handler doesn't depend on this callback's locals.
        WhenModal([secret](QWidget* prompt) {
            QWidget* password = Control(prompt, 133, resources::password_dialog::kPassword);
            // The prompt must have put the focus in the password field by itself; a user can then
            // type at once.
            EXPECT_EQ(QApplication::focusWidget(), password);
            TypeText(password, secret);
            QTest::keyClick(password, Qt::Key_Return);
        });
        QTest::mouseClick(Control(dialog, 102, resources::kIdOk), Qt::LeftButton);
    });

    WChar out[40];
    // Filling the buffer makes a missing terminator visible. The comparison below reads up to the
    // first zero, so without one the password would be followed by x characters.
    std::fill(std::begin(out), std::end(out), u'x');
    EXPECT_EQ(ZYLDSIGN(1, 2100, 2970, u"Acme Writer", &record, out, 40), 0);
    // Either order of the list passes, as long as the path and the password belong to the same ID.
    const WString chosen = secondName == QStringLiteral("Bob") ? bob : alice;
    const WString password = chosen == bob ? u"bob secret" : u"alice secret";
    EXPECT_EQ(std::u16string(record.szDigitalID), chosen);
    EXPECT_EQ(std::u16string(out), password);
    EXPECT_EQ(std::u16string(record.szReason), u"Geprüft und genehmigt");
    EXPECT_EQ(std::u16string(record.szLocation), u"Zürich");
    EXPECT_EQ(record.dwFlags, 0x1u | SSF_VISIBLE);
    // The image's corner follows the pointer, measured from the preview's inner edge (one pixel
    // in), and the preview has the A4 page's shape: 70 percent of the template's width.
    const kit::Rect frame = TemplateRect(ctl::kPreview);
    // The scale is preview pixels per page unit, so dividing a pixel offset by it gives page
    // units. The pointer ended at (20, 30), which is (19, 29) inside the one-pixel edge; at a
    // scale of 0.05 that would be 380 and 580. The 70 percent is taken in whole pixels: a width of
    // 201 gives 140.
    const double scale = PreviewScale({frame.Width() * 70 / 100, frame.Height()}, 2100, 2970);
    EXPECT_DOUBLE_EQ(record.dImageX, 19 / scale);
    EXPECT_DOUBLE_EQ(record.dImageY, 29 / scale);
}

QString AccessibleName(QWidget* widget) {
    // A widget without an accessible interface yields an empty name, so the test reports it as
    // nameless instead of following a null pointer.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// A screen reader finds every control by a name, and the keyboard places the signature.
TEST(SignOnRealWindows, EveryControlHasANameAndTheKeysPlaceTheImage) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    AddId(sandbox, "Alice", u"Alice", u"secret");
    SignatureSettings record;
    std::memset(&record, 0, sizeof record);
    record.dwFlags = SSF_VISIBLE;
    // A position away from the page's corner leaves room for the upward key step as well.
    record.dImageX = 100;
    record.dImageY = 100;

    ASSERT_TRUE(kit::qt::EnsureApplication());
    ModalWatchdog watchdog;
    double scale = 0;
    int startX = 0;
    int startY = 0;
    WhenModal([&](QWidget* dialog) {
        const kit::DialogTemplate& shown = *text::FindDialogTemplate(resources::kIddSignature);
        for (const kit::ControlTemplate& control : shown.controls) {
            QWidget* widget = ControlWidget(dialog, shown, control.id);
            // Entries with a negative id, without a widget or currently hidden are passed over;
            // each remaining control must have a name.
            if (control.id < 0 || widget == nullptr || !widget->isVisible()) continue;
            EXPECT_FALSE(AccessibleName(widget).isEmpty()) << "control " << control.id;
        }
        EXPECT_EQ(AccessibleName(Control(dialog, 102, ctl::kIdList)),
                  QStringLiteral("Digital IDs"));
        EXPECT_EQ(AccessibleName(Control(dialog, 102, ctl::kImageFile)),
                  QStringLiteral("Image File Name:"));
        QWidget* preview = Control(dialog, 102, ctl::kPreview);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(AccessibleName(preview),
                  QStringLiteral("Click here to position your signature on the document:"));

        // Tab reaches the preview after the size slider.
        QWidget* slider = Control(dialog, 102, ctl::kImageSize);
        slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slider, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), preview);
        const kit::Rect frame = TemplateRect(ctl::kPreview);
        scale = PreviewScale({frame.Width() * 70 / 100, frame.Height()}, 2100, 2970);
        // The keys move the image in whole pixels, so the recorded position is first rounded to
        // the nearest one. At a scale of 0.057, 100 units are 5.7 pixels and the start is 6.
        startX = static_cast<int>(scale * 100 + 0.5);
        startY = startX;
        // An arrow moves one pixel and Shift makes it ten. Right and Shift+Right add 11 to x; Up
        // and two Shift+Down add 19 to y. From a start of 6 the image ends at pixel (17, 25),
        // which is then divided by the scale.
        QTest::keyClick(preview, Qt::Key_Right);
        QTest::keyClick(preview, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(preview, Qt::Key_Up);
        QTest::keyClick(preview, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(preview, Qt::Key_Down, Qt::ShiftModifier);
        QTest::mouseClick(Control(dialog, 102, resources::kIdOk), Qt::LeftButton);
    });
    // No handler is registered for a password prompt here, so the click on OK alone has to end the
    // call with 0.
    EXPECT_EQ(ZYLDSIGN(2, 2100, 2970, u"Acme Writer", &record, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(record.dImageX, (startX + 11) / scale);
    EXPECT_DOUBLE_EQ(record.dImageY, (startY - 1 + 20) / scale);
}

// A host's worker thread is refused at once and nothing is made off the application's thread;
// the host's own thread then shows the dialog as ever.
TEST(SignOnRealWindows, ACallFromAnotherThreadIsRefusedAndMakesNothing) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    SignatureSettings record;
    std::memset(&record, 0, sizeof record);
    ASSERT_TRUE(kit::qt::EnsureApplication());
    ModalWatchdog watchdog;
    // Starts at a value other than the expected -1, so the result must have come from the call.
    int32_t fromWorker = 0;
    // EnsureApplication ran on the test's thread, which makes that one the application's thread
    // and this worker a foreign one.
    std::thread worker(
        [&] { fromWorker = ZYLDSIGN(2, 2100, 2970, u"Acme Writer", &record, nullptr, 0); });
    // Joining first means the result and the record are no longer in use by the worker when this
    // thread reads them.
    worker.join();
    EXPECT_EQ(fromWorker, -1);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    // Refusal and cancelling both return -1, so the return value can't tell them apart. This flag
    // proves that the second call really opened the dialog.
    bool shown = false;
    WhenModal([&](QWidget* dialog) {
        shown = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(ZYLDSIGN(2, 2100, 2970, u"Acme Writer", &record, nullptr, 0), -1);
    EXPECT_TRUE(shown);
}

// With an empty store Enter does not cancel: the focus starts on New. The reason list's first
// Down moves to the second reason.
TEST(SignOnRealWindows, StartsOnNewAndTheReasonsFirstDownMovesOn) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    SignatureSettings record;
    std::memset(&record, 0, sizeof record);
    ASSERT_TRUE(kit::qt::EnsureApplication());
    ModalWatchdog watchdog;
    WhenModal([&](QWidget* dialog) {
        // No ID was added to this sandbox, so the list has no row to start on.
        EXPECT_EQ(QApplication::focusWidget(), Control(dialog, 102, ctl::kNew));
        auto* reason = qobject_cast<QComboBox*>(Control(dialog, 102, ctl::kReason));
        ASSERT_NE(reason, nullptr);
        reason->setFocus(Qt::TabFocusReason);
        QTest::keyClick(reason, Qt::Key_Down);
        EXPECT_EQ(reason->currentText(), QStringLiteral("I am approving this document"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(ZYLDSIGN(1, 2100, 2970, u"Acme Writer", &record, nullptr, 0), -1);
}

// The row of the recorded ID is in view when the dialog opens, however far down the list.
TEST(SignOnRealWindows, TheRecordedIdFarDownTheListIsInView) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    // One ID is really made; the other 149 are copies of its files under new names, each .pfx with
    // its .cer in Certs.
    const fs::path first = test::AddStoreId(sandbox.StoreFolder(), "id000.pfx", u"Holder", u"pw");
    const fs::path store = first.parent_path();
    fs::path recorded;
    for (int i = 1; i < 150; ++i) {
        // Adding 100 keeps the numbers at three digits, so the names sort the same way as text and
        // as numbers: id101 to id249 after id000. The last one copied, id249, becomes the recorded
        // ID.
        const std::string base = "id" + std::to_string(100 + i);
        recorded = store / (base + ".pfx");
        fs::copy_file(first, recorded);
        fs::copy_file(store / "Certs" / "id000.cer", store / "Certs" / (base + ".cer"));
    }
    SignatureSettings record;
    std::memset(&record, 0, sizeof record);
    test::SetHostText(record.szDigitalID, W(recorded.string()));
    ASSERT_TRUE(kit::qt::EnsureApplication());
    ModalWatchdog watchdog;
    WhenModal([&](QWidget* dialog) {
        auto* list = qobject_cast<QTreeWidget*>(Control(dialog, 102, ctl::kIdList));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->selectedItems().size(), 1);
        QTreeWidgetItem* current = list->selectedItems().front();
        EXPECT_EQ(list->currentItem(), current);  // the keyboard goes on from the selection
        // The whole row must lie inside the viewport; one cut off at the edge fails.
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(current)))
            << "row " << list->indexOfTopLevelItem(current);
        QTest::mouseClick(Control(dialog, 102, resources::kIdOk), Qt::LeftButton);
    });
    EXPECT_EQ(ZYLDSIGN(2, 2100, 2970, u"Acme Writer", &record, nullptr, 0), 0);
    // Nothing but OK was clicked, so the recorded path must come back unchanged.
    EXPECT_EQ(test::HostText(record.szDigitalID), W(recorded.string()));
}

// Screen readers hear each control by its own label, and the preview as a canvas whose value
// says where the image stands.
TEST(SignOnRealWindows, EachControlHasItsOwnLabelAndThePreviewAValue) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    SignatureSettings record;
    std::memset(&record, 0, sizeof record);
    record.dwFlags = SSF_VISIBLE;
    ASSERT_TRUE(kit::qt::EnsureApplication());
    ModalWatchdog watchdog;
    const auto labelOf = [](QWidget* widget) -> QString {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        // A missing interface gets a text of its own, because an empty string is the expected
        // answer for New and would otherwise hide the failure.
        if (accessible == nullptr) return QStringLiteral("(none)");
        const auto labels = accessible->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
    };
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(labelOf(Control(dialog, 102, ctl::kReason)),
                  QStringLiteral("Reason for Signing:"));
        EXPECT_EQ(labelOf(Control(dialog, 102, ctl::kContact)),
                  QStringLiteral("Contact Information:"));
        EXPECT_EQ(labelOf(Control(dialog, 102, ctl::kImageSize)), QStringLiteral("Image Size:"));
        // A button is named by its own caption, so no label may be tied to it.
        EXPECT_EQ(labelOf(Control(dialog, 102, ctl::kNew)), QString());
        QAccessibleInterface* preview =
            QAccessible::queryAccessibleInterface(Control(dialog, 102, ctl::kPreview));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->role(), QAccessible::Canvas);
        EXPECT_EQ(preview->text(QAccessible::Name),
                  QStringLiteral("Click here to position your signature on the document:"));
        // The zeroed record puts the image at the page's corner, and the spoken value is expected
        // to give the size as 50%.
        EXPECT_EQ(preview->text(QAccessible::Value),
                  QStringLiteral("Image 0 pt from the left and 0 pt from the top of the page, "
                                 "size 50%"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(ZYLDSIGN(2, 2100, 2970, u"Acme Writer", &record, nullptr, 0), -1);
}

}  // namespace
}  // namespace zyld::sign
