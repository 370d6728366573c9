#include "painting.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <unordered_map>

namespace ondes::qt {

QColor toQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QFont toQFont(const Font& f) {
    QFont q(QStringLiteral("Liberation Sans"));
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 20 / twipsPerPixel))));
    q.setBold(f.bold);
    return q;
}

QString shownCaption(const std::string& caption, const Font& f) {
    QString s = QString::fromStdString(caption);
    if (f.symbol) s.replace(QLatin1Char('l'), QChar(0x03BB));
    return s;
}

namespace {

// Everything that decides how a marker looks, apart from where it stands.
struct SpriteKey {
    int shape, w, h, backStyle, borderStyle, borderWidth;
    Colour back, border;
    qreal dpr;
    bool operator==(const SpriteKey&) const = default;
};

struct SpriteKeyHash {
    std::size_t operator()(const SpriteKey& k) const {
        std::size_t h = std::hash<qreal>{}(k.dpr);
        for (std::size_t v : {std::size_t(k.shape), std::size_t(k.w), std::size_t(k.h), std::size_t(k.backStyle),
                              std::size_t(k.borderStyle), std::size_t(k.borderWidth), std::size_t(k.back),
                              std::size_t(k.border)}) {
            h = h * 1000003u ^ v;
        }
        return h;
    }
};

struct Sprite {
    Overlay overlay;
    int margin;  // pixels of border that stand outside the box
};

// Square, circle and rounded square stand centred in their box, their side the box's smaller one.
bool keepsSquare(int shape) { return shape == 1 || shape == 3 || shape == 5; }

// A round shape at the origin of its box.
void drawRound(QPainter& p, const SpriteKey& k) {
    const int bw = k.borderWidth;
    p.setRenderHint(QPainter::Antialiasing);
    // An odd pen width sits on pixel centres, so the straight parts of the outline stay crisp.
    const qreal crisp = bw % 2 ? 0.5 : 0;
    QRectF box(crisp, crisp, k.w - 2 * crisp, k.h - 2 * crisp);
    if (k.borderStyle == 6) box.adjust(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
    p.setPen(bw > 0 ? QPen(toQColor(k.border), bw) : QPen(Qt::NoPen));
    p.setBrush(k.backStyle == 1 ? QBrush(toQColor(k.back)) : QBrush(Qt::NoBrush));
    if (k.shape == 2 || k.shape == 3) {
        p.drawEllipse(box);
    } else {
        const qreal r = std::min(box.width(), box.height()) / 4;
        p.drawRoundedRect(box, r, r);
    }
}

Sprite render(const SpriteKey& k) {
    const int m = k.borderWidth + 1;
    QImage picture(QSize(k.w + 2 * m, k.h + 2 * m) * k.dpr, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(k.dpr);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.translate(m, m);
    drawRound(p, k);
    p.end();
    return {Overlay(picture), m};
}

const Sprite& sprite(const SpriteKey& k) {
    static std::unordered_map<SpriteKey, Sprite, SpriteKeyHash> cache;
    // The markers of a chain look alike and are drawn one after the other.
    static SpriteKey lastKey{};
    static const Sprite* last = nullptr;
    if (last && k == lastKey) return *last;
    auto it = cache.find(k);
    if (it == cache.end()) it = cache.emplace(k, render(k)).first;
    lastKey = k;
    last = &it->second;  // elements of an unordered_map stay where they are
    return *last;
}

// A rectangle's outline and fill, in whole pixels: a solid border is centred on the outline;
// inside, it stays within the box.
void paintBox(Canvas& p, const QRect& box, int bw, bool inside, const QColor& border, const QColor* fill) {
    const QRect outer = inside ? box : box.adjusted(-(bw / 2), -(bw / 2), bw / 2, bw / 2);
    const QRect inner = outer.adjusted(bw, bw, -bw, -bw);
    if (!inner.isValid()) {  // thinner than its border, like a layer's bar: all outline
        p.fill(outer, border);
    } else if (fill) {
        p.fill(outer, border);
        p.fill(inner, *fill);
    } else {  // transparent: the four sides only
        p.fill(QRect(outer.left(), outer.top(), outer.width(), bw), border);
        p.fill(QRect(outer.left(), inner.bottom() + 1, outer.width(), bw), border);
        p.fill(QRect(outer.left(), inner.top(), bw, inner.height()), border);
        p.fill(QRect(inner.right() + 1, inner.top(), bw, inner.height()), border);
    }
}

// A shape narrower (or lower) than its border is all outline: one stroke of the border's
// width centred on the shape, so that it keeps its width wherever its edges fall.
QRect thinStroke(const Rect& r, int bw, QRect outer) {
    if (r.width / twipsPerPixel < bw) {
        outer.setLeft(static_cast<int>(std::lround((r.left + r.width / 2) / twipsPerPixel - bw / 2.0)));
        outer.setWidth(bw);
    }
    if (r.height / twipsPerPixel < bw) {
        outer.setTop(static_cast<int>(std::lround((r.top + r.height / 2) / twipsPerPixel - bw / 2.0)));
        outer.setHeight(bw);
    }
    return outer;
}

// `box` is the shape's box in pixels.
void paintShape(Canvas& p, const Shape& s, QRect box) {
    if (keepsSquare(s.shape())) {
        const int side = std::min(box.width(), box.height());
        box = QRect(box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2, side, side);
    }
    if (s.shape() == 0 || s.shape() == 1) {
        // Straight edges need no sprite: two or four plain fills.
        const int bw = s.borderWidth();
        if (bw > 0 && (s.rect().width / twipsPerPixel < bw || s.rect().height / twipsPerPixel < bw)) {
            const bool inside = s.borderStyle() == 6;
            const QRect outer = inside ? box : box.adjusted(-(bw / 2), -(bw / 2), bw / 2, bw / 2);
            p.fill(thinStroke(s.rect(), bw, outer), toQColor(s.borderColor()));
            return;
        }
        const QColor fill = toQColor(s.backColor());
        paintBox(p, box, bw, s.borderStyle() == 6, toQColor(s.borderColor()), s.backStyle() == 1 ? &fill : nullptr);
        return;
    }
    const SpriteKey key{s.shape(), box.width(), box.height(), s.backStyle(), s.borderStyle(),
                        s.borderWidth(), s.backColor(), s.borderColor(), p.ratio()};
    if (p.vector()) {  // a document keeps shapes, not pictures of them
        QPainter& q = p.painter();
        q.save();
        q.translate(box.x(), box.y());
        drawRound(q, key);
        q.restore();
        return;
    }
    const Sprite& sp = sprite(key);
    p.draw(QPoint(box.x() - sp.margin, box.y() - sp.margin), sp.overlay);
}

void paintLine(Canvas& c, const Line& l) {
    const QPoint a(px(l.x1()), px(l.y1())), b(px(l.x2()), px(l.y2()));
    const int w = std::max(1, l.borderWidth());
    const QColor colour = toQColor(l.borderColor());
    // Level and upright lines are plain fills of the pixels a flat-capped pen covers: from
    // the first end up to the last, not including it, w wide with w / 2 of it before the line.
    if (!c.vector() && a != b && (a.y() == b.y() || a.x() == b.x())) {
        if (a.y() == b.y()) {
            c.fill(QRect(std::min(a.x(), b.x()), a.y() - w / 2, std::abs(b.x() - a.x()), w), colour);
        } else {
            c.fill(QRect(a.x() - w / 2, std::min(a.y(), b.y()), w, std::abs(b.y() - a.y())), colour);
        }
        return;
    }
    QPen pen(colour, w);
    pen.setCapStyle(Qt::FlatCap);
    QPainter& p = c.painter();
    p.setPen(pen);
    p.drawLine(a, b);
}

void paintLabel(Canvas& c, const Label& l, const QRect& box) {
    c.fill(box, toQColor(l.design().backColor));
    QPainter& p = c.painter();
    p.setPen(toQColor(l.design().foreColor));
    p.setFont(toQFont(l.design().font));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shownCaption(l.design().caption, l.design().font));
}

}  // namespace

namespace {

std::size_t mix(std::size_t h, std::size_t v) { return (h ^ v) * 1099511628211u; }

// Where a control's pixels can fall, and a digest of how it looks.
QRect reach(const Control& c) {
    if (!c.visible()) return {};
    switch (c.kind()) {
        case Kind::Shape: {
            const auto& s = static_cast<const Shape&>(c);
            const int m = s.borderWidth() + 1;  // the border's overhang and a sprite's margin
            return pxRect(s.rect()).adjusted(-m, -m, m, m);
        }
        case Kind::Line: {
            const auto& l = static_cast<const Line&>(c);
            const int m = std::max(1, l.borderWidth()) + 1;
            return QRect(QPoint(px(l.x1()), px(l.y1())), QPoint(px(l.x2()), px(l.y2()))).normalized().adjusted(-m, -m, m, m);
        }
        case Kind::Label: return pxRect(static_cast<const Label&>(c).rect());
        default: return {};
    }
}

std::size_t lookOf(const Control& c) {
    std::size_t h = 14695981039346656037u;
    if (c.kind() == Kind::Shape) {
        const auto& s = static_cast<const Shape&>(c);
        for (std::size_t v : {std::size_t(s.shape()), std::size_t(s.backStyle()), std::size_t(s.backColor()),
                              std::size_t(s.borderColor()), std::size_t(s.borderStyle()), std::size_t(s.borderWidth())}) {
            h = mix(h, v);
        }
        // A thin stroke's place follows the shape's centre, not its rounded box.
        const int bw = s.borderWidth();
        if (bw > 0 && (s.rect().width / twipsPerPixel < bw || s.rect().height / twipsPerPixel < bw)) {
            const QRect stroke = thinStroke(s.rect(), bw, pxRect(s.rect()));
            h = mix(mix(h, std::size_t(stroke.x())), std::size_t(stroke.y()));
        }
    } else if (c.kind() == Kind::Line) {
        const auto& l = static_cast<const Line&>(c);
        h = mix(mix(h, l.borderColor()), std::size_t(l.borderWidth()));
        for (float v : {l.x1(), l.y1(), l.x2(), l.y2()}) h = mix(h, std::size_t(px(v)));
    }
    return h;
}

// Every property that decides a control's pixels, as they stand.
std::array<float, 11> propertiesOf(const Control& c) {
    const float visible = c.visible() ? 1 : 0;
    switch (c.kind()) {
        case Kind::Shape: {
            const auto& s = static_cast<const Shape&>(c);
            return {s.left(), s.top(), s.width(), s.height(), visible, float(s.shape()), float(s.backStyle()),
                    float(s.backColor()), float(s.borderColor()), float(s.borderStyle()), float(s.borderWidth())};
        }
        case Kind::Line: {
            const auto& l = static_cast<const Line&>(c);
            return {l.x1(), l.y1(), l.x2(), l.y2(), visible, float(l.borderColor()), float(l.borderWidth())};
        }
        case Kind::Label: {
            const auto& l = static_cast<const Label&>(c);
            return {l.left(), l.top(), l.width(), l.height(), visible};
        }
        default: return {};
    }
}

}  // namespace

template <class Add>
void ContainerPainter::collectChanges(Add add) {
    if (seen_.size() != controls_.size()) {
        seen_.assign(controls_.size(), Seen{});
        for (Seen& s : seen_) s.properties.fill(-1e30f);  // nothing seen yet: everything is new
    }
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Seen& was = seen_[i];
        const auto properties = propertiesOf(*controls_[i]);
        if (properties == was.properties) continue;
        was.properties = properties;
        const QRect box = reach(*controls_[i]);
        const std::size_t look = lookOf(*controls_[i]);
        if (box == was.box && look == was.look) continue;  // moved by less than a pixel
        if (!was.box.isNull()) add(was.box);
        if (!box.isNull()) add(box);
        was.box = box;
        was.look = look;
    }
}

