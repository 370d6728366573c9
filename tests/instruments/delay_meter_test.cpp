// The delay between two marked particles, measured a step at a time from what is new in the
// motion record, must be at every step exactly what a measurement of the whole record gives:
// through a record that fills and drops its oldest samples, "départ", and marks that change.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "instruments/delay_meter.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

// The whole record read afresh: each particle's departures from its rest band (1 twip), then
// the latest phase of `to` followed back to `from`, each neighbour's nearest departure of the
// same direction nearer than half the least time between two of one particle's own.
std::optional<double> wholeRecordDelay(const MotionRecord& r, int chain, int from, int to) {
    if (!r.holds(chain, from) || !r.holds(chain, to)) return std::nullopt;
    if (from == to) return 0.0;
    struct Event {
        double t;
        int direction;
    };
    auto events = [&](int i) {
        std::vector<Event> out;
        for (std::size_t k = 2; k < r.size(); ++k) {
            const double a = r.displacement(r.sample(k - 1), chain, i), b = r.displacement(r.sample(k), chain, i);
            const double t0 = r.sample(k - 1).t, t1 = r.sample(k).t;
            for (int direction : {+1, -1}) {
                const double level = direction * 1.0;
                const bool leaves = direction > 0 ? (a < level && b >= level) : (a > level && b <= level);
                if (leaves) out.push_back({t0 + (t1 - t0) * (level - a) / (b - a), direction});
            }
        }
        return out;
    };
    const int stride = from < to ? -1 : +1;
    const std::vector<Event> last = events(to);
    std::vector<std::vector<Event>> along;
    for (int i = to + stride; i != from + stride; i += stride) along.push_back(events(i));
    double least = std::numeric_limits<double>::infinity();
    auto spacing = [&](const std::vector<Event>& es) {
        for (int direction : {+1, -1}) {
            const Event* previous = nullptr;
            for (const Event& e : es) {
                if (e.direction != direction) continue;
                if (previous) least = std::min(least, e.t - previous->t);
                previous = &e;
            }
        }
    };
    spacing(last);
    for (const auto& here : along) spacing(here);
    for (auto start = last.rbegin(); start != last.rend(); ++start) {
        Event at = *start;
        bool followed = true;
        for (const auto& here : along) {
            const Event* best = nullptr;
            double gap = std::numeric_limits<double>::infinity();
            for (const Event& e : here) {
                if (e.direction == at.direction && std::fabs(e.t - at.t) < gap) gap = std::fabs(e.t - at.t), best = &e;
            }
            if (!best || gap >= least / 2) {
                followed = false;
                break;
            }
            at = *best;
        }
        if (followed) return start->t - at.t;
    }
    return std::nullopt;
}

TEST(DelayMeterTest, FollowsTheWholeRecordsMeasurementAtEveryStep) {
    enum class Act { Depart, MarkThird, Reverse, Unmark, MarkAgain };  // MarkAgain: N, unmarked before
    struct Case {
        const char* screen;
        int speed;  // 0: as the screen opens
        int chain, from, to;  // counted from the chain's first marker
        int steps;
        std::vector<std::pair<int, Act>> acts;  // before step n
        int measuredAtLeast;                    // steps with a delay
    };
    const Case table[] = {
        // A wave train from its front on, N marked again, then reversed: the wave reaches N first.
        {"Form2", 0, 0, 6, 46, 1700, {{700, Act::MarkThird}, {1000, Act::Reverse}, {1500, Act::Depart}}, 500},
        // At the slowest speed the record is full long before the front reaches N, far along.
        {"Form2", 1, 0, 60, 78, 6000, {}, 900},
        // A wavelength and a half apart on a running wave, one particle unmarked a while.
        {"Form1", 0, 0, 10, 70, 2400, {{900, Act::Unmark}, {1000, Act::MarkAgain}, {2000, Act::Depart}}, 900},
        // A pulse, and its reflection, marked right to left.
        {"Form5", 0, 2, 30, 10, 1600, {}, 800},
        // Three chains, on the first, started again while the record drops samples.
        {"sup_ondes", 0, 0, 6, 20, 2400, {{1800, Act::Depart}}, 1400},
    };
    for (const Case& c : table) {
        const std::string name = c.screen;
        ScreenSession s;
        auto& f = s.open<ExperimentScreen>(name);
        f.setMeasuresShown(true);
        if (c.speed) f.speedBar().setValue(c.speed);
        const bool chainScreen = name != "Form1" && name != "Form2";
        s.press(f.findControl(chainScreen ? "depart_cmd" : "cmd_depart"));
        s.press(f.findControl(chainScreen ? "arret_cmd" : "cmd_arret"));
        Instruments& in = f.instruments();
        const int first = f.medium().chains[static_cast<std::size_t>(c.chain)].first;
        const Instruments::Mark m{c.chain, first + c.from}, n{c.chain, first + c.to}, third{c.chain, first + c.to + 8};
        in.toggleMark(m);
        in.toggleMark(n);
        int measured = 0, dropping = 0;
        // The readout's delay against the whole record's, as the marks stand now.
        auto follows = [&](int k) {
            const auto p = in.pair();
            ASSERT_EQ(p.has_value(), in.marks().size() == 2) << name << " step " << k;
            if (!p) return;
            const Instruments::Mark a = in.marks()[0], b = in.marks()[1];
            const std::optional<double> expected = wholeRecordDelay(in.record(), a.chain, a.index, b.index);
            ASSERT_EQ(p->delay.has_value(), expected.has_value()) << name << " step " << k;
            // To the last bit: both read the same samples the same way.
            if (expected) {
                ASSERT_EQ(*p->delay, *expected) << name << " step " << k << " t = " << f.clock();
            }
        };
        std::size_t act = 0;
        for (int k = 0; k < c.steps; ++k) {
            bool acted = false;
            for (; act < c.acts.size() && c.acts[act].first == k; ++act, acted = true) {
                switch (c.acts[act].second) {
                    case Act::Depart:
                        s.press(f.findControl(chainScreen ? "depart_cmd" : "cmd_depart"));
                        s.press(f.findControl(chainScreen ? "arret_cmd" : "cmd_arret"));
                        break;
                    case Act::MarkThird: in.toggleMark(third); break;  // replaces M: N to the third
                    case Act::Reverse: {
                        const auto marks = in.marks();
                        for (const auto& old : marks) in.toggleMark(old);
                        in.toggleMark(marks[1]);
                        in.toggleMark(marks[0]);
                        break;
                    }
                    case Act::Unmark:
                    case Act::MarkAgain: in.toggleMark(n); break;
                }
            }
            if (acted) {
                ASSERT_NO_FATAL_FAILURE(follows(k)) << "before the step";
            }
            s.press(f.stepButton());
            ASSERT_NO_FATAL_FAILURE(follows(k));
            const MotionRecord& r = in.record();
            if (r.recorded() > r.size()) ++dropping;
            if (in.pair() && in.pair()->delay) ++measured;
        }
        EXPECT_EQ(act, c.acts.size()) << name;
        EXPECT_GE(measured, c.measuredAtLeast) << name;
        EXPECT_LT(measured, c.steps) << name << ": the delay waits for the wave";
        EXPECT_GT(dropping, 0) << name << ": the record should have been dropping its oldest samples";
    }
}

