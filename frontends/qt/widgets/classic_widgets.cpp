#include "classic_widgets.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include "frontends/qt/paint/colours_fonts.h"

namespace ondes::qt {

namespace {

/// How far to move something whose ink spans [top, bottom) so that it stays within a box of
/// this height: at most one pixel either way, none when it fits. The half pixel at each end is
/// what antialiasing may add at any scale.
int nudge(qreal top, qreal bottom, int height) {
    constexpr qreal slack = 0.5;
    if (bottom + slack > height && top - 1 >= -slack) return -1;
    if (top < slack && bottom + 1 + slack <= height) return 1;
    return 0;
}

}  // namespace

ButtonWidget::ButtonWidget(const QString& text, Colour face, QWidget* parent) : QAbstractButton(parent), face_(toQColor(face)) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
}

void ButtonWidget::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void ButtonWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintContents(p);
}

void ButtonWidget::paintContents(QPainter& p) {
    // The design drawn at the window's scale, onto the whole box.
    placement_.paintStretched(p, rect(), [&](const QRect& r) { paintDesign(p, r); });
}

void ButtonWidget::paintDesign(QPainter& p, const QRect& r) {
    p.fillRect(r, face_);
    const bool down = isDown();
    const QColor light = down ? Qt::black : Qt::white, dark = down ? Qt::white : Qt::black;
    const QColor lightInner = down ? face_.darker(150) : face_.lighter(110), darkInner = down ? face_ : face_.darker(150);
    // Each edge one pixel wide inside the box, as fills: a pen's line would straddle the
    // box's edge at twice the scale and lose half of itself there.
    auto bevel = [&](QRect b, const QColor& tl, const QColor& br) {
        p.fillRect(QRect(b.left(), b.top(), b.width(), 1), tl);
        p.fillRect(QRect(b.left(), b.top(), 1, b.height()), tl);
        p.fillRect(QRect(b.left(), b.bottom(), b.width(), 1), br);
        p.fillRect(QRect(b.right(), b.top(), 1, b.height()), br);
    };
    bevel(r, light, dark);
    bevel(r.adjusted(1, 1, -1, -1), lightInner, darkInner);
    QRect textBox = r.adjusted(4, 3, -4, -3);
    if (down) textBox.translate(1, 1);
    p.setFont(font());
    p.setPen(isEnabled() ? Qt::black : Qt::gray);
    // Not clipped to its box within the bevel: the button alone clips it, as the check of
    // every caption sees.
    p.drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip, text());
    if (hasFocus()) {
        QPen dots(Qt::black, 1, Qt::DotLine);
        p.setPen(dots);
        p.drawRect(r.adjusted(4, 4, -5, -5));
    }
}

OptionWidget::OptionWidget(const QString& text, QColor fore, QColor back, QWidget* parent)
    : QRadioButton(text, parent), fore_(fore), back_(back) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OptionWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintContents(p);
}

void OptionWidget::paintContents(QPainter& p) {
    placement_.paintStretched(p, rect(), [&](const QRect& r) { paintDesign(p, r); });
}

void OptionWidget::paintDesign(QPainter& p, const QRect& box) {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.rect = box;
    p.fillRect(box, back_);
    // The style's places, nudged by at most a pixel where they would reach past the box.
    QStyleOptionButton indicator = opt;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
    if (indicator.rect.height() > box.height()) {  // an option lower than the style's circle
        const int side = box.height();
        indicator.rect = QRect(indicator.rect.left(), 0, side, side);
    }
    indicator.rect.translate(0, nudge(indicator.rect.top(), indicator.rect.bottom() + 1.0, box.height()));
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicator, &p, this);
    const QRect text = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    const QString caption = QRadioButton::text();
    // Not clipped to its line: the box alone clips it, as the check of every caption sees.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip;
    // Device pixels to a design pixel, upright: the caption's ink is measured at that.
    const qreal stretch = placement_.identity() || placement_.size.isEmpty() ? 1 : qreal(height()) / placement_.size.height();
    const qreal ratio = (p.device() ? p.device()->devicePixelRatioF() : 1) * stretch;
    const qreal shift = captionShift(text, box.height(), flags, caption, ratio);
    p.save();
    p.translate(0, shift);
    p.setFont(font());
    p.setPen(fore_);
    p.drawText(text, flags, caption);
    p.restore();
    if (hasFocus()) {
        const QRect around = p.boundingRect(text.translated(0, qRound(shift)), flags, caption).adjusted(-1, 0, 1, 0) & box;
        p.save();
        p.setClipRect(box);  // a pen's line straddles the box's edge at some scales
        p.setPen(QPen(fore_, 1, Qt::DotLine));
        p.drawRect(around.adjusted(0, 0, -1, -1));
        p.restore();
    }
}

