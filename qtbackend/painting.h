/** \file painting.h
 *  \brief Drawing the windowless controls (shapes, lines, labels) of one container, and the
 *  conversions from the model's twips, colours and fonts to Qt's.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <array>
#include <functional>
#include <QRegion>
#include <vector>

#include "screen/controls.h"

class QPainter;

namespace ondes::qt {

inline constexpr float twipsPerPixel = 15;

/// Twips to logical pixels, rounded to the nearest whole pixel.
int px(float twips);
/// A box in twips as whole pixels; both edges are rounded, so neighbours share edges.
QRect pxRect(const Rect& r);
QColor toQColor(Colour c);
/// The classic faces map to Liberation Sans; a point is 20 twips.
QFont toQFont(const Font& f);
/// What a caption shows: the symbol set's "l" is lambda.
QString shownCaption(const std::string& caption, const Font& f);

/// Paints, in design order, the windowless controls that one container holds. Markers stand
/// at whole-pixel positions: boxes are plain fills, round ones cached sprites, so a frame of
/// 243 markers costs a few hundred fills and blits.
class ContainerPainter {
public:
    explicit ContainerPainter(std::vector<const Control*> windowless) : controls_(std::move(windowless)) {}
    /// Everything, in design order.
    void paint(QPainter& p) const;
    /// Only `parts`, rectangle by rectangle (a plain rectangular clip is the raster engine's
    /// fast path): in each, first what lies under the controls, by `under`, then the controls
    /// that reach it.
    void paint(QPainter& p, const QRegion& parts, const std::function<void(const QRect&)>& under);
    /// What changed since the last call, in the container's pixels, as a few rectangles: the
    /// old and new places of every control that moved or changed its look, merged into
    /// vertical strips. The first call returns everything that is drawn.
    QRegion takeChanges(const QSize& container);

private:
    struct Seen {
        std::array<float, 11> properties{};  // as last looked at: most ticks leave most controls alone
        QRect box;               // where it was drawn, null when not drawn
        std::size_t look = 0;    // everything else that decides its pixels
    };
    static void paintControl(QPainter& p, const Control& c, qreal dpr, bool vector);

    std::vector<const Control*> controls_;
    std::vector<Seen> seen_;
    std::vector<QRect> reaches_;  // kept between paints, so that a paint allocates nothing
};

}  // namespace ondes::qt
