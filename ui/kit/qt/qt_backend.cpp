/*
 * Runs kit dialogs, message boxes and file choosers as Qt windows, turning requests into Qt
 * settings and Qt's answers back into kit values. RunModal and Render both go through ShownDialog,
 * which creates the dialog's state, attaches a widget to it, and later detaches and finishes it;
 * one then runs a modal loop, the other takes a picture. The calls that open a window return a
 * fallback value when EnsureApplication fails, while the wait cursor calls only act on an
 * application that already exists.
 */
#include "ui/kit/qt/qt_backend.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <memory>

#include "ui/kit/qt/application.h"
#include "ui/kit/qt/conversions.h"
#include "ui/kit/qt/dialog_widget.h"

namespace zyld::kit::qt {
namespace {

// Dialogs open over the modal window the user is in, else over the host's active window.
QWidget* Owner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// "Personal Information Exchang (*.pfx;*.p12)" with *.pfx and *.p12 becomes the toolkit's
// "Personal Information Exchang (*.pfx *.p12)": it reads the patterns from the parentheses.
QString NameFilter(const FileFilter& filter) {
    QStringList patterns;
    for (const WString& pattern : filter.patterns) patterns << ToQString(pattern);
    QString description = ToQString(filter.description);
    // In the example above the 13 characters of "(*.pfx;*.p12)" are cut off, trimmed() removes the
    // space left behind, and the list is added again with spaces. A description that does not end
    // in exactly this list is kept whole.
    const QString listed = "(" + patterns.join(';') + ")";
    if (description.endsWith(listed)) description.chop(listed.size());
    return description.trimmed() + " (" + patterns.join(' ') + ")";
}

// Builds the window, initialises the dialog and leaves the widget to the caller; the window
// is detached and finished (rethrowing what a handler threw) when the holder goes.
class ShownDialog {
public:
    // The order matters: the state must exist in the font's base units before the widget is built
    // from it, and the widget is attached and laid out before Initialize, so that changes made
    // while initialising reach it.
    explicit ShownDialog(DialogWindow& window) : m_window(window) {
        const QFont font = DialogFontOf(window.Template().font);
        window.Create(BaseUnitsOf(font));
        m_widget = std::make_unique<DialogWidget>(window, font, Owner());
        window.Attach(m_widget.get());
        m_widget->FitTexts();
        window.Initialize();
    }
    ShownDialog(const ShownDialog&) = delete;
    ShownDialog& operator=(const ShownDialog&) = delete;
    ~ShownDialog() {
        // This body runs before m_widget is destroyed, so the window is not left pointing at a
        // dead widget.
        m_window.Attach(nullptr);
        // Only when Finish was not reached: what a handler threw is lost on that path.
        try {
            if (m_window.IsRunning()) m_window.Finish();
        } catch (...) {
        }
    }

    DialogWidget& Widget() { return *m_widget; }
    // Ends the run; rethrows what a handler threw.
    int Finish() {
        m_window.Attach(nullptr);
        // Read before Finish, which ends the run and may throw.
        const int result = m_window.Result();
        m_window.Finish();
        return result;
    }

private:
    DialogWindow& m_window;
    std::unique_ptr<DialogWidget> m_widget;
};

}  // namespace

QtBackend& QtBackend::Instance() {
    static QtBackend backend;
    return backend;
}

int QtBackend::RunModal(DialogWindow& window) {
    if (!EnsureApplication()) return -1;
    ShownDialog shown(window);
    // A dialog that ended while initialising is not shown at all. The return value of exec() is
    // ignored: the result is the window's.
    if (!window.Ended()) shown.Widget().exec();
    return shown.Finish();
}

std::optional<QImage> QtBackend::Render(DialogWindow& window) {
    if (!EnsureApplication()) return std::nullopt;
    ShownDialog shown(window);
    shown.Widget().show();
    // Delivers the events show() queued, so that they are handled before the picture is taken.
    QApplication::processEvents();
    const QImage picture = shown.Widget().grab().toImage();
    window.EndDialog(kIdCancel);
    shown.Finish();
    return picture;
}

int QtBackend::ShowMessage(const MessageRequest& request) {
    if (!EnsureApplication()) return 0;
    const bool yesNo = request.buttons == MessageButtons::YesNo;
    QMessageBox box(IconOf(request.icon), ToQString(request.caption), ToQString(request.text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, Owner());
    // Keeps Qt from showing a text that looks like markup as rich text.
    box.setTextFormat(Qt::PlainText);
    const bool second = yesNo && request.defaultButton == MessageDefault::Second;
    box.setDefaultButton(!yesNo ? QMessageBox::Ok : second ? QMessageBox::No : QMessageBox::Yes);
    // Escape answers No even when Yes is the default button.
    if (yesNo) box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        default:
            return kIdOk;
    }
}

std::optional<WString> QtBackend::ChooseFile(const FileDialogRequest& request) {
    if (!EnsureApplication()) return std::nullopt;
    QFileDialog dialog(Owner(), ToQString(request.title));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open request with kFileMustExist insists on an existing file; other requests also
    // accept a new name.
    dialog.setFileMode(request.open && (request.flags & kFileMustExist) != 0
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    // The sense is reversed: Qt asks before overwriting unless told not to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & kOverwritePrompt) == 0);
    QStringList filters;
    for (const FileFilter& filter : request.filters) filters << NameFilter(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    QString extension = ToQString(request.defaultExtension);
    if (extension.startsWith('.')) extension.remove(0, 1);
    dialog.setDefaultSuffix(extension);
    const QFileInfo initial(ToQString(request.initialName));
    if (!request.initialFolder.empty()) dialog.setDirectory(ToQString(request.initialFolder));
    if (!request.initialName.empty()) {
        // An absolute name overrides initialFolder, as its folder is set last. Of a relative name
        // only the last part is used: "sub/a.pfx" selects "a.pfx".
        if (initial.isAbsolute()) dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return FromQString(dialog.selectedFiles().front());
}

void QtBackend::BeginWaitCursor() {
    // The cast also fails for a plain QCoreApplication, which has no cursor to set. Qt stacks
    // override cursors, so each begin needs its own end.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void QtBackend::EndWaitCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace zyld::kit::qt
