#include "delay_meter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ondes {

namespace {

// A particle is taken to leave its rest band when it is this far from rest: above the rounding
// of positions to single precision, well below any wave's amplitude.
constexpr double band = 1;  // twips

constexpr double never = std::numeric_limits<double>::infinity();

}  // namespace

const DelayMeter::Event* DelayMeter::Departures::nearest(double t) const {
    // In clock order, so the nearest is one of the two either side of t, the earlier winning a tie.
    auto at = std::lower_bound(events.begin(), events.end(), t, [](const Event& e, double v) { return e.t < v; });
    const Event* best = at != events.end() ? &*at : nullptr;
    if (at != events.begin() && (!best || std::fabs(std::prev(at)->t - t) <= std::fabs(best->t - t))) best = &*std::prev(at);
    return best;
}

double DelayMeter::Departures::leastSpacing() const { return least.empty() ? never : least.front().first; }

void DelayMeter::Departures::add(Event e) {
    if (!events.empty()) {
        const double spacing = e.t - events.back().t;
        while (!least.empty() && least.back().first >= spacing) least.pop_back();
        least.emplace_back(spacing, e.sample);
    }
    events.push_back(e);
}

void DelayMeter::Departures::dropBefore(std::size_t sample) {
    while (!events.empty() && events.front().sample < sample) events.pop_front();
    // The oldest departure left has no earlier one to be spaced from any more.
    while (!least.empty() && (events.empty() || least.front().second <= events.front().sample)) least.pop_front();
}

DelayMeter::Track& DelayMeter::catchUp(const MotionRecord& record, int chain, int i) {
    Track& track = tracks_[{chain, i}];
    const std::size_t first = record.recorded() - record.size();  // the count of sample(0)
    // Not from the first sample to the next: a scene is built at rest or straight, and its
    // first step sets it moving all at once. So a step counts from the one ending at sample 2.
    const std::size_t from = first + 2;
    track.up.dropBefore(from);
    track.down.dropBefore(from);
    for (std::size_t n = std::max(track.next, from); n < record.recorded(); ++n) {
        const MotionRecord::Sample& s0 = record.sample(n - first - 1);
        const MotionRecord::Sample& s1 = record.sample(n - first);
        const double a = record.displacement(s0, chain, i), b = record.displacement(s1, chain, i);
        const double t0 = s0.t, t1 = s1.t;
        for (int direction : {+1, -1}) {
            const double level = direction * band;
            const bool leaves = direction > 0 ? (a < level && b >= level) : (a > level && b <= level);
            if (!leaves) continue;
            track.of(direction).add({t0 + (t1 - t0) * (level - a) / (b - a), n});
        }
    }
    track.next = record.recorded();
    return track;
}

std::optional<double> DelayMeter::delay(const MotionRecord& record, int chain, int from, int to) {
    if (record.resets() != resets_) {
        tracks_.clear();
        last_.reset();
        resets_ = record.resets();
    }
    if (!record.holds(chain, from) || !record.holds(chain, to)) return std::nullopt;
    if (from == to) return 0.0;
    const std::size_t first = record.recorded() - record.size();
    if (last_ && last_->recorded == record.recorded() && last_->first == first && last_->chain == chain && last_->from == from &&
        last_->to == to) {
        return last_->delay;
    }
    // From an equal phase of `to`, back along the chain, neighbour by neighbour: each takes its
    // departure of the same direction nearest in time, which must be nearer than half the least
    // time between two departures of one direction of any particle on the way, or the wave
    // cannot be followed there (its equal phase has not come yet, or went before the record
    // began). The latest phase of `to` that can be followed all the way wins.
    const int stride = from < to ? -1 : +1;
    Track& last = catchUp(record, chain, to);
    double least = std::min(last.up.leastSpacing(), last.down.leastSpacing());
    std::vector<Track*> along;
    for (int i = to + stride; i != from + stride; i += stride) {
        along.push_back(&catchUp(record, chain, i));
        least = std::min({least, along.back()->up.leastSpacing(), along.back()->down.leastSpacing()});
    }
    std::optional<double> found;
    // `to`'s departures of both directions, latest first.
    auto up = last.up.events.rbegin(), down = last.down.events.rbegin();
    while (!found && (up != last.up.events.rend() || down != last.down.events.rend())) {
        const bool upward = down == last.down.events.rend() || (up != last.up.events.rend() && up->sample > down->sample);
        const int direction = upward ? +1 : -1;
        const Event start = upward ? *up++ : *down++;
        Event at = start;
        bool followed = true;
        for (Track* here : along) {
            const Event* best = here->of(direction).nearest(at.t);
            if (!best || std::fabs(best->t - at.t) >= least / 2) {
                followed = false;
                break;
            }
            at = *best;
        }
        if (followed) found = start.t - at.t;
    }
    last_ = Measured{record.recorded(), first, chain, from, to, found};
    return found;
}

}  // namespace ondes