qreal OptionWidget::captionShift(const QRect& text, int height, int flags, const QString& caption, qreal ratio) {
    if (shift_.ratio == ratio && shift_.text == text && shift_.height == height && shift_.caption == caption &&
        shift_.font == font()) {
        return shift_.shift;
    }
    // Where the caption's ink lands at this scale, read from a picture of it: the font's own
    // bounds are those of its hinted outlines at one pixel a point, not what each scale draws.
    constexpr int pad = 8;
    QImage probe(QSize(text.right() + 1, height + 2 * pad) * ratio, QImage::Format_RGB32);
    probe.setDevicePixelRatio(ratio);
    probe.fill(Qt::white);
    {
        QPainter q(&probe);
        q.setFont(font());
        q.setPen(Qt::black);
        q.drawText(text.translated(0, pad), flags, caption);
    }
    int first = -1, last = -1;
    for (int y = 0; y < probe.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        if (std::any_of(row, row + probe.width(), [](QRgb c) { return c != 0xffffffffu; })) {
            if (first < 0) first = y;
            last = y;
        }
    }
    // In device pixels: the ink's rows against the box's.
    const int top = first - int(std::lround(pad * ratio)), bottom = last - int(std::lround(pad * ratio));
    const int rows = int(std::floor(height * ratio + 1e-9));
    int move = 0;
    if (first >= 0 && bottom >= rows) move = std::max(-(bottom - rows + 1), -top);
    else if (first >= 0 && top < 0) move = std::min(-top, rows - 1 - bottom);
    shift_ = {ratio, text, height, caption, font(), move / ratio};
    return shift_.shift;
}

namespace {

// The application's style with the scroll bar's measures at a window's scale: Qt's own scale
// factor would grow them, but it is read only once, at start-up.
class ScaledStyle final : public QProxyStyle {
public:
    explicit ScaledStyle(qreal scale) : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), scale_(scale) {}
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        const int base = QProxyStyle::pixelMetric(m, o, w);
        if (m == PM_ScrollBarExtent || m == PM_ScrollBarSliderMin) return int(std::lround(base * scale_));
        return base;
    }

private:
    qreal scale_;
};

}  // namespace

ScrollBarWidget::~ScrollBarWidget() {
    if (style_) setStyle(nullptr);  // before its style goes
}

void ScrollBarWidget::setScale(qreal scale) {
    if (scale == scale_) return;
    scale_ = scale;
    std::unique_ptr<QStyle> old = std::move(style_);
    if (scale != 1) style_ = std::make_unique<ScaledStyle>(scale);
    setStyle(style_ ? style_.get() : nullptr);
}

void ScrollBarWidget::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    if (!hasFocus()) return;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(thumb.adjusted(2, 2, -3, -3));
}

// Qt repaints a scroll bar only when its value or state changes: the mark comes and goes
// with the focus.
void ScrollBarWidget::focusInEvent(QFocusEvent* e) {
    QScrollBar::focusInEvent(e);
    update();
}

void ScrollBarWidget::focusOutEvent(QFocusEvent* e) {
    QScrollBar::focusOutEvent(e);
    update();
}

}  // namespace ondes::qt
