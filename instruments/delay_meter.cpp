#include "delay_meter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ondes {

// The rule, from the motion alone.
//
// A particle's phases. It sets out from rest when it leaves its rest band (a pixel, 15 twips,
// either side of rest: a particle that moves less, as at a node, is seen still) after resting in it (two equal samples there): the time is where its motion after
// leaving meets its rest place, taken back along the next step's slope, since a screen moves a
// particle all at once when a front passes it between two steps. It passes its rest place,
// going up or down, when it goes from beyond one side of the band to beyond the other: the
// time is where its samples change sign, which for particles moving alike is the same whatever
// their amplitude.
//
// From `to`'s latest phase back to `from` (the motion as it is now), each neighbour is linked by its phase of the same
// kind and direction nearest in time, nearer than half the least time between two of one
// direction on the way (for passages: the least time between two passages either way), so
// that the wave is never taken a period short or long. A link is
//   - in phase, where the two pass their rest places at the same moment (within a hundredth of
//     the time since the particle's passage before), the same way;
//   - in opposition, where they do so at the same moment the opposite ways;
//   - across a node, where the neighbour has no phase near and the particle beyond it passes
//     its rest place (or sets out from rest) the opposite way at the same moment;
//   - across a node under which a small wave travels on (a string driven at one end, and
//     damped: its phase turns through half a period within a few particles of the node), where
//     the swings on the way dip below half the particle's and rise again past it, and the
//     particle where they are back passes the opposite way within an eighth of a period;
//   - travelling otherwise, the time between the two phases its delay.
// Where a particle's phase has no link onward, its other phases are tried, latest first: the
// delays add up link by link, as the phase is followed through each neighbour.
// All links travelling, each as long as the first (one wave, one celerity): the wave travels,
// the delay is their sum. All in phase, in opposition or across nodes: the motion stands, N in
// phase with M for an even number of oppositions and nodes, unknown where M or N is a node.
// Otherwise the motion is mixed: two waves cross between them, or one stands in part of the way.

namespace {

constexpr double band = 15;  // twips: a pixel of the design, well below any wave's amplitude

constexpr double never = std::numeric_limits<double>::infinity();

// One wave at one celerity takes the same time from each particle to the next: within this
// share of it, far above what the cubics leave (a twentieth of it at the fastest speeds), far
// below the change a second wave or a pulse the other way brings.
constexpr double sameCelerity = 2e-3;

// Seconds: a lag between two passages that is a wave's, not what finding the roots leaves.
constexpr double leastLag = 1e-6;

int sideOf(double y) { return y >= band ? +1 : y <= -band ? -1 : 0; }

}  // namespace

// Four samples and the cubic through them: a sine sampled a tenth of a period apart and more
// finely is followed to a thousandth of a step, where a straight line would be a hundredth off.
double DelayMeter::Cubic::at(double x) const {
    double sum = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        double term = y[k];
        for (std::size_t m = 0; m < 4; ++m) {
            if (m != k) term *= (x - t[m]) / (t[k] - t[m]);
        }
        sum += term;
    }
    return sum;
}

double DelayMeter::Cubic::root(double lo, double hi) const {
    // Halving the bracket: its ends' signs differ.
    double fl = at(lo);
    for (int k = 0; k < 60 && hi - lo > 1e-12; ++k) {
        const double mid = (lo + hi) / 2, fm = at(mid);
        if ((fm <= 0) == (fl <= 0)) lo = mid, fl = fm; else hi = mid;
    }
    return (lo + hi) / 2;
}

namespace {

}  // namespace

const DelayMeter::Event* DelayMeter::Series::nearest(double t) const {
    // In clock order, so the nearest is one of the two either side of t, the earlier winning a tie.
    auto at = std::lower_bound(events.begin(), events.end(), t, [](const Event& e, double v) { return e.t < v; });
    const Event* best = at != events.end() ? &*at : nullptr;
    if (at != events.begin() && (!best || std::fabs(std::prev(at)->t - t) <= std::fabs(best->t - t))) best = &*std::prev(at);
    return best;
}

double DelayMeter::Series::leastSpacing() const { return least.empty() ? never : least.front().first; }

