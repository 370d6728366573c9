#include "form_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>
#include <utility>

#include "classic_widgets.h"
#include "frame_menu.h"
#include "frontends/qt/paint/colours_fonts.h"
#include "frontends/qt/platform/monitor.h"
#include "frontends/qt/paint/pixels.h"
#include "frontends/qt/platform/window_manager.h"
#include "render/stacking.h"
#include "toolkit/toolkit.h"

namespace ondes::qt {

namespace {

// What window managers add around a client area, as last seen on any window: a window shown
// for the first time is sized with it, so that its outer size is the form's from the start.
QSize knownDecoration(0, 0);

// Logical pixels at a window's scale to twips.
Rect twipsOf(const QRect& r, qreal scale) {
    const float t = static_cast<float>(twipsPerPixel / scale);
    return {r.x() * t, r.y() * t, r.width() * t, r.height() * t};
}

// A form's outer place at a window scale, each edge from its twips: its children's grid is its
// client area's, and a form as large as the display (rarely a whole number of design pixels
// at a fractional scale) is then exactly as large.
QRect outerAt(const Form& f, qreal scale) {
    return toQRect(PixelScale{static_cast<float>(twipsPerPixel / scale)}.box({f.left(), f.top(), f.width(), f.height()}));
}

// Where a control's container has its origin in the window, in design pixels.
QPoint designOrigin(const Control& c) {
    QPoint o;
    for (const Frame* f = c.container(); f; f = f->container()) o += pxRect(f->rect()).topLeft();
    return o;
}

// The forms' places are counted from the top left corner of the monitor they go on.
QPoint formsOrigin() {
    QScreen* s = formsScreen();
    return s ? s->geometry().topLeft() : QPoint();
}

}  // namespace

FormWindow::FormWindow(Form& form, Toolkit& toolkit, Enlarging* enlarging)
    : QWidget(nullptr), form_(&form), toolkit_(toolkit), enlarging_(enlarging), painter_(windowlessIn(form, nullptr)),
      scale_{enlarging ? enlarging->scale() : 1.0},
      decoration_(knownDecoration) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (QScreen* s = formsScreen()) setScreen(s);  // so that a scale maps its place from that monitor's
    setWindowTitle(QString::fromStdString(form.caption()));
    build();
    sync();
}

void FormWindow::build() {
    // As the core stacks them (render/stacking.h): the windowless controls are painted by
    // their container, under its child widgets, which stand in design order, a later sibling
    // over an earlier one.
    struct Tab {
        int index;
        std::size_t order;
        QWidget* widget;
    };
    std::vector<Tab> tabs;
    for (auto& owned : form_->controls()) {
        Control* c = owned.get();
        QWidget* parent = c->container() ? widgetFor(*c->container()) : this;
        QWidget* w = nullptr;
        int tabIndex = -1;
        switch (c->kind()) {
            case Kind::Frame: {
                auto* fw = new FrameWidget(static_cast<Frame&>(*c), windowlessIn(*form_, static_cast<Frame*>(c)), parent);
                frames_.push_back(fw);
                w = fw;
                break;
            }
            case Kind::CommandButton: {
                auto& b = static_cast<CommandButton&>(*c);
                auto* pb = new ButtonWidget(QString::fromStdString(b.design().caption), b.design().backColor, parent);
                pb->setFont(toQFont(b.design().font));
                // One press is one Click, however fast the presses come: the window system's
                // double-click reaches the button as a second press.
                QObject::connect(pb, &QAbstractButton::clicked, this, [this, &b] { toolkit_.click(b); });
                tabIndex = b.design().tabIndex;
                w = pb;
                break;
            }
            case Kind::OptionButton: {
                auto& o = static_cast<OptionButton&>(*c);
                auto* rb = new OptionWidget(QString::fromStdString(o.design().caption), toQColor(o.design().foreColor),
                                            toQColor(o.design().backColor), parent);
                rb->setFont(toQFont(o.design().font));
                QObject::connect(rb, &QRadioButton::clicked, this, [this, &o] { toolkit_.click(o); });
                tabIndex = o.design().tabIndex;
                w = rb;
                break;
            }
            case Kind::HScrollBar: {
                auto& s = static_cast<HScrollBar&>(*c);
                auto* sb = new ScrollBarWidget(Qt::Horizontal, parent);
                sb->setRange(s.min(), s.max());
                sb->setSingleStep(s.smallChange());
                sb->setPageStep(s.largeChange());
                sb->setValue(s.value());
                // A speed setting, not a view's scroll position: Right and PageUp increase it.
                sb->setInvertedControls(false);
                // Reached by Tab like the buttons, so that the arrow keys set the speed; a click
                // leaves the focus where it was, so that a presenter's Page Down goes on stepping.
                sb->setFocusPolicy(Qt::TabFocus);
                // An event like a click, so that what follows from the value shows at once.
                QObject::connect(sb, &QScrollBar::valueChanged, this, [this, &s](int v) { toolkit_.scroll(s, v); });
                tabIndex = s.design().tabIndex;
                w = sb;
                break;
            }
            default: break;
        }
        if (!w) continue;
        widgets_.emplace(c, w);
        if (w->focusPolicy() != Qt::NoFocus) tabs.push_back({tabIndex, tabs.size(), w});
    }
    std::stable_sort(tabs.begin(), tabs.end(), [](const Tab& a, const Tab& b) {
        if ((a.index < 0) != (b.index < 0)) return a.index >= 0;
        return a.index < b.index;
    });
    for (std::size_t i = 1; i < tabs.size(); ++i) QWidget::setTabOrder(tabs[i - 1].widget, tabs[i].widget);
    // Where the speed bar comes first in tab order, the focus starts on the first button
    // instead: the bar would take the presenter's Page keys for its own.
    for (const Tab& t : tabs) {
        if (!qobject_cast<QScrollBar*>(tabs.front().widget)) break;
        if (dynamic_cast<QAbstractButton*>(t.widget) && !dynamic_cast<QRadioButton*>(t.widget)) {
            t.widget->setFocus();
            break;
        }
    }
    framePaintedRevisions_.assign(frames_.size(), ~std::uint64_t{0});
}

