#include "marker_pictures.h"

#include <algorithm>
#include <unordered_map>

#include "colours_fonts.h"

namespace ondes::qt {

namespace {

struct MarkerKeyHash {
    std::size_t operator()(const MarkerKey& k) const {
        std::size_t h = std::hash<qreal>{}(k.dpr);
        for (std::size_t v : {std::size_t(k.shape), std::size_t(k.w), std::size_t(k.h), std::size_t(k.backStyle),
                              std::size_t(k.borderStyle), std::size_t(k.borderWidth), std::size_t(k.back),
                              std::size_t(k.border)}) {
            h = h * 1000003u ^ v;
        }
        return h;
    }
};

}  // namespace

void drawRound(QPainter& p, const MarkerKey& k) {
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

namespace {

MarkerPicture render(const MarkerKey& k) {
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

}  // namespace

const MarkerPicture& markerPicture(const MarkerKey& k) {
    static std::unordered_map<MarkerKey, MarkerPicture, MarkerKeyHash> cache;
    // The markers of a chain look alike and are drawn one after the other.
    static MarkerKey lastKey{};
    static const MarkerPicture* last = nullptr;
    if (last && k == lastKey) return *last;
    auto it = cache.find(k);
    if (it == cache.end()) it = cache.emplace(k, render(k)).first;
    lastKey = k;
    last = &it->second;  // elements of an unordered_map stay where they are
    return *last;
}

}  // namespace ondes::qt
