#include "ui/kit/qt/application.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QLibraryInfo>
#include <QList>
#include <QString>
#include <QThread>
#include <QTranslator>
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <string>

#include "platform/main_thread.h"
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

// The connection that found the X server answering, held until Qt has made its own: closed
// just before, it made Qt's connection fail in about one start in four.
class ProbeConnection {
public:
    ~ProbeConnection() { Close(); }

    // Whether an X server answers at the display, asked through the X client library that the
    // xcb plugin itself uses.
    bool Open(const QByteArray& display) {
        Close();
        QLibrary xcb("xcb", 1);
        using Connect = void* (*)(const char*, int*);
        using HasError = int (*)(void*);
        const auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
        const auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
        m_disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
        if (connect == nullptr || hasError == nullptr || m_disconnect == nullptr) return false;
        m_connection = connect(display.constData(), nullptr);
        return m_connection != nullptr && hasError(m_connection) == 0;
    }

    void Close() {
        if (m_connection != nullptr) m_disconnect(m_connection);
        m_connection = nullptr;
    }

private:
    using Disconnect = void (*)(void*);
    void* m_connection = nullptr;
    Disconnect m_disconnect = nullptr;
};

ProbeConnection& Probe() {
    static ProbeConnection probe;
    return probe;
}

bool XServerAnswers(const QByteArray& display) { return Probe().Open(display); }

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

// A platform that starts wherever its plugin is installed: the last one Qt tries, so that a
// display that answered the check above and then refused Qt's own connection makes Qt fall back
// to it instead of aborting the process.
constexpr const char* kFallbackPlatform = "offscreen";

QByteArray NameOf(const QByteArray& candidate) { return candidate.split(':').value(0).trimmed(); }

// The candidates with the fallback appended, unless the user asked for it anyway.
QByteArray PlatformListWithFallback(bool& fallbackAppended) {
    QList<QByteArray> candidates = PlatformCandidates();
    fallbackAppended = std::none_of(candidates.begin(), candidates.end(), [](const QByteArray& c) {
        return NameOf(c) == kFallbackPlatform;
    });
    if (fallbackAppended) candidates << kFallbackPlatform;
    return candidates.join(';');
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
        // Widgets live on the application's thread only.
        if (existing->thread() != QThread::currentThread()) return false;
        const bool widgets = qobject_cast<QApplication*>(existing) != nullptr;
        // A host's own application object keeps the translations the host chose.
        if (widgets && madeHere) UseQtTranslations();
        return widgets;
    }
    // Asked before anything of Qt is touched: Qt takes the first thread that uses it for the
    // main one, and an application object made on another thread leaves every later window
    // dead, also those shown from the main thread.
    if (!platform::OnMainThread()) return false;
    const bool usable = SomePlatformUsable();
    struct CloseProbe {
        ~CloseProbe() { Probe().Close(); }
    } closeProbe;
    if (!usable || !HasPlugin(QStringLiteral("libq%1.so").arg(kFallbackPlatform))) return false;
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string locale = current != nullptr ? current : "C";
    bool fallbackAppended = false;
    // The arguments must outlive the application object; the platform list given on its
    // command line takes the place of the environment's without changing the host's.
    static QByteArray platforms;
    platforms = PlatformListWithFallback(fallbackAppended);
    static int argc = 3;
    static char name[] = "zyldsign";
    static char option[] = "-platform";
    static char* argv[] = {name, option, nullptr, nullptr};
    // The application takes the options it read out of the arguments: put them back each time.
    argv[1] = option;
    argv[2] = platforms.data();
    argc = 3;
    auto* application = new QApplication(argc, argv);  // kept for the life of the process
    std::setlocale(LC_ALL, locale.c_str());
    if (fallbackAppended && QGuiApplication::platformName() == QLatin1String(kFallbackPlatform)) {
        // No window would reach the user. An application object without a display holds
        // nothing of one, so it can go, and a later call tries again.
        delete application;
        return false;
    }
    madeHere = true;
    UseQtTranslations();
    return true;
}

}  // namespace zyld::kit::qt