void DelayMeter::Series::add(Event e) {
    if (!events.empty()) {
        const double spacing = e.t - events.back().t;
        while (!least.empty() && least.back().first >= spacing) least.pop_back();
        least.emplace_back(spacing, serial);
    }
    events.push_back(e);
    ++serial;
}

void DelayMeter::Series::dropBefore(std::size_t sample) {
    std::size_t dropped = 0;
    while (!events.empty() && events.front().first < sample) events.pop_front(), ++dropped;
    if (dropped == 0) return;
    // The oldest event left has no earlier one to be spaced from any more.
    const std::size_t oldest = serial - events.size();
    while (!least.empty() && least.front().second <= oldest) least.pop_front();
}

void DelayMeter::Series::clear() {
    events.clear();
    least.clear();
}

void DelayMeter::Track::forget() {
    side = 0;
    peak = swing = 0;
    rested = false;
    pending.clear();
    for (Series& s : departures) s.clear();
    for (Series& s : crossings) s.clear();
    anyCrossing.clear();
}

DelayMeter::Track& DelayMeter::catchUp(const MotionRecord& record, int chain, int i) {
    Track& track = tracks_[{chain, i}];
    const std::size_t first = record.recorded() - record.size();  // the count of sample(0)
    // Nothing is read from the record's first sample: a scene is built at rest or straight, and
    // its first step sets it moving all at once. What was read from it, or from samples the
    // record has dropped, goes.
    const std::size_t keep = first + 1;
    if (track.next < keep + 1) {
        track.forget();  // it has not read what follows what it read: start afresh
        track.next = keep + 1;
    }
    for (Series& s : track.departures) s.dropBefore(keep);
    for (Series& s : track.crossings) s.dropBefore(keep);
    track.anyCrossing.dropBefore(keep);
    auto value = [&](std::size_t n) { return static_cast<double>(record.displacement(record.sample(n - first), chain, i)); };
    auto time = [&](std::size_t n) { return record.sample(n - first).t; };
    // The cubic through the four samples from n on, and where it is 0 between two times where
    // its signs differ.
    auto cubic = [&](std::size_t n) {
        Cubic c;
        for (std::size_t k = 0; k < 4; ++k) c.t[k] = time(n + k), c.y[k] = value(n + k);
        return c;
    };
    auto finish = [&](const Track::Pending& p) {
        double t;
        if (p.kind == Crossing) {
            // The samples two either side of the change of sign.
            t = cubic(p.at - 2).root(time(p.at - 1), time(p.at));
        } else {
            // The four samples from the first out of the band, taken back to the rest place, as
            // long as they move away from it; a motion that turns already is taken where it left
            // the band.
            const Cubic c = cubic(p.at);
            const bool away = p.direction * (c.y[1] - c.y[0]) > 0 && p.direction * (c.y[2] - c.y[1]) > 0 && p.direction * (c.y[3] - c.y[2]) > 0;
            const double rest = time(track.restSample);
            if (away && p.direction * c.at(rest) <= 0) {
                t = c.root(rest, c.t[0]);
            } else {
                const double level = p.direction * band, before = value(p.at - 1), t0 = time(p.at - 1);
                t = t0 + (c.t[0] - t0) * (level - before) / (c.y[0] - before);
            }
        }
        const Event e{t, p.first, p.ready, p.direction, p.kind};
        track.of(p.kind, p.direction).add(e);
        if (p.kind == Crossing) track.anyCrossing.add(e);
    };
    auto readSample = [&](std::size_t n) {
        const double y0 = value(n - 1), y1 = value(n);
        if ((y0 <= 0) != (y1 <= 0)) {
            track.zeroSample = n;
            track.swing = track.peak;
            track.peak = 0;
        }
        track.peak = std::max(track.peak, std::fabs(y1));
        const int s0 = sideOf(y0), s1 = sideOf(y1);
        if (s1 == 0) {
            if (s0 == 0 && y1 == y0) {  // still within the band: at rest
                track.side = 0;
                track.rested = true;
                track.restSample = n;
            }
            return;
        }
        if (s0 == 0 && track.rested) {
            // Out of the band from rest: known once three more samples show how it moves.
            if (track.restSample >= keep + 1) track.pending.push_back({n + 3, Departure, s1, track.restSample - 1, n});
        } else if (track.side == -s1 && track.zeroSample > track.sideSample) {
            // Through the band from the other side: known once the sample after the change of
            // sign is in.
            const std::size_t z = track.zeroSample;
            const std::size_t from = std::min(track.sideSample, z - 2);
            if (from >= keep) track.pending.push_back({z + 1, Crossing, s1, from, z});
        }
        track.rested = false;
        track.side = s1;
        track.sideSample = n;
    };
    for (std::size_t n = track.next; n < record.recorded(); ++n) {
        readSample(n);
        // What waited for the samples in so far is known now, unless what it was read from has gone.
        for (auto p = track.pending.begin(); p != track.pending.end();) {
            if (p->ready > n) {
                ++p;
                continue;
            }
            if (p->first >= keep) finish(*p);
            p = track.pending.erase(p);
        }
    }
    track.next = record.recorded();
    return track;
}

