/*
 * Stateless conversions from the model's values to Qt's.
 */
#include "colours_fonts.h"

#include <algorithm>
#include <cmath>

#include "pixels.h"
#include "render/pixel_rules.h"

namespace ondes::qt {

// Red is the lowest byte and bits above the third byte are dropped: 0x0000FF gives QColor(255, 0,
// 0).
QColor toQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QFont toQFont(const Font& f) {
    QFont q(QStringLiteral("Liberation Sans"));
    q.setPixelSize(fontPixels(f, twipsPerPixel));
    q.setBold(f.bold);
    return q;
}

QString shownCaption(const std::string& caption, const Font& f) {
    return QString::fromStdString(captionText(caption, f));
}

}  // namespace ondes::qt
