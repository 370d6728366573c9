#include "motion_record.h"

#include <cmath>
#include <limits>

namespace ondes {

namespace {

// A particle is taken to leave its rest band when it is this far from rest: above the rounding
// of positions to single precision, well below any wave's amplitude.
constexpr double band = 1;  // twips

}  // namespace

void MotionRecord::reset(const Medium& medium) {
    samples_.clear();
    recorded_ = 0;
    chainOffsets_.clear();
    chainFirst_.clear();
    chainLast_.clear();
    std::size_t n = 0;
    for (const MediumChain& c : medium.chains) {
        chainOffsets_.push_back(n);
        chainFirst_.push_back(c.first);
        chainLast_.push_back(c.last);
        n += static_cast<std::size_t>(c.last - c.first + 1);
    }
    places_ = n;
    followedFirst_ = medium.followed().first;
    followedLast_ = medium.followed().last;
}

void MotionRecord::record(const Medium& medium, double t, double span) {
    // A repeated time adds nothing, and a clock that went back drops the old samples, which keeps
    // times strictly rising for the search in near.
    if (!samples_.empty() && t == samples_.back().t) return;
    if (!samples_.empty() && t < samples_.back().t) samples_.clear();
    Sample s;
    s.t = t;
    s.values.reserve(places_ + 2 * static_cast<std::size_t>(followedLast_ - followedFirst_ + 1));
    for (const MediumChain& c : medium.chains) {
        for (int i = c.first; i <= c.last; ++i) s.values.push_back(static_cast<float>(medium.displacement(c, i)));
    }
    const MediumChain& f = medium.followed();
    for (int i = f.first; i <= f.last; ++i) {
        s.values.push_back((*f.markers)(i).left());
        s.values.push_back((*f.markers)(i).top());
    }
    samples_.push_back(std::move(s));
    // Counts samples since the reset, including those dropped. Trimming tests the second sample's
    // age, so one at or before t - span stays to cover the window's start.
    ++recorded_;
    while (samples_.size() > capacity || (samples_.size() > 2 && samples_[1].t < t - span)) samples_.pop_front();
}

const MotionRecord::Sample* MotionRecord::near(double t) const {
    if (samples_.empty()) return nullptr;
    // Samples are in clock order: the first at or after t, or the one before it.
    std::size_t lo = 0, hi = samples_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (samples_[mid].t < t) lo = mid + 1; else hi = mid;
    }
    const Sample* best = nullptr;
    double gap = std::numeric_limits<double>::infinity();
    // The later sample is tried first and wins a tie.
    for (std::size_t k : {lo, lo - 1}) {
        if (k >= samples_.size()) continue;  // lo - 1 wraps round when lo is 0
        const double d = std::fabs(samples_[k].t - t);
        if (d < gap) gap = d, best = &samples_[k];
    }
    // Not before the record began: at most half a step before its first sample.
    if (t < samples_.front().t) {
        // With samples at 2.0 and 2.1, 1.96 finds the first but 1.94 finds none. A lone sample
        // gives step 0, refusing any earlier time.
        const double step = samples_.size() > 1 ? samples_[1].t - samples_[0].t : 0;
        if (samples_.front().t - t > step / 2) return nullptr;
    }
    return best;
}

std::vector<MotionRecord::Event> MotionRecord::events(int chain, int i) const {
    std::vector<Event> out;
    // Not from the first sample to the next: a scene is built at rest or straight, and its
    // first step sets it moving all at once.
    for (std::size_t k = 2; k < samples_.size(); ++k) {
        const double a = displacement(samples_[k - 1], chain, i), b = displacement(samples_[k], chain, i);
        const double t0 = samples_[k - 1].t, t1 = samples_[k].t;
        for (int direction : {+1, -1}) {
            const double level = direction * band;
            const bool leaves = direction > 0 ? (a < level && b >= level) : (a > level && b <= level);
            if (!leaves) continue;
            out.push_back({t0 + (t1 - t0) * (level - a) / (b - a), direction});
        }
    }
    return out;
}

std::optional<double> MotionRecord::delay(int chain, int from, int to) const {
    if (chain < 0 || static_cast<std::size_t>(chain) >= chainOffsets_.size()) return std::nullopt;
    const auto c = static_cast<std::size_t>(chain);
    if (from < chainFirst_[c] || to < chainFirst_[c] || from > chainLast_[c] || to > chainLast_[c]) return std::nullopt;
    if (from == to) return 0.0;
    const std::vector<Event> last = events(chain, to);
    // From an equal phase of `to`, back along the chain, neighbour by neighbour: each takes its
    // event of the same direction nearest in time, which must be nearer than half the time
    // between two of its own such events, or the wave cannot be followed there (its equal phase
    // has not come yet, or went before the record began). The latest phase of `to` that can be
    // followed all the way wins.
    std::vector<std::vector<Event>> along;
    const int stride = from < to ? -1 : +1;
    for (int i = to + stride; i != from + stride; i += stride) along.push_back(events(chain, i));
    // The time between two events of one direction, the least of any particle on the way: the
    // measure of "half" for a particle that has had one such event so far.
    double least = std::numeric_limits<double>::infinity();
    auto spacingOf = [](const std::vector<Event>& es, int direction) {
        double spacing = std::numeric_limits<double>::infinity();
        const Event* previous = nullptr;
        for (const Event& e : es) {
            if (e.direction != direction) continue;
            if (previous) spacing = std::min(spacing, e.t - previous->t);
            previous = &e;
        }
        return spacing;
    };
    for (int direction : {+1, -1}) {
        least = std::min(least, spacingOf(last, direction));
        for (const auto& here : along) least = std::min(least, spacingOf(here, direction));
    }
    for (auto start = last.rbegin(); start != last.rend(); ++start) {
        Event at = *start;
        bool followed = true;
        for (const std::vector<Event>& here : along) {
            const Event* best = nullptr;
            double gap = std::numeric_limits<double>::infinity();
            for (const Event& e : here) {
                if (e.direction != at.direction) continue;
                const double d = std::fabs(e.t - at.t);
                if (d < gap) gap = d, best = &e;
            }
            const double spacing = std::min(spacingOf(here, at.direction), least);
            if (!best || gap >= spacing / 2) {
                followed = false;
                break;
            }
            at = *best;
        }
        if (followed) return start->t - at.t;
    }
    return std::nullopt;
}

}  // namespace ondes