TEST(DelayMeterTest, StartsAfreshWithTheRecordAndAnswersOnlyForItsMarkers) {
    HeadlessPresenter presenter;
    Toolkit tk{programForms(), presenter};
    tk.start("Form1");
    auto& f = *dynamic_cast<ExperimentScreen*>(tk.find("Form1"));
    const MediumChain c = f.medium().chains.front();
    MotionRecord r;
    r.reset(f.medium());
    DelayMeter meter;
    struct Pair {
        int chain, from, to;
    };
    const Pair pairs[] = {{0, c.first + 6, c.first + 46}, {0, c.first + 30, c.first + 20}, {0, c.first + 46, c.first + 6}};
    auto run = [&](int steps) {
        for (int k = 0; k < steps; ++k) {
            tk.click(*f.stepButton());
            r.record(f.medium(), f.clock(), 8);  // short: old samples go all along
            for (const Pair& p : pairs) ASSERT_EQ(meter.delay(r, p.chain, p.from, p.to), wholeRecordDelay(r, p.chain, p.from, p.to)) << k;
        }
    };
    run(1800);
    ASSERT_TRUE(meter.delay(r, 0, c.first + 6, c.first + 46));
    EXPECT_NEAR(*meter.delay(r, 0, c.first + 6, c.first + 46), 5, 0.01);
    // The clock back to 0 without a reset: the record starts afresh and so does the meter.
    r.record(f.medium(), 0, 8);
    EXPECT_EQ(meter.delay(r, 0, c.first + 6, c.first + 46), std::nullopt);
    run(5);
    // A reset, the same number of samples recorded again: nothing of before is kept.
    r.reset(f.medium());
    run(900);
    EXPECT_EQ(meter.delay(r, 0, c.first, c.first), 0.0);
    EXPECT_EQ(meter.delay(r, 0, c.first - 1, c.first + 4), std::nullopt);
    EXPECT_EQ(meter.delay(r, 0, c.first, c.last + 1), std::nullopt);
    EXPECT_EQ(meter.delay(r, 1, c.first, c.first + 4), std::nullopt);
    EXPECT_EQ(meter.delay(r, -1, c.first, c.first + 4), std::nullopt);
}

TEST(DelayMeterTest, ForgetsTheLeastSpacingOfDeparturesTheRecordDropped) {
    // Markers moved by hand: M, P and N each jump up for 0,05 s as a wave passes every 2 s,
    // 0,15 s from one to the next; P also jumped twice 0,2 s apart at first. While the record
    // holds those two, a neighbour 0,15 s away is too far to follow; once they are gone it is not.
    HeadlessPresenter presenter;
    Toolkit tk{programForms(), presenter};
    tk.start("Form1");
    auto& f = *dynamic_cast<ExperimentScreen*>(tk.find("Form1"));
    const Medium medium = f.medium();
    const MediumChain& c = medium.chains.front();
    auto jumps = [](double t, std::vector<double> starts) {
        for (double s : starts) {
            if (t >= s && t < s + 0.05) return 128.0;
        }
        return 0.0;
    };
    MotionRecord r;
    r.reset(medium);
    DelayMeter meter;
    int waiting = 0, measured = 0;
    for (int k = 0; k <= 8 * 64; ++k) {
        const double t = k / 64.0;
        for (int p = 0; p < 3; ++p) {
            std::vector<double> starts{2 + 0.15 * p, 4 + 0.15 * p, 6 + 0.15 * p};
            if (p == 1) starts.insert(starts.end(), {0.1, 0.3});
            Shape& s = (*c.markers)(c.first + p);
            s.setTop(static_cast<float>(c.rest(c.first + p) - jumps(t, starts)));
        }
        r.record(medium, t, 3);
        const auto d = meter.delay(r, 0, c.first, c.first + 2);
        ASSERT_EQ(d, wholeRecordDelay(r, 0, c.first, c.first + 2)) << "t = " << t;
        if (t > 2.5 && t < 3.2) waiting += !d;
        if (t > 3.5) measured += d && std::fabs(*d - 0.3) < 0.02;
    }
    EXPECT_GT(waiting, 0);
    EXPECT_GT(measured, 0);
}

}  // namespace
}  // namespace ondes
