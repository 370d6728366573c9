#include "chronophotograph.h"

#include <algorithm>

namespace ondes {

using namespace instrument_kit;

Chronophotograph::Chronophotograph(Kit& kit, const Medium& medium) {
    const Control* under = &(*medium.chains.front().markers)(0);
    const MediumChain& followed = medium.followed();
    for (int k = 0; k < maxInstants; ++k) {
        std::vector<Shape*> row;
        for (int i = followed.first; i <= followed.last; ++i) {
            Shape& g = kit.form.addShape("mesure_chrono", {.backStyle = 1, .backColor = silver, .borderColor = silver}, &kit.frame, under);
            g.setVisible(false);
            g.setClip(kit.inner);
            row.push_back(&g);
        }
        ghosts_.push_back(std::move(row));
    }
}

void Chronophotograph::set(int instants, double interval) {
    instants_ = std::clamp(instants, 0, maxInstants);
    if (interval > 0) interval_ = interval;
}

Shape& Chronophotograph::ghost(int instant, int i, const Medium& medium) const {
    return *ghosts_[static_cast<std::size_t>(instant)][static_cast<std::size_t>(i - medium.followed().first)];
}

void Chronophotograph::place(const Medium& medium, const MotionRecord& record, double clock) {
    const MediumChain& f = medium.followed();
    for (int k = 0; k < maxInstants; ++k) {
        const MotionRecord::Sample* s = nullptr;
        if (k < instants_ && !record.empty()) s = record.near(clock - (k + 1) * interval_);
        for (int i = f.first; i <= f.last; ++i) {
            Shape& g = ghost(k, i, medium);
            const Shape& live = (*f.markers)(i);
            const bool on = s && live.visible();
            if (on) {
                if (g.left() != record.left(*s, i)) g.setLeft(record.left(*s, i));
                if (g.top() != record.top(*s, i)) g.setTop(record.top(*s, i));
                if (g.width() != live.width()) g.setWidth(live.width());
                if (g.height() != live.height()) g.setHeight(live.height());
                if (g.shape() != live.shape()) g.setShape(live.shape());
            }
            setShownIf(g, on);
        }
    }
}

}  // namespace ondes
