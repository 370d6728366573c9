// The motion between two marked particles, measured a step at a time from what is new in the
// motion record, must be at every step exactly what a measurement of the whole record gives:
// through a record that fills and drops its oldest samples, "départ", and marks that change.
// (What the measurement finds is checked against the physics in instruments_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "instruments/delay_meter.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

// The whole record read afresh, by a meter that has read nothing before.
std::optional<DelayMeter::Reading> wholeRecordReading(const MotionRecord& r, int chain, int from, int to) {
    DelayMeter fresh;
    return fresh.read(r, chain, from, to);
}

std::optional<double> wholeRecordDelay(const MotionRecord& r, int chain, int from, int to) {
    DelayMeter fresh;
    return fresh.delay(r, chain, from, to);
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
        DelayMeter running;  // read at every step, as the readout reads its own
        const int first = f.medium().chains[static_cast<std::size_t>(c.chain)].first;
        const Instruments::Mark m{c.chain, first + c.from}, n{c.chain, first + c.to}, third{c.chain, first + c.to + 8};
        in.toggleMark(m);
        in.toggleMark(n);
        int measured = 0, dropping = 0;
        // The running reading against the whole record's, as the marks stand now; and the
        // readout's, where there is one now.
        std::optional<DelayMeter::Reading> now;
        auto follows = [&](int k) {
            const auto p = in.pair();
            ASSERT_EQ(p.has_value(), in.marks().size() == 2) << name << " step " << k;
            now.reset();
            if (!p) return;
            const Instruments::Mark a = in.marks()[0], b = in.marks()[1];
            now = running.read(in.record(), a.chain, a.index, b.index);
            const std::optional<DelayMeter::Reading> expected = wholeRecordReading(in.record(), a.chain, a.index, b.index);
            // To the last bit: both read the same samples the same way.
            ASSERT_EQ(now, expected) << name << " step " << k << " t = " << f.clock();
            if (!expected) return;
            if (expected->motion == DelayMeter::Reading::Motion::Travelling) {
                ASSERT_TRUE(p->delay) << name << " step " << k;
                ASSERT_EQ(*p->delay, expected->delay) << name << " step " << k;
            } else {
                ASSERT_EQ(p->standing, expected->phase) << name << " step " << k;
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
            if (now) ++measured;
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
            for (const Pair& p : pairs) ASSERT_EQ(meter.read(r, p.chain, p.from, p.to), wholeRecordReading(r, p.chain, p.from, p.to)) << k;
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

TEST(DelayMeterTest, ForgetsTheLeastSpacingOfPhasesTheRecordDropped) {
    // Markers moved by hand, M, P and N, 0,15 s from one to the next, as a wave passes: P also
    // moved twice 0,1 or 0,2 s apart at first. While the record (3 s) holds those, a neighbour
    // 0,15 s away is too far to follow; once they are gone it is not.
    struct Motion {
        const char* name;
        std::function<double(int p, double t)> displacement;  // twips, of marker p at t
    };
    auto jumps = [](double t, std::vector<double> starts) {
        for (double s : starts) {
            if (t >= s && t < s + 0.05) return 128.0;
        }
        return 0.0;
    };
    const double pi = std::acos(-1.0);
    const Motion motions[] = {
        // Up for 0,05 s from rest every 2 s; P twice 0,2 s apart at first (departures).
        {"jumps", [&](int p, double t) {
             std::vector<double> starts{2 + 0.15 * p, 4 + 0.15 * p, 6 + 0.15 * p};
             if (p == 1) starts.insert(starts.end(), {0.1, 0.3});
             return jumps(t, starts);
         }},
        // Swinging through rest every second; P shaken at first, through rest every 0,1 s (passages).
        {"swings", [&](int p, double t) {
             if (p == 1 && t > 0.4 && t < 0.8) return 128 * std::sin(10 * pi * t);
             return 128 * std::sin(pi * (t - 0.15 * p));
         }},
    };
    for (const Motion& m : motions) {
        HeadlessPresenter presenter;
        Toolkit tk{programForms(), presenter};
        tk.start("Form1");
        auto& f = *dynamic_cast<ExperimentScreen*>(tk.find("Form1"));
        const Medium medium = f.medium();
        const MediumChain& c = medium.chains.front();
        MotionRecord r;
        r.reset(medium);
        DelayMeter meter;
        int waiting = 0, measured = 0;
        for (int k = 0; k <= 8 * 64; ++k) {
            const double t = k / 64.0;
            for (int p = 0; p < 3; ++p) {
                Shape& s = (*c.markers)(c.first + p);
                s.setTop(static_cast<float>(c.rest(c.first + p) - m.displacement(p, t)));
            }
            r.record(medium, t, 3);
            const auto d = meter.delay(r, 0, c.first, c.first + 2);
            ASSERT_EQ(d, wholeRecordDelay(r, 0, c.first, c.first + 2)) << m.name << " t = " << t;
            if (t > 2.5 && t < 3.2) waiting += !d;
            if (t > 3.5) measured += d && std::fabs(*d - 0.3) < 0.02;
        }
        EXPECT_GT(waiting, 0) << m.name;
        EXPECT_GT(measured, 0) << m.name;
    }
}

}  // namespace
}  // namespace ondes
