#include "canvas.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pixels.h"

namespace ondes::qt {

Canvas::Canvas(QPainter& p, qreal scale) : painter_(&p), ratio_(p.device()->devicePixelRatioF() * scale) {
    vector_ = p.paintEngine() &&
              (p.paintEngine()->type() == QPaintEngine::Pdf || p.paintEngine()->type() == QPaintEngine::Picture);
}

Canvas::Canvas(QImage& image, QPointF gridOffset) : ratio_(image.devicePixelRatio()) {
    if (image.format() == QImage::Format_RGB32 && ratio_ == 1 && gridOffset.isNull()) {
        image_ = &image;
        pixels_ = reinterpret_cast<QRgb*>(image.bits());
        stride_ = image.bytesPerLine() / 4;
        bounds_ = image.rect();
    } else {
        own_.emplace(&image);
        painter_ = &*own_;
        if (!gridOffset.isNull()) painter_->translate(gridOffset / ratio_);
    }
}

void Canvas::clipTo(const QRect& part) {
    clip_ = part;
    QPainter* p = painter_ ? painter_ : (own_ ? &*own_ : nullptr);
    if (!p) return;
    if (part.isEmpty()) {
        p->setClipping(false);
    } else {
        p->setClipRect(part);  // a plain rectangle: the raster engine's fast path
    }
}

QPainter& Canvas::painter() {
    if (painter_) return *painter_;
    if (!own_) {
        own_.emplace(image_);
        if (!clip_.isEmpty()) own_->setClipRect(clip_);
    }
    return *own_;
}

void Canvas::fill(const QRect& r, const QColor& c) {
    if (!image_) {
        painter_->fillRect(r, c);
        return;
    }
    const QRect in = meeting(clip_.isEmpty() ? r : meeting(r, clip_), bounds_);
    if (in.isEmpty()) return;
    const QRgb value = c.rgb();  // opaque, as a painter writes it into a 32-bit image
    QRgb* first = pixels_ + in.top() * stride_ + in.left();
    std::fill(first, first + in.width(), value);
    if (in.width() < 64) {  // a few pixels a row: a loop beats a call
        for (QRgb* row = first + stride_; row <= first + (in.height() - 1) * stride_; row += stride_) {
            std::fill(row, row + in.width(), value);
        }
        return;
    }
    // Copies of the first row: the library's copy is many times faster than a loop.
    for (QRgb* row = first + stride_; row <= first + (in.height() - 1) * stride_; row += stride_) {
        std::memcpy(row, first, static_cast<std::size_t>(in.width()) * sizeof(QRgb));
    }
}

void Canvas::fillStroke(const QRect& r, bool level, const QColor& c) {
    if (image_ || vector_ || r.isEmpty()) {
        fill(r, c);
        return;
    }
    QPainter& p = painter();
    const QTransform toDevice = p.deviceTransform();
    if (toDevice.type() > QTransform::TxScale) {
        fill(r, c);
        return;
    }
    const QRectF d = toDevice.mapRect(QRectF(r));
    // Its ends where the device's pixel centres say, as for any fill; its thickness fixed.
    const auto edge = [](qreal v) { return std::ceil(v - 0.5); };
    const qreal thickness = std::max<qreal>(1, std::round((level ? r.height() : r.width()) * std::abs(toDevice.m22())));
    QRectF device;
    if (level) {
        const qreal top = edge((d.top() + d.bottom()) / 2 - thickness / 2);
        device = QRectF(QPointF(edge(d.left()), top), QPointF(edge(d.right()), top + thickness));
    } else {
        const qreal left = edge((d.left() + d.right()) / 2 - thickness / 2);
        device = QRectF(QPointF(left, edge(d.top())), QPointF(left + thickness, edge(d.bottom())));
    }
    if (device.isEmpty()) return;
    // Back into the painter's coordinates: its edges land on whole device pixels again.
    p.fillRect(toDevice.inverted().mapRect(device), c);
}

namespace {

// x * a / 255 on each channel, rounded as Qt's raster engine rounds it, so that a picture laid
// here shows the very pixels a painter would lay.
inline QRgb byteMul(QRgb x, uint a) {
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// Lays n premultiplied pixels over n others: source + destination * (255 - alpha) / 255,
// four at a time where the processor allows, with the same arithmetic (each channel's
// product fits its 16-bit lane), then one by one.
void blendRow(const QRgb* from, QRgb* to, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff), half = _mm_set1_epi16(0x80), full = _mm_set1_epi16(0xff);
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        __m128i alpha = _mm_srli_epi32(s, 24);
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        const __m128i keep = _mm_sub_epi16(full, alpha);
        __m128i rb = _mm_mullo_epi16(_mm_and_si128(d, lowBytes), keep);
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(d, 8), keep);
        rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
        ag = _mm_andnot_si128(lowBytes, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_add_epi32(s, _mm_or_si128(ag, rb)));
    }
#endif
    for (; x < n; ++x) {
        const QRgb s = from[x];
        const uint alpha = qAlpha(s);
        if (alpha == 255) {
            to[x] = s;
        } else if (alpha != 0) {
            to[x] = s + byteMul(to[x], 255 - alpha);
        }
    }
}

}  // namespace

Overlay::Overlay(QImage premultiplied) : picture(std::move(premultiplied)) {
    rows.resize(static_cast<std::size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        Row& r = rows[y];
        r.begin = 0;
        r.end = picture.width();
        while (r.begin < r.end && qAlpha(line[r.begin]) == 0) ++r.begin;
        while (r.end > r.begin && qAlpha(line[r.end - 1]) == 0) --r.end;
    }
}

void Canvas::draw(const QPoint& at, const Overlay& overlay) {
    if (!image_) {
        painter_->drawImage(at, overlay.picture);
        return;
    }
    const QRect placed(at, overlay.picture.size());
    const QRect in = meeting(clip_.isEmpty() ? placed : meeting(placed, clip_), bounds_);
    if (in.isEmpty()) return;
    const auto* source = reinterpret_cast<const QRgb*>(overlay.picture.constBits());
    const qsizetype sourceStride = overlay.picture.bytesPerLine() / 4;
    // The part's columns, in the picture's.
    const int left = in.left() - at.x(), right = in.right() + 1 - at.x();
    for (int y = in.top(); y <= in.bottom(); ++y) {
        const Overlay::Row& row = overlay.rows[y - at.y()];
        const int begin = std::max(row.begin, left), end = std::min(row.end, right);
        if (begin >= end) continue;
        // The picture's column c lies at at.x() + c.
        blendRow(source + (y - at.y()) * sourceStride + begin, pixels_ + y * stride_ + at.x() + begin, end - begin);
    }
}

}  // namespace ondes::qt
