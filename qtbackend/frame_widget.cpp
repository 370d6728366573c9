#include "frame_widget.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <algorithm>

#include "colours_fonts.h"
#include "pixels.h"
#include "picture_actions.h"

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
        auto* copy = new QShortcut(QKeySequence::Copy, this, [this] {
            if (!detached_) copyPicture(snapshotForUser(*this));
        });
        auto* save = new QShortcut(QKeySequence::Save, this, [this] {
            if (!detached_) savePictureAs(this, snapshotForUser(*this));
        });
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

void FrameWidget::detach() {
    detached_ = true;
    surface_.reset();  // its memory goes now, not when the window is deleted
}

QPaintEngine* FrameWidget::paintEngine() const { return direct_ ? nullptr : QWidget::paintEngine(); }

void FrameWidget::contextMenuEvent(QContextMenuEvent* e) {
    if (!holdsMarkers_ || detached_) {
        QWidget::contextMenuEvent(e);
        return;
    }
    // The picture of the moment of the click: the animation goes on under the menu.
    const FrameSnapshot seen = snapshotForUser(*this);
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copier l'image"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* save = menu.addAction(QStringLiteral("Enregistrer l'image…"));
    save->setShortcut(QKeySequence::Save);
    const QPointer<FrameWidget> self(this);
    QAction* chosen = menu.exec(e->globalPos());
    if (!self || detached_) return;  // the screen was closed under the menu
    if (chosen == copy) {
        copyPicture(seen);
    } else if (chosen == save) {
        savePictureAs(this, seen);
    }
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
    for (const PixelBox& r : tracker_.takeStrips(width(), height())) changed += toQRect(r);
    if (!changed.isEmpty()) update(changed);
}

void FrameWidget::paintEvent(QPaintEvent* e) {
    // A picture of the frame (render) paints through a painter Qt redirects, either way.
    if (direct_ && !redirected(nullptr) && !sharedPainter()) {
        if (detached_) return;
        const QRegion& region = e->region();
        if (!present({region.begin(), region.end()})) paintThroughQt();
        return;
    }
    QPainter p(this);
    Canvas canvas(p);
    const QRegion& region = e->region();
    painter_.paint(canvas, {region.begin(), region.end()}, [this](Canvas& c, const QRect& part) { paintUnder(c, part); });
    ++pictures_;
}

bool FrameWidget::present(std::span<const QRect> parts) {
    const qreal ratio = devicePixelRatioF();
    const QSize device = size() * ratio;
    const QRect whole = rect();
    if (!surface_ || surface_->window() != winId() || surface_->image().devicePixelRatio() != ratio) {
        surface_ = SharedSurface::create(*this);
        if (!surface_) return false;
        parts = {&whole, 1};
    } else if (surface_->image().size() != device) {
        if (!surface_->resize(device)) {
            surface_.reset();
            return false;
        }
        parts = {&whole, 1};
    }
    paintParts(surface_->imageToPaint(), parts);
    for (const QRect& r : parts) surface_->put(r);
    surface_->flush();
    ++pictures_;
    return true;
}

const std::vector<QRect>& FrameWidget::takeChangedTiles() {
    changedTiles_.clear();
    for (const PixelBox& r : tracker_.takeTiles(width(), height())) changedTiles_.push_back(toQRect(r));
    return changedTiles_;
}

void FrameWidget::paintParts(QImage& picture, std::span<const QRect> parts) {
    Canvas canvas(picture);
    painter_.paint(canvas, parts, [this](Canvas& c, const QRect& part) { paintUnder(c, part); });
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
    if (d.caption.empty()) {
        if (rect().adjusted(2, 2, -2, -2).contains(part)) return;  // within the border: nothing of it to draw
        paintEtchedBorder(c, rect());
    } else {
        const QFont f = toQFont(d.font);
        const QFontMetrics fm(f);
        paintEtchedBorder(c, rect().adjusted(0, fm.height() / 2, 0, 0));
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
