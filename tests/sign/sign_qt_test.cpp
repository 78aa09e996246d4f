// The signature dialog on real windows (Qt, offscreen), called as a host calls it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstring>

#include "resources/resource_ids.h"
#include "tests/kit/qt_support.h"
#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "ui/kit/geometry.h"
#include "ui/kit/qt/application.h"
#include "ui/kit/qt/dialog_widget.h"
#include "ui/text/dialog_templates.h"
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

QWidget* Control(QWidget* dialog, int templateId, int id) {
    return ControlWidget(dialog, *text::FindDialogTemplate(templateId), id);
}

// The preview is painted by the dialog itself: its top-left corner from the template.
QPoint PreviewCorner() {
    const kit::DialogTemplate& dialog = *text::FindDialogTemplate(resources::kIddSignature);
    const kit::BaseUnits units = kit::qt::BaseUnitsOf(kit::qt::DialogFontOf(dialog.font));
    for (const kit::ControlTemplate& control : dialog.controls) {
        if (control.id == ctl::kPreview) {
            const kit::Rect rect = kit::MapDialogRect(control.rect, units);
            return {rect.left, rect.top};
        }
    }
    return {};
}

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
    std::memset(&record, 0, sizeof record);
    record.dwFlags = 0x1u;

    ASSERT_TRUE(kit::qt::EnsureApplication());
    ModalWatchdog watchdog;
    QString secondName;
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Acme Writer Digital Signature"));
        auto* list = qobject_cast<QTreeWidget*>(Control(dialog, 102, ctl::kIdList));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        QTreeWidgetItem* second = list->topLevelItem(1);
        secondName = second->text(0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(second).center());

        auto* reason = qobject_cast<QComboBox*>(Control(dialog, 102, ctl::kReason));
        reason->lineEdit()->setFocus();
        reason->lineEdit()->selectAll();
        TypeText(reason->lineEdit(), QStringLiteral("Geprüft und genehmigt"));
        QWidget* location = Control(dialog, 102, ctl::kLocation);
        location->setFocus();
        TypeText(location, QStringLiteral("Zürich"));
        auto* visible = qobject_cast<QCheckBox*>(Control(dialog, 102, ctl::kVisible));
        // On its box: the rest of the control's width is no part of the button.
        QTest::mouseClick(visible, Qt::LeftButton, {}, QPoint(6, visible->height() / 2));
        EXPECT_TRUE(QTest::qWaitFor([visible] { return visible->isChecked(); }));

        const QPoint preview = PreviewCorner();
        QTest::mousePress(dialog, Qt::LeftButton, {}, preview + QPoint(5, 5));
        QTest::mouseMove(dialog, preview + QPoint(20, 30));
        QTest::mouseRelease(dialog, Qt::LeftButton, {}, preview + QPoint(20, 30));

        const QString secret = QStringLiteral("%1 secret").arg(secondName.toLower());
        WhenModal([secret](QWidget* prompt) {
            QWidget* password = Control(prompt, 133, resources::password_dialog::kPassword);
            EXPECT_EQ(QApplication::focusWidget(), password);
            TypeText(password, secret);
            QTest::keyClick(password, Qt::Key_Return);
        });
        QTest::mouseClick(Control(dialog, 102, resources::kIdOk), Qt::LeftButton);
    });

    WChar out[40];
    std::fill(std::begin(out), std::end(out), u'x');
    EXPECT_EQ(ZYLDSIGN(1, 2100, 2970, u"Acme Writer", &record, out, 40), 0);
    const WString chosen = secondName == QStringLiteral("Bob") ? bob : alice;
    const WString password = chosen == bob ? u"bob secret" : u"alice secret";
    EXPECT_EQ(std::u16string(record.szDigitalID), chosen);
    EXPECT_EQ(std::u16string(out), password);
    EXPECT_EQ(std::u16string(record.szReason), u"Geprüft und genehmigt");
    EXPECT_EQ(std::u16string(record.szLocation), u"Zürich");
    EXPECT_EQ(record.dwFlags, 0x1u | SSF_VISIBLE);
    EXPECT_GT(record.dImageX, 0.0);
    EXPECT_GT(record.dImageY, record.dImageX);
}

}  // namespace
}  // namespace zyld::sign