QWidget* FormWindow::widgetFor(const Control& c) const {
    auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second;
}

void FormWindow::applyGeometry() {
    const QRect outer = outerAt(*form_, scale_.scale).translated(formsOrigin());
    const QSize deco = isVisible() ? decoration_ : knownDecoration;
    const QSize client(std::max(1, outer.width() - deco.width()), std::max(1, outer.height() - deco.height()));
    if (pos() != outer.topLeft()) move(outer.topLeft());
    if (size() != client) resize(client);
}

void FormWindow::placementChanged() {
    // Maximized, a window has neither the place nor the frame of a normal one (no borders):
    // neither is learnt from it, whatever Qt says of its state yet.
    if (!form_ || !isVisible() || maximizing_ || isMaximized()) return;
    const QSize deco = frameGeometry().size() - geometry().size();
    // Under a window manager a window is framed a moment after it shows: until then it has
    // no frame to tell.
    if (deco.isNull() && windowManagerRuns()) return;
    if (!framed_) {
        framed_ = true;
        if (deco != decoration_) {
            // Framed for the first time, otherwise than expected: its outer size is made the
            // form's, and windows shown later are sized with this frame from the start.
            decoration_ = deco;
            knownDecoration = deco;
            applyGeometry();
            return;
        }
    }
    form_->placedByUser(twipsOf(frameGeometry().translated(-formsOrigin()), scale_.scale));
}

void FormWindow::sync() {
    if (!form_) return;
    if (form_->geometryRevision() != placedRevision_) {
        placedRevision_ = form_->geometryRevision();
        applyGeometry();
    }
    if (form_->widgetRevision() != syncedRevision_) {
        syncedRevision_ = form_->widgetRevision();
        for (auto [c, w] : widgets_) {
            const auto* box = static_cast<const BoxControl*>(c);
            const QRect design = pxRect(box->rect());
            const QPoint origin = designOrigin(*c);
            const QRect g = scale_.place(design, origin);
            if (w->geometry() != g) w->setGeometry(g);
            const DesignPlacement placement = scale_.placement(design, origin);
            if (auto* f = dynamic_cast<FrameWidget*>(w)) {
                f->setPlacement(placement);
            } else if (auto* b = dynamic_cast<ButtonWidget*>(w)) {
                b->setPlacement(placement);
            } else if (auto* o = dynamic_cast<OptionWidget*>(w)) {
                o->setPlacement(placement);
            } else if (auto* sb = dynamic_cast<ScrollBarWidget*>(w)) {
                sb->setScale(scale_.scale);
            }
            if (w->isVisibleTo(this) != c->visible()) w->setVisible(c->visible());
            if (c->kind() == Kind::OptionButton) {
                auto* rb = static_cast<QRadioButton*>(w);
                const bool v = static_cast<const OptionButton*>(c)->value();
                if (rb->isChecked() != v) {
                    // An exclusive button refuses to be unchecked directly.
                    rb->setAutoExclusive(false);
                    rb->setChecked(v);
                    rb->setAutoExclusive(true);
                }
            } else if (c->kind() == Kind::HScrollBar) {
                auto* sb = static_cast<QScrollBar*>(w);
                const QSignalBlocker quiet(sb);
                sb->setValue(static_cast<const HScrollBar*>(c)->value());
            }
        }
    }
    if (form_->paintRevision() != paintedRevision_) {
        paintedRevision_ = form_->paintRevision();
        update();
    }
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (frames_[i]->frame().paintRevision() != framePaintedRevisions_[i]) {
            framePaintedRevisions_[i] = frames_[i]->frame().paintRevision();
            frames_[i]->updateChanges();
        }
    }
}

