#include "frame_widget.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>
#include <cstdint>
#include <xcb/xcb.h>

#include "frontends/qt/paint/colours_fonts.h"
#include "frontends/qt/paint/pixels.h"
#include "form_window.h"
#include "frame_menu.h"
#include "frontends/qt/export/picture.h"
#include "picture_actions.h"
#include "experiments/protocol/experiment_screen.h"
#include "toolkit/toolkit.h"

namespace ondes::qt {

namespace {

// The outline of a rectangle, one pixel wide, as four plain fills.
void outline(Canvas& p, const QRect& r, const QColor& c) {
    p.fill(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fill(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.fill(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fill(QRect(r.right(), r.top(), 1, r.height()), c);
}

// The frame's etched border, classic style: a dark line with a light one beside it.
void paintEtchedBorder(Canvas& p, QRect r) {
    outline(p, r.adjusted(0, 0, -1, -1), QColor(128, 128, 128));
    outline(p, r.adjusted(1, 1, 0, 0), Qt::white);
}

}  // namespace

FrameWidget::FrameWidget(const Frame& frame, std::vector<const Control*> windowless, QWidget* parent)
    : QWidget(parent), frame_(frame), tracker_(windowless), painter_(windowless) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    holdsMarkers_ = std::any_of(windowless.begin(), windowless.end(), [](const Control* c) { return c->kind() == Kind::Shape; });
    if (holdsMarkers_) {
        // Ctrl+C and Ctrl+S anywhere in the screen's window, as its context menu offers.
        auto* copy = new QShortcut(QKeySequence::Copy, this, [this] { useFrameShortcut(*this, "Ctrl+C"); });
        auto* save = new QShortcut(QKeySequence::Save, this, [this] { useFrameShortcut(*this, "Ctrl+S"); });
        copy->setContext(Qt::WindowShortcut);
        save->setContext(Qt::WindowShortcut);
    }
    // ONDES_QT_PAINTING=1 keeps every frame on Qt's painting, to compare the two.
    if (holdsMarkers_ && QGuiApplication::platformName() == QLatin1String("xcb") &&
        qEnvironmentVariableIntValue("ONDES_QT_PAINTING") == 0) {
        direct_ = true;
        // Its siblings get windows of their own too (Qt's default), so that those the design
        // stacks over it, like a speed bar on its last row, stay in front.
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
}

void FrameWidget::waitUntilShown() {
    if (surface_) surface_->waitUntilShown();
}

void FrameWidget::detach() {
    detached_ = true;
    surface_.reset();  // its memory goes now, not when the window is deleted
}

QPaintEngine* FrameWidget::paintEngine() const { return direct_ ? nullptr : QWidget::paintEngine(); }

Toolkit* FrameWidget::toolkit() const {
    auto* w = dynamic_cast<FormWindow*>(window());
    return w && w->form() && !detached_ ? &w->toolkit() : nullptr;
}

ExperimentScreen* FrameWidget::screen() const {
    auto* w = dynamic_cast<FormWindow*>(window());
    return w && !detached_ ? dynamic_cast<ExperimentScreen*>(w->form()) : nullptr;
}

void FrameWidget::contextMenuEvent(QContextMenuEvent* e) {
    if (!holdsMarkers_ || detached_) {
        QWidget::contextMenuEvent(e);
        return;
    }
    showFrameMenu(*this, e->globalPos());
}

void FrameWidget::pointer(QMouseEvent* e, PointerAction action) {
    Toolkit* tk = toolkit();
    if (!tk) return;
    const QPointF at = placement_.toDesign(e->position());
    tk->pointer(frame_, action, static_cast<float>(at.x() * twipsPerPixel), static_cast<float>(at.y() * twipsPerPixel));
    e->accept();
}

void FrameWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    pointer(e, PointerAction::Press);
}

void FrameWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
    pointer(e, PointerAction::Move);
}

void FrameWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    pointer(e, PointerAction::Release);
}

void FrameWidget::updateChanges() {
    // Straight to the window once it has been shown; until then Qt asks for the first picture.
    if (direct_ && surface_ && isVisible()) {
        const std::vector<QRect>& changed = takeChangedTiles();
        if (changed.empty() || present(changed)) return;
        paintThroughQt();
        return;
    }
    QRegion changed;
    const QSize design = designSize();
    for (const PixelBox& r : tracker_.takeStrips(design.width(), design.height())) changed += placement_.toWidget(toQRect(r));
    if (!changed.isEmpty()) update(changed);
}

void FrameWidget::setPlacement(const DesignPlacement& placement) {
    if (placement.scale == placement_.scale && placement.shift == placement_.shift && placement.size == placement_.size) return;
    placement_ = placement;
    update();
}

std::span<const QRect> FrameWidget::designParts(const QRegion& widget) {
    if (placement_.identity()) return {widget.begin(), widget.end()};
    designParts_.clear();
    for (const QRect& r : widget) designParts_.push_back(placement_.toDesign(r));
    return designParts_;
}

void FrameWidget::paintEvent(QPaintEvent* e) {
    // A picture of the frame (render) paints through a painter Qt redirects, either way.
    if (direct_ && !redirected(nullptr) && !sharedPainter()) {
        if (detached_) return;
        if (!present(designParts(e->region()))) paintThroughQt();
        return;
    }
    QPainter p(this);
    const QRegion& region = e->region();
    if (drawingPicture_) {
        Canvas canvas(p);
        painter_.paint(canvas, {region.begin(), region.end()}, [this](Canvas& c, const QRect& part) { paintUnder(c, part); },
                       false);
        return;
    }
    placement_.applyTo(p);
    Canvas canvas(p, placement_.scale);
    painter_.paint(canvas, designParts(region), [this](Canvas& c, const QRect& part) { paintUnder(c, part); });
    ++pictures_;
}

QSize FrameWidget::deviceSize() const {
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1) return size();
    // Both edges rounded, as Qt's painting of the whole window places them.
    const QWidget* parent = nativeParentWidget();
    const QPoint at = parent ? mapTo(parent, QPoint(0, 0)) : QPoint();
    return QSize(qRound((at.x() + width()) * ratio) - qRound(at.x() * ratio),
                 qRound((at.y() + height()) * ratio) - qRound(at.y() * ratio));
}

