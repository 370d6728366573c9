/** \file marker_pictures.h
 *  \brief Round markers (ovals, circles, rounded boxes) as small pictures at the device's
 *  resolution, made once for each look and kept: a chain's markers look alike.
 */
#pragma once

#include <QPainter>

#include "canvas.h"
#include "toolkit/controls.h"

namespace ondes::qt {

/// Everything that decides how a round marker looks, apart from where it stands.
struct MarkerKey {
    int shape, w, h, backStyle, borderStyle, borderWidth;
    Colour back, border;
    qreal dpr;
    bool operator==(const MarkerKey&) const = default;
};

/// The marker drawn at the origin of its box, through a painter (as into a document).
void drawRound(QPainter& p, const MarkerKey& k);

struct MarkerPicture {
    Overlay overlay;
    int margin;  ///< pixels of border that stand outside the box
};

/// The cached picture of a marker; it stays valid for the rest of the program.
const MarkerPicture& markerPicture(const MarkerKey& k);

}  // namespace ondes::qt
