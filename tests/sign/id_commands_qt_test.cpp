// The digital ID commands on real windows (Qt, offscreen): a new ID is created, listed,
// its certificate exported, and the ID deleted again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstring>

#include "resources/resource_ids.h"
#include "tests/kit/qt_support.h"
#include "tests/support/sandbox.h"
#include "ui/kit/qt/application.h"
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
namespace fs = test::fs;
namespace ctl = resources::signature_dialog;

// Maps a control's id to its widget through the dialog's template. The template id must be a known
// one, because the result is dereferenced at once.
QWidget* Control(QWidget* dialog, int templateId, int id) {
    return ControlWidget(dialog, *text::FindDialogTemplate(templateId), id);
}

void Click(QWidget* dialog, int templateId, int id) {
    QTest::mouseClick(Control(dialog, templateId, id), Qt::LeftButton);
}

void Type(QWidget* dialog, int templateId, int id, const QString& text) {
    QWidget* edit = Control(dialog, templateId, id);
    edit->setFocus();
    TypeText(edit, text);
}

QStringList Names(QWidget* dialog) {
    auto* list =
        qobject_cast<QTreeWidget*>(Control(dialog, resources::kIddSignature, ctl::kIdList));
    QStringList names;
    // The cast gives null when the control is no tree widget; the caller then sees an empty list.
    if (list == nullptr) return names;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        names << list->topLevelItem(row)->text(0);
    }
    return names;
}

// The New dialog: name and password typed, OK, the password confirmed in its prompt.
void CreateId(QWidget* newId) {
    namespace edit = resources::new_id_dialog;
    Type(newId, resources::kIddNewId, edit::kName, QStringLiteral("Jane Doe"));
    Type(newId, resources::kIddNewId, edit::kPassword, QStringLiteral("secret1"));
    // Set up before the click on OK, because that click opens the prompt and does not return until
    // the prompt is closed.
    WhenModal([](QWidget* prompt) {
        QWidget* password =
            Control(prompt, resources::kIddPasswordPrompt, resources::password_dialog::kPassword);
        TypeText(password, QStringLiteral("secret1"));
        QTest::keyClick(password, Qt::Key_Return);
    });
    Click(newId, resources::kIddNewId, resources::kIdOk);
}

// The export choice left at the certificate, and the save dialog given the destination.
void ExportCertificateTo(QWidget* choice, const QString& destination) {
    // The handler takes its own copy of the destination, since it runs later, while the save
    // dialog is open.
    WhenModal([destination](QWidget* modal) {
        auto* save = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->windowTitle(), QStringLiteral("Export a Copy of Your Certificate"));
        save->selectFile(destination);
        // Shows that the dialog took the path as given, before it is accepted.
        EXPECT_EQ(save->selectedFiles(), QStringList{destination});
        // QFileDialog makes accept() protected while QDialog has it public. The cast makes the
        // call possible, and as the function is virtual, the file dialog's own version still runs.
        static_cast<QDialog*>(save)->accept();  // the dialog's own Save button
    });
    Click(choice, resources::kIddSelectExport, resources::kIdOk);
}

void AnswerYes(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    // Only the beginning is compared, as the rest of the question holds a path that depends on the
    // sandbox.
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Would you like to remove")));
    box->button(QMessageBox::Yes)->click();
}

// Runs the three commands in one session of the signature dialog. Each step arms a handler for the
// window it is about to open and then clicks, so the handlers nest as the windows do.
TEST(IdCommandsOnRealWindows, NewExportAndDel) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    const fs::path store = sandbox.StoreFolder();
    // The name the save dialog proposes, in a folder of the user's choice.
    const fs::path exported = sandbox.root() / "JaneDoe.cer";
    SignatureSettings record;
    std::memset(&record, 0, sizeof record);

    // Qt needs its application object before the first widget is created.
    ASSERT_TRUE(kit::qt::EnsureApplication());
    ModalWatchdog watchdog;
    QStringList afterNew;
    QStringList afterDel;
    // Runs once the dialog opened by the ZYLDSIGN call below is up. That call returns only after
    // the Escape at the end of this handler, so the lists are copied out while the dialog still
    // exists.
    WhenModal([&](QWidget* dialog) {
        WhenModal(CreateId);
        Click(dialog, resources::kIddSignature, ctl::kNew);
        // The click on New has returned by now, so the ID has been created and its password
        // confirmed.
        afterNew = Names(dialog);

        const QString destination = QString::fromStdString(exported.string());
        WhenModal([destination](QWidget* choice) { ExportCertificateTo(choice, destination); });
        Click(dialog, resources::kIddSignature, ctl::kExport);

        WhenModal(AnswerYes);
        Click(dialog, resources::kIddSignature, ctl::kDelete);
        afterDel = Names(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(ZYLDSIGN(2, 2100, 2970, u"Acme Writer", &record, nullptr, 0), -1);

    EXPECT_EQ(afterNew, QStringList{QStringLiteral("Jane Doe")});
    EXPECT_EQ(afterDel, QStringList{});
    ASSERT_TRUE(fs::exists(exported));
    EXPECT_GT(fs::file_size(exported), 10u);
    // The certificate left with the ID; the export is all that remains of it.
    EXPECT_FALSE(fs::exists(store / "JaneDoe.pfx"));
    EXPECT_FALSE(fs::exists(store / "Certs" / "JaneDoe.cer"));
    // With -noout the tool prints no certificate; its success means that the exported file can be
    // read as a DER certificate.
    EXPECT_TRUE(test::RunRealTool({"x509", "-inform", "DER", "-in", exported.string(), "-noout"}));
}

}  // namespace
}  // namespace zyld::sign
