// Qt's own texts follow the module's language on the application object the module makes: the
// standard buttons of message boxes and the file dialog, in German, Japanese and Russian, and
// English again afterwards. ZYLD_SCREENSHOTS=FOLDER keeps a picture of each window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "ui/kit/file_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/qt/application.h"
#include "ui/kit/qt/qt_backend.h"

namespace zyld::kit::test {
namespace {

struct Language {
    const char* name;  // LANGUAGE
    QString yes, no, cancel;
};

void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }

QStringList ButtonTexts(QWidget* window) {
    QStringList texts;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (qobject_cast<const QPushButton*>(button) != nullptr) texts << button->text();
    }
    return texts;
}

void KeepPicture(QWidget* window, const std::string& name) {
    if (const char* folder = ::getenv("ZYLD_SCREENSHOTS")) {
        window->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }
}

// Runs the action on the modal window the next call opens.
void WhenModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            WhenModal(action);
            return;
        }
        action(modal);
    });
}

class QtTexts : public testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        ::setenv("LANGUAGE", GetParam().name, 1);
        m_previous = SetBackend(&qt::QtBackend::Instance());
        ASSERT_TRUE(qt::EnsureApplication());
    }
    void TearDown() override { SetBackend(m_previous); }

private:
    Backend* m_previous = nullptr;
};

TEST_P(QtTexts, StandardButtonsAndTheFileDialogAreInTheModulesLanguage) {
    QStringList boxButtons;
    WhenModal([&](QWidget* box) {
        boxButtons = ButtonTexts(box);
        KeepPicture(box, std::string("message-") + GetParam().name);
        static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageBox(u"Replace it?", MessageButtons::YesNo, MessageIcon::Question), kIdNo);
    EXPECT_TRUE(boxButtons.contains(GetParam().yes)) << boxButtons.join(", ").toStdString();
    EXPECT_TRUE(boxButtons.contains(GetParam().no)) << boxButtons.join(", ").toStdString();

    QStringList fileButtons;
    WhenModal([&](QWidget* dialog) {
        fileButtons = ButtonTexts(dialog);
        KeepPicture(dialog, std::string("file-dialog-") + GetParam().name);
        static_cast<QDialog*>(dialog)->reject();
    });
    FileDialog open(true, u"", u"", kFileMustExist, u"All|*.*||");
    EXPECT_EQ(open.DoModal(), kIdCancel);
    EXPECT_TRUE(fileButtons.contains(GetParam().cancel)) << fileButtons.join(", ").toStdString();
}

// In this order, one process: each call follows the language of its time.
INSTANTIATE_TEST_SUITE_P(
    Languages, QtTexts,
    testing::Values(Language{"de", "&Ja", "&Nein", "Abbrechen"},
                    Language{"ja", QString::fromUtf8("はい(&Y)"), QString::fromUtf8("いいえ(&N)"),
                             QString::fromUtf8("キャンセル")},
                    Language{"ru", QString::fromUtf8("&Да"), QString::fromUtf8("&Нет"),
                             QString::fromUtf8("Отмена")},
                    Language{"en", "&Yes", "&No", "Cancel"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zyld::kit::test

// The application object lives as long as the process, and with it the font caches of
// fontconfig, which it never frees; only that library's own allocations are excused.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    // No application object here: the module's own is the one that loads the translations.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
