/*
 * Keeps up to two marked particles and works from the motion record: follow copies their
 * displacements into a log, and pair measures the distance and delay between them. Both compare
 * the record's reset count with the one they last saw, to drop what belongs to an earlier scene.
 * follow must run after the record has taken its sample; place then moves the rings and names onto
 * the particles.
 */
#include "marks.h"

#include <algorithm>
#include <cmath>

namespace ondes {

using namespace instrument_kit;

Marks::Marks(Kit& kit) {
    for (std::size_t k = 0; k < 2; ++k) {
        rings_[k] = &kit.shape("mesure_marque", {.shape = 3, .borderColor = k == 0 ? markM : markN, .borderWidth = 3});
        names_[k] = &kit.seeThroughLabel({.at = {0, 0, 240, 260}, .caption = k == 0 ? "M" : "N", .foreColor = k == 0 ? markM : markN, .font = readoutFont},
                                         "mesure_marque_nom");
    }
}

// The order in marks_ decides the names: removing M, or adding a third mark, makes the former N
// the new M. The held measurement belongs to the old pair and the log's columns to the old marks,
// so both are invalidated; follow then rebuilds the log from what the record still holds.
void Marks::toggle(Mark m) {
    auto it = std::find(marks_.begin(), marks_.end(), m);
    if (it != marks_.end()) {
        marks_.erase(it);
    } else {
        if (marks_.size() == 2) marks_.erase(marks_.begin());
        marks_.push_back(m);
    }
    held_.reset();
    logResets_.reset();
}

void Marks::follow(const MotionRecord& record) {
    if (marks_.empty()) {
        log_.clear();
        logResets_.reset();
        return;
    }
    std::size_t from = 0;  // the first sample of the record new to the log
    if (logResets_ == record.resets() && record.recorded() >= logged_) {
        // With 600 samples held, 1000 recorded and 997 already logged, reading starts at 597. If
        // more were recorded than are still held, the minimum makes it start at 0 instead of
        // wrapping below it.
        from = record.size() - std::min(record.size(), record.recorded() - logged_);
    } else {
        log_.clear();
    }
    for (std::size_t k = from; k < record.size(); ++k) {
        const MotionRecord::Sample& s = record.sample(k);
        // Keeps the log strictly rising in time, even when the clock has gone back without a
        // reset.
        if (!log_.empty() && s.t <= log_.back().t) continue;
        Sample row{s.t, {}};
        for (std::size_t m = 0; m < marks_.size(); ++m) row.displacement[m] = record.displacement(s, marks_[m].chain, marks_[m].index);
        log_.push_back(row);
        if (log_.size() > logCapacity) log_.pop_front();
    }
    logResets_ = record.resets();
    logged_ = record.recorded();
}

std::optional<Marks::Mark> Marks::particleAt(const Medium& medium, float x, float y) {
    // The last chain first, as it is drawn over the others; on a chain whose particles stand
    // closer than a press can tell, the one nearest to it.
    for (int c = static_cast<int>(medium.chains.size()) - 1; c >= 0; --c) {
        const MediumChain& chain = medium.chains[static_cast<std::size_t>(c)];
        int nearest = -1;
        float best = 0;
        for (int i = chain.first; i <= chain.last; ++i) {
            const Shape& s = (*chain.markers)(i);
            if (!s.visible()) continue;
            // Widens the reach sideways for narrow shapes: a width of 35 gets 45 + 50 = 95 on
            // either side, 225 in all, the same as a width of 135 gets with 45.
            const float slack = 45 + std::max(0.0f, (135 - s.width()) / 2);
            if (x >= s.left() - slack && x <= s.left() + s.width() + slack && y >= s.top() - 45 && y <= s.top() + s.height() + 45) {
                const float dx = x - (s.left() + s.width() / 2), dy = y - (s.top() + s.height() / 2);
                if (nearest < 0 || dx * dx + dy * dy < best) nearest = i, best = dx * dx + dy * dy;
            }
        }
        if (nearest >= 0) return Mark{c, nearest};
    }
    return std::nullopt;
}

std::optional<Marks::PairReading> Marks::pair(const Medium& medium, const MotionRecord& record) const {
    if (marks_.size() < 2 || marks_[0].chain != marks_[1].chain) return std::nullopt;
    const MediumChain& c = medium.chains[static_cast<std::size_t>(marks_[0].chain)];
    PairReading r;
    // Along the medium: between the places where the two particles rest.
    const double x0 = medium.alongChain ? c.rest(marks_[0].index) + (*c.markers)(marks_[0].index).width() / 2.0
                                        : Medium::centre(c, marks_[0].index);
    const double x1 = medium.alongChain ? c.rest(marks_[1].index) + (*c.markers)(marks_[1].index).width() / 2.0
                                        : Medium::centre(c, marks_[1].index);
    r.distanceCm = std::fabs(x1 - x0) / twipsPerCm;
    if (held_ && held_->resets != record.resets()) held_.reset();
    using Motion = DelayMeter::Reading::Motion;
    const auto now = delayMeter_.read(record, marks_[0].chain, marks_[0].index, marks_[1].index);
    // A mixed motion never replaces a good measurement, so the last travelling or standing reading
    // stays in use. Without one, superposed is set only if the meter did return a reading, which
    // is then mixed.
    if (now && now->motion != Motion::Mixed) held_ = Held{record.resets(), *now};
    if (!held_) {
        r.superposed = now.has_value();
        return r;
    }
    const DelayMeter::Reading& m = held_->reading;
    if (m.motion == Motion::Standing) {
        r.standing = m.phase;
    } else if (std::fabs(m.delay) > 1e-9) {
        r.delay = m.delay;
        // The delay keeps its sign but the celerity is positive: 5 cm with a delay of -0.25 s
        // gives 20 cm/s. A delay of practically zero leaves both empty, which avoids the division.
        r.celerityCmPerS = r.distanceCm / std::fabs(m.delay);
    }
    return r;
}

void Marks::place(bool shown, const Medium& medium) {
    for (std::size_t k = 0; k < 2; ++k) {
        const bool on = shown && k < marks_.size();
        Shape& r = *rings_[k];
        Label& name = *names_[k];
        setShownIf(r, on);
        setShownIf(name, on);
        if (!on) continue;
        const MediumChain& c = medium.chains[static_cast<std::size_t>(marks_[k].chain)];
        const Shape& s = (*c.markers)(marks_[k].index);
        // Larger than the particle, round about a dot, a box about a layer.
        const bool layer = s.height() > 3 * s.width();
        const float extra = 150;
        const float w = layer ? s.width() + extra : std::max(s.width(), s.height()) + extra;
        const float h = layer ? s.height() + extra : w;
        r.setShape(layer ? 0 : 3);
        r.setWidth(w), r.setHeight(h);
        r.setLeft(s.left() + s.width() / 2 - w / 2);
        r.setTop(s.top() + s.height() / 2 - h / 2);
        name.setLeft(r.left() + w), name.setTop(r.top() - 200);
    }
}

}  // namespace ondes
