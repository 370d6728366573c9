/*
 * Converts the model's colours, fonts and captions to Qt's.
 */
#include "colours_fonts.h"

#include <algorithm>
#include <cmath>

#include "pixels.h"

namespace ondes::qt {

// Red is the lowest byte: 0x0000FF gives pure red.
QColor toQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QFont toQFont(const Font& f) {
    QFont q(QStringLiteral("Liberation Sans"));
    // Points become twips, 20 each, then pixels; Qt refuses sizes below 1.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 20 / twipsPerPixel))));
    q.setBold(f.bold);
    return q;
}

QString shownCaption(const std::string& caption, const Font& f) {
    QString s = QString::fromStdString(caption);
    // toQFont ignores the symbol flag, so lambda needs its own character.
    if (f.symbol) s.replace(QLatin1Char('l'), QChar(0x03BB));
    return s;
}

}  // namespace ondes::qt
