#include "tests/kit/qt_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>
#include <string>

#include "ui/kit/qt/application.h"
#include "ui/kit/qt/qt_backend.h"

namespace zyld::kit::test {

void WhenModal(std::function<void(QWidget* modal)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            ADD_FAILURE() << "no modal window is open";
            return;
        }
        // Keys go to the active window, as they would to the one the user looks at.
        modal->activateWindow();
        if (!QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; })) {
            ADD_FAILURE() << "the modal window is not active";
        }
        action(modal);
    });
}

QWidget* ControlWidget(QWidget* dialog, const DialogTemplate& dialogTemplate, int id) {
    for (std::size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
        if (dialogTemplate.controls[i].id == id) {
            return dialog->findChild<QWidget*>(QStringLiteral("control-%1").arg(i));
        }
    }
    return nullptr;
}

void TypeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, units);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        i += units - 1;
    }
}

ModalWatchdog::ModalWatchdog() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [] {
        ADD_FAILURE() << "a modal window was left open";
        while (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            modal->done(QDialog::Rejected);
        }
    });
    m_timer.start(30000);
}

void QtWindows::SetUp() {
    ASSERT_TRUE(qt::EnsureApplication());
    m_previous = SetBackend(&qt::QtBackend::Instance());
    m_watchdog.emplace();
}

void QtWindows::TearDown() {
    m_watchdog.reset();
    SetBackend(m_previous);
}

}  // namespace zyld::kit::test

// Fontconfig, which Qt uses to find fonts, keeps caches it never frees and that the leak checker
// of the sanitizer build cannot see as reachable. Only its own allocations are excused.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Real windows without a display, so that the tests (and their discovery at build time) run
// anywhere; Qt wants a private runtime folder.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string runtime = (std::filesystem::temp_directory_path() / "zyldqt-XXXXXX").string();
    if (::mkdtemp(runtime.data()) != nullptr) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(runtime);
    return result;
}