std::optional<DelayMeter::Reading> DelayMeter::read(const MotionRecord& record, int chain, int from, int to) {
    if (record.resets() != resets_) {
        tracks_.clear();
        last_.reset();
        resets_ = record.resets();
    }
    if (!record.holds(chain, from) || !record.holds(chain, to)) return std::nullopt;
    if (from == to) return Reading{};
    const std::size_t first = record.recorded() - record.size();
    if (last_ && last_->recorded == record.recorded() && last_->first == first && last_->chain == chain && last_->from == from &&
        last_->to == to) {
        return last_->reading;
    }
    const std::optional<Reading> found = walkFrom(record, chain, from, to);
    last_ = Measured{record.recorded(), first, chain, from, to, found};
    return found;
}

std::optional<double> DelayMeter::delay(const MotionRecord& record, int chain, int from, int to) {
    const auto r = read(record, chain, from, to);
    if (!r || r->motion != Reading::Motion::Travelling) return std::nullopt;
    return r->delay;
}

std::optional<DelayMeter::Reading> DelayMeter::walkFrom(const MotionRecord& record, int chain, int from, int to) {
    if (record.size() < 3) return std::nullopt;  // no step read yet: the first is never read
    const int stride = from < to ? -1 : +1;  // from `to` back to `from`
    // Every particle on the way, and the one beyond each end: a node at an end is told by it.
    const int lo = std::min(from, to) - 1, hi = std::max(from, to) + 1;
    std::vector<Track*> tracks;
    for (int i = lo; i <= hi; ++i) tracks.push_back(record.holds(chain, i) ? &catchUp(record, chain, i) : nullptr);
    auto track = [&](int i) { return i < lo || i > hi ? nullptr : tracks[static_cast<std::size_t>(i - lo)]; };

    double leastDeparture = never, leastCrossing = never;
    for (int i = lo + 1; i <= hi - 1; ++i) {
        const Track& t = *track(i);
        leastDeparture = std::min({leastDeparture, t.departures[0].leastSpacing(), t.departures[1].leastSpacing()});
        leastCrossing = std::min(leastCrossing, t.anyCrossing.leastSpacing());
    }
    // Nearer than half the least time between two of one direction; passages alternate, so the
    // least time between two passages is that half.
    const double departureWindow = leastDeparture / 2, crossingWindow = leastCrossing;
    const double step = record.latest().t - record.sample(record.size() - 2).t;
    // At the same moment: within a hundredth of the time since the particle's passage before,
    // half a period as it moves now (not the least over the record, which a change of motion
    // keeps small until the record has dropped it).
    auto together = [&](const Track& t, const Event& at) {
        const auto& es = t.anyCrossing.events;
        auto it = std::lower_bound(es.begin(), es.end(), at.t, [](const Event& e, double v) { return e.t < v; });
        return it == es.begin() ? crossingWindow / 100 : (at.t - std::prev(it)->t) / 100;
    };

    enum class How { InPhase, Opposite, Node, Travelling };
    struct Link {
        How how;
        Event reached;
        int landed;
    };
    auto nearAny = [&](const Track& t, double at, double within) {
        for (Kind k : {Departure, Crossing}) {
            for (int d : {+1, -1}) {
                const Event* e = t.of(k, d).nearest(at);
                if (e && std::fabs(e->t - at) < within) return true;
            }
        }
        return false;
    };
    const auto past = [&](int i) { return stride < 0 ? i < from : i > from; };
    // Across the node of a standing wave under which a small wave travels on, as on a string
    // driven at one end and damped: about the node the particles' phases turn through half a
    // period within a few spacings, too fast for neighbours to pass together, while the loops
    // either side pass in opposition. From particle i, whose neighbour on is nearer the node
    // (it swings less), the swings dip to less than half of i's and rise again; the particle
    // where they are back above i's, by one spacing's rise more (as far from the node as i's
    // neighbour before it), passes the opposite way within an eighth of a period of i. A wave
    // that travels swings alike along the way, and never dips so.
    auto acrossNode = [&](int i, const Event& at, double close) -> std::optional<Link> {
        const double here = track(i)->amplitude(), next = track(i + stride)->amplitude();
        if (next >= here) return std::nullopt;
        const double beyond = 2 * here - next;
        double least = next;
        for (int q = i + 2 * stride; !past(q); q += stride) {
            const Track& t = *track(q);
            if (t.amplitude() < beyond) {
                least = std::min(least, t.amplitude());
                continue;
            }
            if (least >= here / 2) return std::nullopt;
            const Event* e = t.of(Crossing, -at.direction).nearest(at.t);
            if (e && std::fabs(e->t - at.t) <= 25 * close) return Link{How::Node, *e, q};
            return std::nullopt;
        }
        return std::nullopt;
    };
    // From particle i at its phase `at` to the next one towards `from`.
    auto link = [&](int i, const Event& at) -> std::optional<Link> {
        const int j = i + stride;
        const Track& next = *track(j);
        if (at.kind == Departure) {
            const Event* same = next.of(Departure, at.direction).nearest(at.t);
            if (same && std::fabs(same->t - at.t) < departureWindow) return Link{How::Travelling, *same, j};
            // Two pulses, up and down, that meet there and cancel: it never sets out.
            const double close = step / 100;
            if (const Track* beyond = track(j + stride); beyond && !nearAny(next, at.t, 50 * close)) {
                const Event* e = beyond->of(Departure, -at.direction).nearest(at.t);
                if (e && std::fabs(e->t - at.t) <= close) return Link{How::Node, *e, j + stride};
            }
            return std::nullopt;
        }
        if (!std::isfinite(crossingWindow)) return std::nullopt;  // no time between passages known yet
        const double close = together(*track(i), at);
        const Event* same = next.of(Crossing, at.direction).nearest(at.t);
        if (same && std::fabs(same->t - at.t) <= close) return Link{How::InPhase, *same, j};
        const Event* opposite = next.of(Crossing, -at.direction).nearest(at.t);
        if (opposite && std::fabs(opposite->t - at.t) <= close) return Link{How::Opposite, *opposite, j};
        if (auto across = acrossNode(i, at, close)) return across;
        if (same && std::fabs(same->t - at.t) < crossingWindow) return Link{How::Travelling, *same, j};
        if (const Track* beyond = track(j + stride); beyond && !nearAny(next, at.t, 50 * close)) {
            const Event* e = beyond->of(Crossing, -at.direction).nearest(at.t);
            if (e && std::fabs(e->t - at.t) <= close) return Link{How::Node, *e, j + stride};
        }
        return std::nullopt;
    };
    auto latestFirst = [](const Track& t) {
        std::vector<Event> all;
        for (const Series* s : {&t.departures[0], &t.departures[1], &t.crossings[0], &t.crossings[1]}) {
            all.insert(all.end(), s->events.begin(), s->events.end());
        }
        std::sort(all.begin(), all.end(), [](const Event& a, const Event& b) { return a.done != b.done ? a.done > b.done : a.t > b.t; });
        return all;
    };
    // From particle `start` at its phase `at` all the way to `from`; `nodeAtEnd` when `to` rests at a node.
    auto follow = [&](int start, Event at, bool nodeAtEnd) -> std::optional<Reading> {
        double delay = 0, lag0 = 0, spread = 0;
        bool travelling = false, standing = nodeAtEnd, opposite = false;
        // In-phase links' own lags: where particles stand closer than a hundredth of a half
        // period apart in time, a wave that travels links each neighbour in phase, but by the
        // same lag every time, as no standing motion does.
        double phaseLag0 = 0, phaseSpread = 0, phaseDelay = 0;
        bool allInPhase = !nodeAtEnd;
        int inPhase = 0;
        for (int i = start; i != from && !past(i);) {
            std::optional<Link> l = link(i, at);
            if (!l) {
                for (const Event& other : latestFirst(*track(i))) {
                    if (other.t == at.t && other.direction == at.direction && other.kind == at.kind) continue;
                    if ((l = link(i, other))) {
                        at = other;
                        break;
                    }
                }
            }
            if (!l) return std::nullopt;
            switch (l->how) {
                case How::Travelling: {
                    const double lag = at.t - l->reached.t;
                    if (!travelling) lag0 = lag;
                    spread = std::max(spread, std::fabs(lag - lag0));
                    travelling = true, delay += lag;
                    break;
                }
                case How::InPhase: {
                    const double lag = at.t - l->reached.t;
                    if (inPhase++ == 0) phaseLag0 = lag;
                    phaseSpread = std::max(phaseSpread, phaseLag0 != 0 ? std::fabs(lag - phaseLag0) / std::fabs(phaseLag0) : never);
                    standing = true, phaseDelay += lag;
                    break;
                }
                case How::Opposite: standing = true, opposite = !opposite, allInPhase = false; break;
                case How::Node:
                    standing = true, opposite = !opposite, allInPhase = false;
                    if (past(l->landed)) nodeAtEnd = true;  // `from` itself is the node
                    break;
            }
            at = l->reached;
            i = l->landed;
        }
        if (allInPhase && !travelling && inPhase >= 2 && std::fabs(phaseLag0) > leastLag && phaseSpread <= sameCelerity) {
            return Reading{Reading::Motion::Travelling, phaseDelay, Reading::Phase::Unknown};
        }
        // Each phase is timed to within a share of a clock step, whatever the lag: where a wave
        // takes less than a few steps from one particle to the next, that share, not the lag's,
        // is what one celerity leaves between links, though never half a link's lag, which a
        // second wave or a pulse the other way exceeds.
        const double allowed = std::min(std::fabs(lag0) / 2, std::max(sameCelerity * std::fabs(lag0), step));
        if ((travelling && standing) || spread > allowed) return Reading{Reading::Motion::Mixed, 0, Reading::Phase::Unknown};
        if (!standing) return Reading{Reading::Motion::Travelling, delay, Reading::Phase::Unknown};
        return Reading{Reading::Motion::Standing, 0, nodeAtEnd ? Reading::Phase::Unknown : opposite ? Reading::Phase::Opposite : Reading::Phase::Same};
    };

    // `to` may rest at a node: no phase of its own near its neighbours' latest, which pass their
    // rest places the opposite ways at the same moment either side of it.
    const Track* inner = track(to + stride);
    const Track* outer = track(to - stride);
    if (inner && outer && std::isfinite(crossingWindow)) {
        const auto all = latestFirst(*inner);
        const auto e = std::find_if(all.begin(), all.end(), [](const Event& x) { return x.kind == Crossing; });
        if (e != all.end()) {
            const double close = together(*inner, *e);
            const Event* o = outer->of(Crossing, -e->direction).nearest(e->t);
            if (o && std::fabs(o->t - e->t) <= close && !nearAny(*track(to), e->t, 50 * close)) {
                if (to + stride == from) return Reading{Reading::Motion::Standing, 0, Reading::Phase::Unknown};
                return follow(to + stride, *e, true);
            }
        }
    }
    // Else from `to`'s latest phase: the motion as it is now.
    const auto all = latestFirst(*track(to));
    if (all.empty()) return std::nullopt;
    return follow(to, all.front(), false);
}

}  // namespace ondes
