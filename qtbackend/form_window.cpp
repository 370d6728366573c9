#include "form_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QAbstractButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "picture.h"
#include "screen/experiment_screen.h"
#include "screen/toolkit.h"

namespace ondes::qt {

namespace {

QString rgb(Colour c) { return toQColor(c).name(); }

std::vector<const Control*> windowlessIn(const Form& form, const Frame* container) {
    std::vector<const Control*> out;
    for (auto& c : form.controls()) {
        if (c->windowless() && c->container() == container) out.push_back(c.get());
    }
    return out;
}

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

// A command button of the classic kind: its face in its BackColor, a raised bevel that sinks
// while pressed, and a caption that wraps onto a second line when it is wider than the button.
class ButtonWidget final : public QAbstractButton {
public:
    ButtonWidget(const QString& text, Colour face, QWidget* parent) : QAbstractButton(parent), face_(toQColor(face)) {
        setText(text);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override { return {75, 23}; }

protected:
    // Enter presses the focused button too, as Space does.
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, face_);
        const bool down = isDown();
        const QColor light = down ? Qt::black : Qt::white, dark = down ? Qt::white : Qt::black;
        const QColor lightInner = down ? face_.darker(150) : face_.lighter(110), darkInner = down ? face_ : face_.darker(150);
        auto bevel = [&](QRect b, const QColor& tl, const QColor& br) {
            p.setPen(tl);
            p.drawLine(b.topLeft(), b.topRight());
            p.drawLine(b.topLeft(), b.bottomLeft());
            p.setPen(br);
            p.drawLine(b.bottomLeft(), b.bottomRight());
            p.drawLine(b.topRight(), b.bottomRight());
        };
        bevel(r, light, dark);
        bevel(r.adjusted(1, 1, -1, -1), lightInner, darkInner);
        QRect textBox = r.adjusted(4, 3, -4, -3);
        if (down) textBox.translate(1, 1);
        p.setFont(font());
        p.setPen(isEnabled() ? Qt::black : Qt::gray);
        p.drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap, text());
        if (hasFocus()) {
            QPen dots(Qt::black, 1, Qt::DotLine);
            p.setPen(dots);
            p.drawRect(r.adjusted(4, 4, -5, -5));
        }
    }

private:
    QColor face_;
};

// An option button answers to a press anywhere in its box, not only on its text.
class OptionWidget final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// What window managers add around a client area, as last seen on any window: a window shown
// for the first time is sized with it, so that its outer size is the form's from the start.
QSize knownDecoration(0, 0);

// A display whose window manager would maximize a window. Without one (a bare X server), a
// window asking to be maximized is sized to the display by hand. Asked of the X server once.
bool askWindowManager() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;  // other platforms maximize by themselves
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* d = x11 ? x11->display() : nullptr;
    if (!d) return true;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                          &after, &data);
    if (data) XFree(data);
    return status == Success && type == XA_WINDOW && items == 1;
}

bool windowManagerRuns() {
    static const bool runs = askWindowManager();
    return runs;
}

Rect twipsOf(const QRect& r) {
    return {r.x() * twipsPerPixel, r.y() * twipsPerPixel, r.width() * twipsPerPixel, r.height() * twipsPerPixel};
}

}  // namespace

FrameWidget::FrameWidget(const Frame& frame, std::vector<const Control*> windowless, QWidget* parent)
    : QWidget(parent), frame_(frame), painter_(windowless) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    holdsMarkers_ = std::any_of(windowless.begin(), windowless.end(), [](const Control* c) { return c->kind() == Kind::Shape; });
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
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copier l'image"));
    QAction* save = menu.addAction(QStringLiteral("Enregistrer l'image…"));
    const QPointer<FrameWidget> self(this);
    QAction* chosen = menu.exec(e->globalPos());  // the timer goes on ticking meanwhile
    if (!self || detached_) return;  // the screen was closed under the menu
    if (chosen == copy) {
        QGuiApplication::clipboard()->setImage(framePicture(*this));
    } else if (chosen == save) {
        saveAs();
    }
}

void FrameWidget::saveAs() {
    double clock = 0;
    if (auto* w = dynamic_cast<FormWindow*>(window()); w && w->form()) {
        if (auto* screen = dynamic_cast<const ExperimentScreen*>(w->form())) clock = screen->clock();
    }
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
                                  .filePath(pictureName(window()->windowTitle(), clock) + QStringLiteral(".png"));
    const QPointer<FrameWidget> self(this);
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer l'image"), suggested,
                                                      QStringLiteral("Image PNG (*.png);;Document PDF (*.pdf)"));
    if (!self || detached_ || path.isEmpty()) return;
    const QString error = saveFramePicture(*this, path);
    if (!error.isEmpty()) QMessageBox::warning(this, QStringLiteral("Enregistrer l'image"), error);
}

