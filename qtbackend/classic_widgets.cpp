/*
 * Paints a push button with a two-pixel bevel and lets Return and Enter click it.
 */
#include "classic_widgets.h"

#include <QKeyEvent>
#include <QPainter>

#include "colours_fonts.h"

namespace ondes::qt {

ButtonWidget::ButtonWidget(const QString& text, Colour face, QWidget* parent) : QAbstractButton(parent), face_(toQColor(face)) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
}

void ButtonWidget::keyPressEvent(QKeyEvent* e) {
    // Auto-repeat events go to the base class, so a held key does not click again from here.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void ButtonWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, face_);
    const bool down = isDown();
    // Swapping light and dark while pressed makes the face look sunken.
    const QColor light = down ? Qt::black : Qt::white, dark = down ? Qt::white : Qt::black;
    const QColor lightInner = down ? face_.darker(150) : face_.lighter(110), darkInner = down ? face_ : face_.darker(150);
    // The second pair of lines is drawn last, so the top right and bottom left corners take the br
    // colour.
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
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height; -5 therefore leaves the same 4-pixel inset as the left and top.
        p.drawRect(r.adjusted(4, 4, -5, -5));
    }
}

}  // namespace ondes::qt
