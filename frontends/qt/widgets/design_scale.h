/** \file design_scale.h
 *  \brief The backend's own scale: how many of Qt's logical pixels each of the designs' pixels
 *  takes in a window, and where a widget's design pixels fall inside it.
 */
#pragma once

#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <cmath>

namespace ondes::qt {

/// Where the design pixels of one widget fall inside it, at a window's scale. Every edge of
/// every widget is its design edge counted from the window's client origin, times the scale,
/// rounded: neighbours share edges, and what a widget draws stands on the grid of the window
/// as a whole, as Qt's own scale factor would put it. At scale 1 it is the identity.
struct DesignPlacement {
    qreal scale = 1;
    QPointF shift;  // where the widget's design origin falls in it, less than a pixel away
    QSize size;     // in design pixels

    bool identity() const { return scale == 1 && shift.isNull(); }
    /// Its design rectangle, what it draws in.
    QRect designRect() const { return QRect(QPoint(0, 0), size); }
    /// For a painter on the widget: from then on it draws in design pixels.
    void applyTo(QPainter& p) const {
        if (identity()) return;
        p.translate(shift);
        p.scale(scale, scale);
    }
    /// For a painter on a widget of that size: from then on it draws in design pixels, the
    /// design's box stretched onto the widget's, so that nothing of its edges is cut off. For
    /// what only has to fill its own box (a button), not to lie on the window's grid.
    void stretchTo(QPainter& p, QSize widget) const {
        if (size.isEmpty()) return;
        p.scale(qreal(widget.width()) / size.width(), qreal(widget.height()) / size.height());
    }
    /// Draws the design with `draw(rect)` onto a widget of that size: in the widget's own
    /// pixels at the identity, else stretched onto its whole box (`stretchTo`).
    template <class Draw>
    void paintStretched(QPainter& p, QRect widget, Draw draw) const {
        if (identity()) return draw(widget);
        p.save();
        stretchTo(p, widget.size());
        draw(designRect());
        p.restore();
    }
    /// Design pixels to the widget's whole pixels that hold them, and back.
    QRect toWidget(const QRect& design) const {
        if (identity()) return design;
        return QRectF(QPointF(design.topLeft()) * scale + shift, QSizeF(design.size()) * scale).toAlignedRect();
    }
    QRect toDesign(const QRect& widget) const {
        if (identity()) return widget;
        return QRectF((QPointF(widget.topLeft()) - shift) / scale, QSizeF(widget.size()) / scale).toAlignedRect();
    }
    QPointF toDesign(QPointF widget) const { return (widget - shift) / scale; }
};

/// A window's scale: `scale` logical pixels to a design pixel.
struct WindowScale {
    qreal scale = 1;

    int edge(int design) const { return scale == 1 ? design : int(std::lround(design * scale)); }
    /// Where a widget whose design rectangle, in its parent, is `design` stands in its parent,
    /// the parent's design origin being `origin` in the window.
    QRect place(const QRect& design, QPoint origin) const {
        const QPoint a = origin + design.topLeft(), b = a + QPoint(design.width(), design.height());
        const QPoint o(edge(origin.x()), edge(origin.y()));
        return QRect(QPoint(edge(a.x()), edge(a.y())) - o, QPoint(edge(b.x()), edge(b.y())) - o - QPoint(1, 1));
    }
    /// How a widget placed so draws its design pixels.
    DesignPlacement placement(const QRect& design, QPoint origin) const {
        const QPoint a = origin + design.topLeft();
        return {scale, QPointF(a) * scale - QPointF(edge(a.x()), edge(a.y())), design.size()};
    }
};

}  // namespace ondes::qt
