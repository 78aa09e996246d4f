/*
 * Copies kit bitmaps into Qt images and strips mnemonic marks from texts.
 */
#include "ui/kit/qt/conversions.h"

namespace zyld::kit::qt {

QImage ToQImage(const Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Format_RGB32 expects the top byte to be 0xFF.
        for (int x = 0; x < bitmap.Width(); ++x) line[x] = 0xFF000000u | bitmap.Pixel(x, y);
    }
    return image;
}

QString WithoutMnemonic(WStringView text) {
    QString plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the mark and keeps what follows: "&Save && Exit" becomes "Save & Exit"; a final
        // lone ampersand stays.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        plain.append(QChar(text[i]));
    }
    return plain;
}

}  // namespace zyld::kit::qt