QRegion ContainerPainter::takeChanges(const QSize& container) {
    // A few strips across the container: a step that moves markers all along it repaints a
    // handful of rectangles, each no taller than what moved in it.
    constexpr int strips = 8;
    QRect strip[strips];
    const int width = std::max(1, container.width());
    collectChanges([&](const QRect& r) {
        const int first = std::clamp(r.left() * strips / width, 0, strips - 1);
        const int last = std::clamp(r.right() * strips / width, 0, strips - 1);
        for (int k = first; k <= last; ++k) {
            const QRect bounds(k * width / strips, 0, (k + 1) * width / strips - k * width / strips, container.height());
            strip[k] |= r & bounds;
        }
    });
    QRegion changed;
    for (const QRect& r : strip) {
        if (!r.isEmpty()) changed += r;
    }
    return changed;
}

const std::vector<QRect>& ContainerPainter::takeChangedTiles(const QSize& container) {
    const int columns = (container.width() + tileWidth - 1) / tileWidth, rows = (container.height() + tileHeight - 1) / tileHeight;
    // For each tile, the bounds of what changed in it (inclusive corners; empty while x0 > x1).
    dirty_.assign(static_cast<std::size_t>(std::max(0, columns * rows)), Bounds{});
    const QRect inside(QPoint(0, 0), container);
    collectChanges([&](const QRect& box) {
        const QRect r = meeting(box, inside);
        if (r.isEmpty()) return;
        for (int row = r.top() / tileHeight; row <= r.bottom() / tileHeight; ++row) {
            const int top = std::max(r.top(), row * tileHeight), bottom = std::min(r.bottom(), row * tileHeight + tileHeight - 1);
            for (int column = r.left() / tileWidth; column <= r.right() / tileWidth; ++column) {
                Bounds& b = dirty_[row * columns + column];
                b.x0 = std::min(b.x0, std::max(r.left(), column * tileWidth));
                b.x1 = std::max(b.x1, std::min(r.right(), column * tileWidth + tileWidth - 1));
                b.y0 = std::min(b.y0, top);
                b.y1 = std::max(b.y1, bottom);
            }
        }
    });
    // Along each row of tiles, runs of changed ones, each as tall as what changed in it.
    tiles_.clear();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns;) {
            if (dirty_[row * columns + column].empty()) {
                ++column;
                continue;
            }
            Bounds run;
            for (; column < columns && !dirty_[row * columns + column].empty(); ++column) {
                const Bounds& b = dirty_[row * columns + column];
                run = {std::min(run.x0, b.x0), std::min(run.y0, b.y0), std::max(run.x1, b.x1), std::max(run.y1, b.y1)};
            }
            tiles_.push_back(QRect(QPoint(run.x0, run.y0), QPoint(run.x1, run.y1)));
        }
    }
    return tiles_;
}

