/*
 * Converts strings and rectangles between the kit's types and Qt's.
 */
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include "platform/wide_string.h"
#include "ui/kit/bitmap.h"
#include "ui/kit/geometry.h"

namespace zyld::kit::qt {

inline QString ToQString(WStringView text) {
    // The length is passed along, so the view needs no terminating zero.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline WString FromQString(const QString& text) { return text.toStdU16String(); }

inline QRect ToQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

inline Rect FromQRect(const QRect& rect) {
    // QRect's right() is left + width - 1, so the outer edges are computed instead: left 10 and
    // width 5 give 15, not 14.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QImage ToQImage(const Bitmap& bitmap);

// A control's text without its mnemonic marks: "&&" is a literal ampersand.
QString WithoutMnemonic(WStringView text);

}  // namespace zyld::kit::qt
