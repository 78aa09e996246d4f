#include "ui/kit/qt/application.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>
#include <QList>
#include <QString>
#include <QTranslator>
#include <clocale>
#include <cstdint>
#include <string>

#include "platform/ui_language.h"

namespace zyld::kit::qt {
namespace {

QByteArray Environment(const char* name) { return qgetenv(name); }

// The platform plugins Qt would try, in its order.
QList<QByteArray> PlatformCandidates() {
    const QByteArray requested = Environment("QT_QPA_PLATFORM");
    if (!requested.isEmpty()) return requested.split(';');
    QList<QByteArray> candidates{"xcb"};
    if (Environment("XDG_SESSION_TYPE") == "wayland") candidates.prepend("wayland");
    return candidates;
}

QStringList PluginFolders() {
    QStringList folders;
    const QByteArray own = Environment("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty()) folders << QString::fromLocal8Bit(own);
    for (const QByteArray& path : Environment("QT_PLUGIN_PATH").split(':')) {
        if (!path.isEmpty()) folders << QString::fromLocal8Bit(path) + "/platforms";
    }
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    return folders;
}

bool HasPlugin(const QString& file) {
    for (const QString& folder : PluginFolders()) {
        if (QFileInfo::exists(QDir(folder).filePath(file))) return true;
    }
    return false;
}

// Whether an X server answers at the display, asked through the X client library that the
// xcb plugin itself uses.
bool XServerAnswers(const QByteArray& display) {
    QLibrary xcb("xcb", 1);
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) return false;
    void* connection = connect(display.constData(), nullptr);
    const bool answers = connection != nullptr && hasError(connection) == 0;
    if (connection != nullptr) disconnect(connection);
    return answers;
}

bool Usable(const QByteArray& candidate) {
    const QByteArray name = candidate.split(':').value(0).trimmed();
    if (name == "xcb") {
        const QByteArray display = Environment("DISPLAY");
        return !display.isEmpty() && HasPlugin("libqxcb.so") && XServerAnswers(display);
    }
    if (name.startsWith("wayland")) return !Environment("WAYLAND_DISPLAY").isEmpty();
    if (name == "offscreen" || name == "minimal") return HasPlugin("libq" + name + ".so");
    return !name.isEmpty();
}

bool SomePlatformUsable() {
    for (const QByteArray& candidate : PlatformCandidates()) {
        if (Usable(candidate)) return true;
    }
    return false;
}

// The name of Qt's translation files for a language of the module; empty for English, Qt's own.
QString QtLanguageName(std::uint16_t language) {
    switch (language) {
        case platform::kLangGerman:
            return "de";
        case platform::kLangJapanese:
            return "ja";
        case platform::kLangRussian:
            return "ru";
        default:
            return {};
    }
}

// Qt's own texts, such as the standard buttons and the whole file dialog, in the module's
// language, from the translations installed with Qt. The module's own texts come from its
// string tables. Each call follows the language of its time.
void UseQtTranslations() {
    static QTranslator* translator = nullptr;
    static std::uint16_t current = platform::kLangEnglishUs;
    const std::uint16_t language = platform::UserInterfaceLanguage();
    const QString name = QtLanguageName(language);
    if (language == current || (name.isEmpty() && QtLanguageName(current).isEmpty())) return;
    if (translator == nullptr) translator = new QTranslator(QCoreApplication::instance());
    QCoreApplication::removeTranslator(translator);
    current = language;
    if (name.isEmpty()) return;
    if (translator->load("qtbase_" + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

}  // namespace

bool EnsureApplication() {
    static bool madeHere = false;
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        const bool widgets = qobject_cast<QApplication*>(existing) != nullptr;
        // A host's own application object keeps the translations the host chose.
        if (widgets && madeHere) UseQtTranslations();
        return widgets;
    }
    if (!SomePlatformUsable()) return false;
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string locale = current != nullptr ? current : "C";
    // The arguments must outlive the application object.
    static int argc = 1;
    static char name[] = "zyldsign";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // kept for the life of the process
    std::setlocale(LC_ALL, locale.c_str());
    madeHere = true;
    UseQtTranslations();
    return true;
}

}  // namespace zyld::kit::qt