bool FrameWidget::present(std::span<const QRect> parts) {
    const qreal ratio = devicePixelRatioF(), design = designRatio();
    const QSize device = deviceSize();
    if (const Fit fit{winId(), geometry(), ratio}; ratio != 1 && fit != fitted_) {
        // Qt sizes a native child window by rounding its size, not its edges: at a fractional
        // scale it can fall a pixel short of where Qt's painting puts the frame's far edge,
        // and that column would show nothing at all.
        fitWindow(device);
        fitted_ = fit;
    }
    // At a scale of the window's own, its edges fall between design pixels: the whole of it
    // is what reaches them.
    const QRect whole = placement_.identity() ? rect() : placement_.designRect().adjusted(-1, -1, 1, 1);
    if (!surface_ || surface_->window() != winId() || surface_->image().devicePixelRatio() != design) {
        surface_ = SharedSurface::create(*this, design, device);
        if (!surface_) return false;
        parts = {&whole, 1};
    } else if (surface_->image().size() != device) {
        if (!surface_->resize(device)) {
            surface_.reset();
            return false;
        }
        parts = {&whole, 1};
    }
    const QPointF offset = gridOffset();
    paintParts(surface_->imageToPaint(), parts, offset);
    surface_->put(parts, offset);
    ++pictures_;
    return true;
}

const std::vector<QRect>& FrameWidget::takeChangedTiles() {
    changedTiles_.clear();
    const QSize design = designSize();
    for (const PixelBox& r : tracker_.takeTiles(design.width(), design.height())) changedTiles_.push_back(toQRect(r));
    return changedTiles_;
}

QPointF FrameWidget::gridOffset() const {
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1) return placement_.shift;
    // Qt places a native child window at its place in its native parent scaled and rounded to
    // device pixels, where its painting of the window as a whole scales the place unrounded.
    QPoint native;
    for (const QWidget* w = this; !w->isWindow();) {
        const QWidget* parent = w->nativeParentWidget();
        if (!parent) break;
        const QPoint at = w->mapTo(parent, QPoint(0, 0));
        native += QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio));
        w = parent;
    }
    return (QPointF(mapTo(window(), QPoint(0, 0))) + placement_.shift) * ratio - QPointF(native);
}

void FrameWidget::paintParts(QImage& picture, std::span<const QRect> parts, QPointF gridOffset) {
    Canvas canvas(picture, gridOffset);
    painter_.paint(canvas, parts, [this](Canvas& c, const QRect& part) { paintUnder(c, part); });
}

void FrameWidget::fitWindow(QSize device) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !internalWinId()) return;
    const std::uint32_t size[] = {static_cast<std::uint32_t>(device.width()), static_cast<std::uint32_t>(device.height())};
    xcb_configure_window(c, static_cast<xcb_window_t>(internalWinId()), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
}

void FrameWidget::paintThroughQt() {
    direct_ = false;
    surface_.reset();
    setAttribute(Qt::WA_PaintOnScreen, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    update();
}

void FrameWidget::paintUnder(Canvas& c, const QRect& part) {
    c.fill(part, toQColor(frame_.backColor()));
    const FrameDesign& d = frame_.design();
    const QRect box(QPoint(0, 0), designSize());
    if (d.caption.empty()) {
        if (box.adjusted(2, 2, -2, -2).contains(part)) return;  // within the border: nothing of it to draw
        paintEtchedBorder(c, box);
    } else {
        const QFont f = toQFont(d.font);
        const QFontMetrics fm(f);
        paintEtchedBorder(c, box.adjusted(0, fm.height() / 2, 0, 0));
        const QString text = shownCaption(d.caption, d.font);
        const QRect textBox(8, 0, fm.horizontalAdvance(text) + 4, fm.height());
        c.fill(textBox, toQColor(d.backColor));
        QPainter& p = c.painter();
        p.setFont(f);
        p.setPen(toQColor(d.foreColor));
        p.drawText(textBox, Qt::AlignCenter, text);
    }
}

}  // namespace ondes::qt