void ContainerPainter::paintControl(Canvas& canvas, const Control& c, const QRect& box) {
    switch (c.kind()) {
        case Kind::Shape: paintShape(canvas, static_cast<const Shape&>(c), box); break;
        case Kind::Line: paintLine(canvas, static_cast<const Line&>(c)); break;
        case Kind::Label: paintLabel(canvas, static_cast<const Label&>(c), box); break;
        default: break;
    }
}

namespace {

// The box in pixels of a shape or label; a line has none.
QRect boxOf(const Control& c) {
    switch (c.kind()) {
        case Kind::Shape: return pxRect(static_cast<const Shape&>(c).rect());
        case Kind::Label: return pxRect(static_cast<const Label&>(c).rect());
        default: return {};
    }
}

// QRect::intersects, inline: it runs for every control and part.
bool meet(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom() &&
           !a.isEmpty() && !b.isEmpty();
}

}  // namespace

void ContainerPainter::paint(QPainter& p) const {
    Canvas canvas(p);
    for (const Control* c : controls_) {
        if (c->visible()) paintControl(canvas, *c, boxOf(*c));
    }
}

void ContainerPainter::paint(Canvas& canvas, std::span<const QRect> parts,
                             const std::function<void(Canvas&, const QRect&)>& under) {
    // Where each control stands and reaches, once for all the parts, and which reach each
    // row of tiles: a part within one row looks only at those.
    reaches_.resize(controls_.size());
    boxes_.resize(controls_.size());
    int rows = 0;
    for (const QRect& part : parts) rows = std::max(rows, part.bottom() / tileHeight + 1);
    byRow_.resize(static_cast<std::size_t>(rows));
    for (auto& row : byRow_) row.clear();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const QRect r = reaches_[i] = reach(*controls_[i]);
        if (r.isNull() || r.bottom() < 0) continue;
        boxes_[i] = boxOf(*controls_[i]);
        for (int row = std::max(0, r.top() / tileHeight); row <= std::min(rows - 1, r.bottom() / tileHeight); ++row) {
            byRow_[row].push_back(static_cast<std::uint32_t>(i));
        }
    }
    for (const QRect& part : parts) {
        canvas.clipTo(part);
        under(canvas, part);
        if (part.top() >= 0 && part.top() / tileHeight == part.bottom() / tileHeight) {
            for (std::uint32_t i : byRow_[part.top() / tileHeight]) {
                if (meet(reaches_[i], part)) paintControl(canvas, *controls_[i], boxes_[i]);
            }
        } else {
            for (std::size_t i = 0; i < controls_.size(); ++i) {
                if (meet(reaches_[i], part)) paintControl(canvas, *controls_[i], boxes_[i]);
            }
        }
    }
    canvas.clipTo({});
}

Canvas::Canvas(QPainter& p) : painter_(&p), ratio_(p.device()->devicePixelRatioF()) {
    vector_ = p.paintEngine() &&
              (p.paintEngine()->type() == QPaintEngine::Pdf || p.paintEngine()->type() == QPaintEngine::Picture);
}

Canvas::Canvas(QImage& image) : ratio_(image.devicePixelRatio()) {
    if (image.format() == QImage::Format_RGB32 && ratio_ == 1) {
        image_ = &image;
        pixels_ = reinterpret_cast<QRgb*>(image.bits());
        stride_ = image.bytesPerLine() / 4;
        bounds_ = image.rect();
    } else {
        own_.emplace(&image);
        painter_ = &*own_;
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
