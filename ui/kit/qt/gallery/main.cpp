// Renders every dialog template in every language to PNG files, so that anyone can look at
// the dialogs without running the module: zyldsign_gallery [output folder, default "gallery"].

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "resources/dialog_templates.h"
#include "resources/language.h"
#include "resources/resource_ids.h"
#include "ui/kit/dialog.h"
#include "ui/kit/module_context.h"
#include "ui/kit/qt/application.h"
#include "ui/kit/qt/conversions.h"
#include "ui/kit/qt/dialog_widget.h"
#include "ui/kit/qt/qt_backend.h"
#include "ui/text/resource_lookup.h"

namespace {

using zyld::resources::Language;

constexpr int kTitleHeight = 24;
constexpr int kDialogIds[] = {
    zyld::resources::kIddSignature,      zyld::resources::kIddNewId,
    zyld::resources::kIddPasswordPrompt, zyld::resources::kIddSelectExport,
    zyld::resources::kIddValidName,
};

// The language part of the picture's file name; the last return is for a value outside the listed
// cases.
const char* Tag(Language language) {
    switch (language) {
        case Language::English:
            return "en";
        case Language::German:
            return "de";
        case Language::Japanese:
            return "ja";
        case Language::Russian:
            return "ru";
    }
    return "xx";
}

// The client area under a plain title bar with the caption: offscreen windows have no frame.
QImage WithTitleBar(const QImage& client, const QString& caption, const QFont& font) {
    // One pixel of the fill colour stays visible at the left, right and bottom: a 300 by 200
    // client picture gives 302 by 225 and is drawn at (1, 24).
    QImage framed(client.width() + 2, client.height() + kTitleHeight + 1, QImage::Format_RGB32);
    framed.fill(QColor(0x3c, 0x5a, 0x8c));
    QPainter painter(&framed);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, framed.width() - 16, kTitleHeight), Qt::AlignVCenter, caption);
    painter.drawImage(1, kTitleHeight, client);
    return framed;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is created, so it has to be set before
    // EnsureApplication. A value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "zyldsign_gallery: cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }
    if (!zyld::kit::qt::EnsureApplication()) {
        std::fprintf(stderr, "zyldsign_gallery: no platform to draw windows on\n");
        return 1;
    }
    // Installed before any dialog is built, so that icons looked up from then on come from the
    // resources.
    zyld::kit::SetIconSource(zyld::text::LoadIconResource);
    int failures = 0;
    for (const Language language : zyld::resources::kLanguages) {
        for (const int id : kDialogIds) {
            const zyld::kit::DialogTemplate* dialogTemplate =
                zyld::resources::FindDialogTemplate(language, id);
            // Language and id together keep the names apart: id 130 in German would give
            // de-130.png.
            const QString file =
                QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(Tag(language)).arg(id));
            // Stays empty both when the language has no such template and when the backend cannot
            // render; the two share the failure branch below.
            std::optional<QImage> picture;
            if (dialogTemplate != nullptr) {
                zyld::kit::Dialog dialog(*dialogTemplate);
                picture = zyld::kit::qt::QtBackend::Instance().Render(dialog.Window());
            }
            // The empty picture is tested first: without a template there is none, so neither the
            // picture nor dialogTemplate is dereferenced then.
            if (!picture ||
                !WithTitleBar(*picture, zyld::kit::qt::ToQString(dialogTemplate->caption),
                              zyld::kit::qt::DialogFontOf(dialogTemplate->font))
                     .save(file)) {
                std::fprintf(stderr, "zyldsign_gallery: %s not written\n", qPrintable(file));
                // One failed picture does not stop the others; it only turns the exit code into 1.
                ++failures;
                continue;
            }
            std::printf("%s\n", qPrintable(file));
        }
    }
    return failures == 0 ? 0 : 1;
}
