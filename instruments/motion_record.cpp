/*
 * Keeps a sliding window of samples in clock order, one for each new clock value. A sample holds
 * the displacements of all chains end to end, then the left and top of each particle of the
 * followed chain. reset must come before record whenever the chains change, as it sets the offsets
 * and bounds that describe this layout.
 */
#include "motion_record.h"

#include <cmath>
#include <limits>

namespace ondes {

void MotionRecord::reset(const Medium& medium) {
    samples_.clear();
    recorded_ = 0;
    // recorded_ starts again from 0, so readers need this count to tell a new scene from an old
    // one.
    ++resets_;
    chainOffsets_.clear();
    chainFirst_.clear();
    chainLast_.clear();
    std::size_t n = 0;
    for (const MediumChain& c : medium.chains) {
        // Chains of 40 and 25 particles get offsets 0 and 40, and places_ ends at 65.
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
    // A redraw at an unchanged clock adds nothing; a clock that went back empties the window,
    // while recorded_ goes on counting.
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
    // Counts samples taken, not held, so the trimming below leaves it alone. That trimming goes by
    // the second sample's time, so the window still reaches back to t - span unless capacity cuts
    // it shorter.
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
    // On a tie the later sample wins, as lo is tried first. Past the end, the last sample is
    // returned however far off t is.
    for (std::size_t k : {lo, lo - 1}) {
        if (k >= samples_.size()) continue;  // lo - 1 wraps round when lo is 0
        const double d = std::fabs(samples_[k].t - t);
        if (d < gap) gap = d, best = &samples_[k];
    }
    // Not before the record began: at most half a step before its first sample.
    if (t < samples_.front().t) {
        // With samples at 1.00 and 1.05, t = 0.98 finds the first and t = 0.97 finds none. A lone
        // sample gives a step of 0, so nothing before it matches.
        const double step = samples_.size() > 1 ? samples_[1].t - samples_[0].t : 0;
        if (samples_.front().t - t > step / 2) return nullptr;
    }
    return best;
}

bool MotionRecord::holds(int chain, int i) const {
    if (chain < 0 || static_cast<std::size_t>(chain) >= chainOffsets_.size()) return false;
    const auto c = static_cast<std::size_t>(chain);
    return i >= chainFirst_[c] && i <= chainLast_[c];
}

}  // namespace ondes