void FrameWidget::updateChanges() {
    // Straight to the window once it has been shown; until then Qt asks for the first picture.
    if (direct_ && surface_ && isVisible()) {
        const std::vector<QRect>& changed = takeChangedTiles();
        if (changed.empty() || present(changed)) return;
        paintThroughQt();
        return;
    }
    const QRegion changed = painter_.takeChanges(size());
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
    paintParts(surface_->image(), parts);
    for (const QRect& r : parts) surface_->put(r);
    surface_->flush();
    ++pictures_;
    return true;
}

const std::vector<QRect>& FrameWidget::takeChangedTiles() { return painter_.takeChangedTiles(size()); }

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

FormWindow::FormWindow(Form& form, Toolkit& toolkit)
    : QWidget(nullptr), form_(&form), toolkit_(toolkit), painter_(windowlessIn(form, nullptr)), decoration_(knownDecoration) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QString::fromStdString(form.caption()));
    build();
    sync();
}

void FormWindow::build() {
    // Design order is stacking order: a later sibling stands over an earlier one.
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
                auto* rb = new OptionWidget(QString::fromStdString(o.design().caption), parent);
                rb->setFont(toQFont(o.design().font));
                rb->setStyleSheet(QStringLiteral("QRadioButton { color: %1; background-color: %2; }")
                                      .arg(rgb(o.design().foreColor), rgb(o.design().backColor)));
                QObject::connect(rb, &QRadioButton::clicked, this, [this, &o] { toolkit_.click(o); });
                tabIndex = o.design().tabIndex;
                w = rb;
                break;
            }
            case Kind::HScrollBar: {
                auto& s = static_cast<HScrollBar&>(*c);
                auto* sb = new QScrollBar(Qt::Horizontal, parent);
                sb->setRange(s.min(), s.max());
                sb->setSingleStep(s.smallChange());
                sb->setPageStep(s.largeChange());
                sb->setValue(s.value());
                // A speed setting, not a view's scroll position: Right and PageUp increase it.
                sb->setInvertedControls(false);
                // Reached by Tab like the buttons, so that the arrow keys set the speed.
                sb->setFocusPolicy(Qt::StrongFocus);
                // No handler listens to the scroll bar: the model only keeps the value.
                QObject::connect(sb, &QScrollBar::valueChanged, this, [&s](int v) { s.setValue(v); });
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
    framePaintedRevisions_.assign(frames_.size(), ~std::uint64_t{0});
}

QWidget* FormWindow::widgetFor(const Control& c) const {
    auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second;
}

void FormWindow::applyGeometry() {
    const QRect outer = pxRect({form_->left(), form_->top(), form_->width(), form_->height()});
    const QSize deco = isVisible() ? decoration_ : knownDecoration;
    const QSize client(std::max(1, outer.width() - deco.width()), std::max(1, outer.height() - deco.height()));
    if (pos() != outer.topLeft()) move(outer.topLeft());
    if (size() != client) resize(client);
}

void FormWindow::placementChanged() {
    if (!form_ || !isVisible()) return;
    const QSize deco = frameGeometry().size() - geometry().size();
    // Under a window manager a window is framed a moment after it shows: until then it has
    // no frame to tell.
    if (deco != decoration_ && !(deco.isNull() && windowManagerRuns())) {
        // A window manager has just framed the window: its outer size is made the form's.
        decoration_ = deco;
        knownDecoration = deco;
        if (!isMaximized()) {
            applyGeometry();
            return;
        }
    }
    if (!isMaximized()) form_->placedByUser(twipsOf(frameGeometry()));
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
            const QRect g = pxRect(box->rect());
            if (w->geometry() != g) w->setGeometry(g);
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
            if (QScreen* s = screen()) setGeometry(s->availableGeometry());
        }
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
    hide();
}

void FormWindow::paintEvent(QPaintEvent*) {
    if (!form_) return;
    QPainter p(this);
    p.fillRect(rect(), toQColor(form_->backColor()));
    painter_.paint(p);
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    placementChanged();
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placementChanged();
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The toolkit decides: closing through the window frame unloads the form.
    e->ignore();
    if (form_) toolkit_.close(*form_);
}

}  // namespace ondes::qt