void FormWindow::showInFront() {
    if (!form_) return;
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    if (form_->windowState() == WindowState::Maximized && !shownOnce_) {
        // Opened maximized by its design, once; restored, it has its design size. Shown again
        // later, it is only brought to the front, as the user left it.
        if (!windowManagerRuns()) {
            if (QScreen* s = formsScreen()) setGeometry(s->availableGeometry());
        }
        maximizing_ = true;
        showMaximized();
    } else {
        show();
    }
    shownOnce_ = true;
    placementChanged();  // a platform that frames windows as they show tells no move
    raise();
    activateWindow();
}

void FormWindow::detach() {
    form_ = nullptr;
    for (FrameWidget* f : frames_) f->detach();
    for (auto [c, w] : widgets_) w->disconnect(this);
    widgets_.clear();
    frames_.clear();
    // Its menus and dialogs go with it: each is a window of its own, whose parent leads here.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible()) continue;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (p == this) {
                w->close();
                break;
            }
        }
    }
    hide();
}

void FormWindow::setScale(qreal scale) {
    if (scale == scale_.scale) return;
    const QScreen* monitor = screen();
    if (form_ && isVisible() && !maximizing_ && !isMaximized() && monitor) {
        // What the model says of its place, in twips at the new scale, so that it is placed
        // where it stands now.
        const QRect area = monitor->geometry();
        const QRect outer = frameGeometry();
        QRect placed = outer;
        if (!outer.contains(area)) {
            placed.setSize(outerAt(*form_, scale).size().boundedTo(area.size()));
            placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
            placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
        }
        form_->placedByUser(twipsOf(placed.translated(-formsOrigin()), scale));
    }
    scale_.scale = scale;
    // Everything placed and drawn again.
    placedRevision_ = syncedRevision_ = ~std::uint64_t{0};
    sync();
    update();
}

void FormWindow::paintEvent(QPaintEvent* e) {
    if (!form_) return;
    QPainter p(this);
    p.fillRect(rect(), toQColor(form_->backColor()));
    if (scale_.scale != 1) p.scale(scale_.scale, scale_.scale);
    // What this paint reaches, in design pixels, for what the labels are known to show.
    shownParts_.clear();
    for (const QRect& r : e->region()) {
        const QRectF d(r.x() / scale_.scale, r.y() / scale_.scale, r.width() / scale_.scale, r.height() / scale_.scale);
        shownParts_.push_back(d.toAlignedRect());
    }
    painter_.paint(p, scale_.scale, shownParts_);
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    placementChanged();
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placementChanged();
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
    if (enlarging_ && enlarging_->key(*this, *e)) {
        e->accept();
        return;
    }
    static constexpr std::pair<int, Key> keys[] = {
        {Qt::Key_M, Key::M},           {Qt::Key_F1, Key::F1},         {Qt::Key_Escape, Key::Escape},
        {Qt::Key_PageDown, Key::PageDown}, {Qt::Key_PageUp, Key::PageUp}, {Qt::Key_B, Key::B},
        {Qt::Key_Period, Key::Period},
    };
    std::optional<Key> key;
    // With Ctrl or Alt a key is someone else's.
    if (!(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        for (const auto& [qtKey, ours] : keys) {
            if (e->key() == qtKey) key = ours;
        }
        if (key == Key::PageDown && (e->modifiers() & Qt::ShiftModifier)) key = Key::ShiftPageDown;
    }
    if (key && form_ && toolkit_.key(*form_, *key, e->isAutoRepeat())) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !maximizing_) return;
    if (isMaximized()) {
        seenMaximized_ = true;
    } else if (seenMaximized_) {
        // Restored by the user: the window manager puts it back where it was mapped, at its
        // design place and size; from then on its place is the form's, as for any window.
        // Until the window manager has updated its frame, Qt's idea of it lags behind: the
        // window is not placed again from that.
        maximizing_ = false;
        framed_ = true;
    }
}

void FormWindow::contextMenuEvent(QContextMenuEvent* e) {
    // A frame of markers took its own; a button, an option or the speed bar leaves it unused,
    // and it comes here all the same: only what stands on no control is the background.
    QWidget* under = childAt(e->pos());
    const bool background = !under || dynamic_cast<FrameWidget*>(under) != nullptr;
    if (!background || !form_ || !showBackgroundMenu(*this, e->globalPos())) e->ignore();
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The toolkit decides: closing through the window frame unloads the form.
    e->ignore();
    if (form_) toolkit_.close(*form_);
}

}  // namespace ondes::qt
