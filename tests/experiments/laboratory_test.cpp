// The laboratory (`labo`) measured as a class measures it: its instruments' marks and delay,
// the tables it writes for the spreadsheet read back the French way, its markers. The values
// are those of the theory: the celerity set, λ = v·T, the reflections at the three ends, the
// nodes of a string's n-th mode at k L / n, a decay as e^(-γt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "commands/data_table.h"
#include "commands/prepared_screen.h"
#include "experiments/laboratory/laboratory.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

constexpr double L = 20;  // cm: 200 spacings of 1 mm

// A CSV as a French spreadsheet reads it: a byte-order mark, ";" between fields, decimal commas.
std::vector<std::vector<double>> readBack(const std::string& csv) {
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    std::istringstream in(csv.substr(3));
    std::string line;
    std::getline(in, line);  // the header
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<double> row;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ';')) {
            EXPECT_EQ(cell.find('.'), std::string::npos) << cell;
            std::replace(cell.begin(), cell.end(), ',', '.');
            row.push_back(std::stod(cell));
        }
        rows.push_back(row);
    }
    return rows;
}

struct Lab : ::testing::Test, ScreenSession {
    Laboratory* f = nullptr;

    Laboratory& openLab(const LabSettings& s) {
        f = &open<Laboratory>(laboratoryScreen);
        std::string why;
        tk.act(*f, [&] { why = f->apply(s); });
        EXPECT_EQ(why, "");
        return *f;
    }
    void speed(int value) { f->speedBar().setValue(value); }
    void step() { press(f->Cmd_pasapas); }
    void runTo(double t) {
        while (f->clock() < t - 1e-9) step();
    }
    /// Particle i's displacement in cm, as the instruments and the tables read it: from its marker.
    double y(int i) const {
        const Medium m = f->medium();
        return m.displacement(m.chains[0], i) / twipsPerCm;
    }
    /// The string as the marker table has it, through its CSV: x and y of each particle, in cm.
    std::vector<std::vector<double>> table() const { return readBack(csvText(markerTable(*f))); }
    void mark(int i, int j) {
        tk.act(*f, [&] {
            f->setMeasuresShown(true);
            f->instruments().toggleMark({0, i});
            f->instruments().toggleMark({0, j});
        });
    }
};

// ---- Celerity: a pulse timed between two marks ----

TEST_F(Lab, APulseTimedBetweenTwoMarksGivesTheCeleritySet) {
    for (double v : {0.5, 1.0, 2.0, 3.7, 5.0, 10.0, 20.0}) {
        SCOPED_TRACE(v);
        // A pulse 2 cm long, past M (particle 20) and N (particle 180), 16 cm apart; the open end
        // sends nothing back. Clock steps of at most a 400th of the delay.
        openLab({.source = SourceKind::Pulse, .amplitude = 1, .duration = 2 / v, .celerity = v, .end = FarEnd::Open});
        const double tau = 16 / v;
        speed(std::clamp(static_cast<int>(std::floor(1.25 * tau)), 1, 100));
        mark(20, 180);
        runTo((18.5 + 2) / v);
        const auto p = f->instruments().pair();
        ASSERT_TRUE(p && p->delay && p->celerityCmPerS) << f->instruments().readout();
        EXPECT_NEAR(p->distanceCm, 16, 1e-4);
        EXPECT_NEAR(*p->celerityCmPerS, v, 0.01 * v);
        std::printf("measured celerity: set %.2f cm/s, d = %.3f cm, tau = %.4f s, d/tau = %.4f cm/s (%+.3f %%)\n", v,
                    p->distanceCm, *p->delay, *p->celerityCmPerS, 100 * (*p->celerityCmPerS / v - 1));
        press(f->fin_cmd);
    }
}

// ---- Wavelength: crest to crest on the oscillator's wave, in the CSV ----

// Crests (or, with `troughs`, crests and troughs) of the table's y, refined on the parabola
// through each and its two neighbours: their x in cm, along the string.
std::vector<double> extremaX(const std::vector<std::vector<double>>& rows, bool troughs) {
    std::vector<double> out;
    for (std::size_t k = 1; k + 1 < rows.size(); ++k) {
        // Columns: t, chain, marker, x, y.
        const double a = rows[k - 1][4], b = rows[k][4], c = rows[k + 1][4];
        const bool crest = b > a && b >= c && b > 0.5, trough = b < a && b <= c && b < -0.5;
        if (!crest && !(troughs && trough)) continue;
        const double dx = rows[k + 1][3] - rows[k][3];
        out.push_back(rows[k][3] + dx * (a - c) / (2 * (a - 2 * b + c)));
    }
    return out;
}

struct Wave {
    double v, T;
};

// λ from the table, crest to crest where two crests fit on the string (λ up to L / 2), else
// twice from a crest to the next trough, once the wave has brought two of them onto it.
double measuredWavelength(Lab& lab, double expected) {
    const bool crestsOnly = 2 * expected <= L;
    std::vector<double> x = extremaX(lab.table(), !crestsOnly);
    for (double until = lab.f->clock() + expected / lab.f->celerity(); x.size() < 2 && lab.f->clock() < until;) {
        lab.step();
        x = extremaX(lab.table(), !crestsOnly);
    }
    EXPECT_GE(x.size(), 2u);
    if (x.size() < 2) return 0;
    return (crestsOnly ? 1 : 2) * (x.back() - x.front()) / static_cast<double>(x.size() - 1);
}

TEST_F(Lab, TheWavelengthInTheTableIsVTimesTAndBothWaysOfTheCelerityAgree) {
    for (const Wave w : {Wave{2, 1}, Wave{1.5, 2}, Wave{5, 1}, Wave{2, 4}, Wave{20, 0.5}, Wave{0.5, 20}, Wave{4, 4},
                         Wave{7.5, 4}, Wave{1.25, 20}}) {
        const double lambda = w.v * w.T;
        SCOPED_TRACE(testing::Message() << "v " << w.v << ", T " << w.T);
        openLab({.source = SourceKind::Oscillator, .amplitude = 1, .period = w.T, .celerity = w.v, .end = FarEnd::Open});
        // Fast until the wave covers the string, then at the designed speed, the marks M and N
        // 10 cm apart, for the delay and two periods more.
        speed(100);
        runTo(L / w.v);
        speed(4);
        mark(20, 120);
        runTo(L / w.v + 10 / w.v + 2 * w.T);
        const double measured = measuredWavelength(*this, lambda);
        EXPECT_NEAR(measured, lambda, 0.01 * lambda);
        // What a pupil compares: d / τ against λ / T, to the digits the readout shows.
        const auto p = f->instruments().pair();
        ASSERT_TRUE(p && p->celerityCmPerS) << f->instruments().readout();
        const std::string set = frenchNumber(w.v, 2);
        EXPECT_EQ(frenchNumber(*p->celerityCmPerS, 2), set);
        EXPECT_EQ(frenchNumber(measured / w.T, 2), set);
        const std::string readout = f->instruments().readout();
        EXPECT_NE(readout.find("v = λ / T = " + set + " cm/s"), std::string::npos) << readout;
        EXPECT_NE(readout.find("v = d / τ = " + set + " cm/s"), std::string::npos) << readout;
        EXPECT_NE(f->Label8->caption().find("= " + frenchNumber(lambda, 2) + " cm"), std::string::npos) << f->Label8->caption();
        std::printf("measured wavelength: v·T = %.2f cm, table %.4f cm (%+.3f %%); d/tau = %.4f, lambda/T = %.4f cm/s\n", lambda,
                    measured, 100 * (measured / lambda - 1), *p->celerityCmPerS, measured / w.T);
        press(f->fin_cmd);
    }
}

// ---- The three ends, a pulse followed step by step as --suivre writes it ----

struct EndCase {
    FarEnd end;
    const char* name;
};

TEST_F(Lab, APulseComesBackInvertedFromAFixedEndUprightFromAFreeOneAndNotFromAnOpenOne) {
    for (const EndCase e : {EndCase{FarEnd::Fixed, "fixed"}, EndCase{FarEnd::Free, "free"}, EndCase{FarEnd::Open, "open"}}) {
        SCOPED_TRACE(e.name);
        // A pulse of 1 cm, 1 s at 4 cm/s: past particle 100 at 2,5 s to 3,5 s, back at 7,5 s to 8,5 s.
        openLab({.source = SourceKind::Pulse, .amplitude = 1, .duration = 1, .celerity = 4, .damping = 0, .end = e.end});
        const std::vector<int> followed{100, 200};
        DataTable t = followedTable(*f, followed);
        addFollowedRow(t, *f, followed);
        while (f->clock() < 9.5) {
            step();
            addFollowedRow(t, *f, followed);
        }
        double incident = 0, back = 0, end = 0;
        for (const auto& row : readBack(csvText(t))) {
            if (row[0] < 5) incident = std::max(incident, row[1]);
            if (row[0] > 5.5 && std::fabs(row[1]) > std::fabs(back)) back = row[1];
            end = std::max(end, std::fabs(row[2]));
        }
        EXPECT_NEAR(incident, 1, 0.002);
        switch (e.end) {
            case FarEnd::Fixed:
                EXPECT_LE(back, -0.98);
                EXPECT_EQ(end, 0);
                break;
            case FarEnd::Free:
                EXPECT_GE(back, 0.98);
                EXPECT_NEAR(end, 2, 0.02);
                break;
            case FarEnd::Open: EXPECT_LT(std::fabs(back), 0.02 * incident); break;
        }
        std::printf("measured %s end: incident %.4f cm, reflected %+.4f cm (%.1f %%), far end at most %.4f cm\n", e.name, incident,
                    back, 100 * back / incident, end);
        press(f->fin_cmd);
    }
}

// ---- Mode n ----

/// The largest |y| of each particle over one period.
std::vector<double> envelope(Lab& lab, double period) {
    std::vector<double> e(lab::segments + 1, 0);
    const double end = lab.f->clock() + period;
    while (lab.f->clock() < end) {
        lab.step();
        for (int i = 0; i <= lab::segments; ++i) e[static_cast<std::size_t>(i)] = std::max(e[static_cast<std::size_t>(i)], std::fabs(lab.y(i)));
    }
    return e;
}

TEST_F(Lab, ModeNBuildsAStandingWaveWithItsNodesAtKLOverN) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const double v = 10, gamma = 0.05;
        openLab({.amplitude = 1, .celerity = v, .damping = gamma, .mode = n});
        EXPECT_EQ(f->farEnd(), FarEnd::Fixed);
        EXPECT_EQ(f->source(), SourceKind::Oscillator);
        const double T = 2 * L / (n * v);
        EXPECT_DOUBLE_EQ(f->drivePeriod(), T);
        speed(100);
        runTo(6 / gamma);  // e^(-6) of the start's transient left
        speed(std::max(1, static_cast<int>(500 * T / 400)));
        const std::vector<double> e = envelope(*this, T);
        const double top = *std::max_element(e.begin(), e.end());
        std::vector<int> nodes;
        for (int i = 2; i < lab::segments - 1; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (e[k] < e[k - 1] && e[k] <= e[k + 1] && e[k] < 0.2 * top) nodes.push_back(i);
        }
        ASSERT_EQ(nodes.size(), static_cast<std::size_t>(n - 1));
        std::string where;
        for (int k = 1; k < n; ++k) {
            const double expected = k * L / n / lab::spacing;  // particle index
            EXPECT_LE(std::fabs(nodes[static_cast<std::size_t>(k - 1)] - expected), 1.0) << "node " << k;
            where += " " + std::to_string(nodes[static_cast<std::size_t>(k - 1)]) + " (" + frenchNumber(expected, 1) + ")";
        }
        // The antinodes stand about as high as A.
        EXPECT_GT(top, 0.7);
        EXPECT_LT(top, 1.3);
        std::printf("measured mode %d: nodes at particles%s, antinodes %.3f cm\n", n, where.c_str(), top);
        press(f->fin_cmd);
    }
}

TEST_F(Lab, WithTheFinestDampingEveryModeStaysBoundedInsideTheFrame) {
    const double gamma = lab::damping.step;
    for (double v : {0.5, 2.0, 20.0}) {
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(testing::Message() << "v " << v << ", n " << n);
            openLab({.amplitude = lab::amplitude.max, .celerity = v, .damping = gamma, .mode = n});
            speed(100);
            auto highest = [&](double until) {
                double h = 0;
                while (f->clock() < until) {
                    step();
                    for (int i = 0; i <= lab::segments; ++i) h = std::max(h, std::fabs(y(i)));
                }
                return h;
            };
            runTo(4 / gamma);
            const double before = highest(5 / gamma), after = highest(6 / gamma);
            // Built (not killed by the damping), no longer growing, and inside the frame.
            EXPECT_GT(after, 0.5 * lab::amplitude.max);
            EXPECT_LT(after, 1.03 * before);
            const double frame = (f->restLine() - f->Shape1(100).height() / 2) / twipsPerCm;
            EXPECT_LT(after, frame);
            std::printf("measured finest damping, v %.1f, mode %d: highest %.3f cm, then %.3f cm (frame %.2f cm)\n", v, n, before,
                        after, frame);
            press(f->fin_cmd);
        }
    }
}

// ---- Damping: the source stopped, a standing wave decays as e^(-γt) ----

TEST_F(Lab, OnceTheSourceStopsTheWaveDecaysAsExpOfMinusGammaT) {
    for (double gamma : {0.05, 0.1, 0.3}) {
        SCOPED_TRACE(gamma);
        // Mode 3 of a string at 4 cm/s: ω = 3πv / L, well above γ.
        const int n = 3;
        const double v = 4, T = 2 * L / (n * v);
        openLab({.amplitude = 1, .celerity = v, .damping = gamma, .mode = n});
        speed(100);
        runTo(5 / gamma);
        speed(2);
        f->HScroll2->setValue(0);  // the source stops when the end next passes through rest
        while (f->stringSource().amplitude() != 0) step();
        runTo(f->clock() + T);
        // The wave's share in mode 3, (2 / L) ∫ y sin(3πx / L) dx over the markers: each mode of
        // the string is its own oscillation, so that share rings at the mode's frequency alone.
        auto share = [&] {
            double sum = 0;
            for (int i = 0; i <= lab::segments; ++i) sum += y(i) * std::sin(n * std::numbers::pi * i * lab::spacing / L) * lab::spacing;
            return 2 / L * sum;
        };
        // Its successive extrema, against e^(-γt) from the first.
        std::vector<std::pair<double, double>> peaks;
        double ya = share();
        step();
        double yb = share(), tb = f->clock();
        const double until = f->clock() + std::max(2.5 / gamma, 6 * T);
        while (f->clock() < until) {
            step();
            const double yc = share(), tc = f->clock();
            if (std::fabs(yb) >= std::fabs(ya) && std::fabs(yb) > std::fabs(yc)) peaks.emplace_back(tb, std::fabs(yb));
            ya = yb, yb = yc, tb = tc;
        }
        ASSERT_GE(peaks.size(), 6u);
        double worst = 0;
        for (const auto& [t, p] : peaks) {
            const double expected = peaks.front().second * std::exp(-gamma * (t - peaks.front().first));
            worst = std::max(worst, std::fabs(p / expected - 1));
        }
        EXPECT_LT(worst, 0.02);
        std::printf("measured decay, gamma %.2f /s: %zu extrema over %.1f s, furthest from e^(-gamma t) by %.3f %%\n", gamma,
                    peaks.size(), peaks.back().first - peaks.front().first, 100 * worst);
        press(f->fin_cmd);
    }
}

}  // namespace
}  // namespace ondes

namespace ondes {
namespace {

// ---- The screen itself ----

TEST_F(Lab, OpensAtRestWithItsSettingsShown) {
    Laboratory& lab = open<Laboratory>(laboratoryScreen);
    f = &lab;
    EXPECT_EQ(lab.caption(), "Laboratoire");
    EXPECT_TRUE(lab.shown());
    EXPECT_FALSE(lab.timer1().enabled());
    EXPECT_EQ(lab.clock(), 0);
    for (int i = 0; i <= lab::segments; ++i) {
        SCOPED_TRACE(i);
        const Shape& s = lab.Shape1(i);
        EXPECT_NEAR(s.left() + s.width() / 2, 240 + i * 1440 / 25.4, 2e-3);  // 1 mm apart
        EXPECT_FLOAT_EQ(s.top() + s.height() / 2, lab.frame1().height() / 2);
    }
    EXPECT_EQ(lab.source(), SourceKind::Oscillator);
    EXPECT_EQ(lab.farEnd(), FarEnd::Open);
    EXPECT_EQ(lab.mode(), 0);
    EXPECT_EQ(lab.Label2->caption(), "amplitude A = 1,00 cm");
    EXPECT_EQ(lab.Label3->caption(), "période T = 4,00 s (f = 0,250 Hz)");
    EXPECT_EQ(lab.Label5->caption(), "célérité v = 2,00 cm/s");
    EXPECT_EQ(lab.Label8->caption(), "λ = v·T = 2,00 × 4,00 = 8,00 cm");
    EXPECT_FALSE(lab.Label9->visible());
    EXPECT_FALSE(lab.Line1->visible());  // no clamp, no rod: the open end
    EXPECT_FALSE(lab.Line2->visible());
    // The menu's picture stays its design's: no entry was added to it.
    EXPECT_EQ(tk.find("menu")->findControl("Option12"), nullptr);
}

TEST_F(Lab, StartsStopsStepsAndComesBackToRest) {
    openLab({});
    speed(4);
    step();
    EXPECT_DOUBLE_EQ(f->clock(), 0.008);
    EXPECT_FALSE(f->timer1().enabled());
    press(f->depart_cmd);
    tick(100);
    const double ran = f->clock();
    EXPECT_NEAR(ran, 0.808, 1e-9);
    press(f->arret_cmd);
    tick(10);
    EXPECT_EQ(f->clock(), ran);
    press(f->depart_cmd);  // goes on where it stood
    tick(10);
    EXPECT_NEAR(f->clock(), ran + 0.08, 1e-9);
    EXPECT_GT(std::fabs(y(0)), 0.1);
    // The presenter's "black screen" key, as on every screen.
    EXPECT_TRUE(tk.key(*f, Key::B));
    EXPECT_FALSE(f->timer1().enabled());
    tk.act(*f, [&] { f->setMeasuresShown(true); });
    press(f->Cmd_repos);
    EXPECT_EQ(f->clock(), 0);
    EXPECT_EQ(f->instruments().clock(), 0);
    for (int i = 0; i <= lab::segments; ++i) EXPECT_EQ(y(i), 0) << i;
    EXPECT_TRUE(tk.key(*f, Key::B));
    EXPECT_TRUE(f->timer1().enabled());
    tick(5);
    EXPECT_NEAR(f->clock(), 0.04, 1e-9);
}

TEST_F(Lab, ASettingChangedOnTheWayNeverMakesTheSourceEndJump) {
    openLab({.amplitude = 1, .period = 2, .celerity = 5});
    speed(4);
    const double dt = 0.008;
    double last = y(0), highest = 0;
    // The largest move of the end in one step, for an oscillation of amplitude A and period T.
    auto stepWithin = [&](double A, double T) {
        step();
        const double now = y(0);
        EXPECT_LE(std::fabs(now - last), 2 * std::numbers::pi * A / T * dt * 1.001) << "at " << f->clock();
        last = now;
        highest = std::max(highest, std::fabs(now));
    };
    while (f->clock() < 2.5) stepWithin(1, 2);  // at a crest
    f->HScroll2->setValue(lab::amplitude.bar(2));
    f->HScroll3->setValue(lab::period.bar(1));
    highest = 0;
    while (f->clock() < 4.5) stepWithin(2, 1);
    EXPECT_NEAR(highest, 2, 0.01);  // taken at the end's pass through rest
    press(f->Option2);  // a pulse, up: it leaves when the end next passes through rest
    EXPECT_EQ(f->stringSource().kind(), SourceKind::Oscillator);
    while (f->stringSource().kind() == SourceKind::Oscillator) stepWithin(2, 1);
    EXPECT_TRUE(f->stringSource().pulseUnderWay(f->string().time()));
    highest = 0;
    const double left = f->clock();
    while (f->clock() < left + 1.5) stepWithin(2, 2);  // a half sine of 1 s: the slope of a period of 2 s
    EXPECT_NEAR(highest, 2, 0.01);
    EXPECT_FALSE(f->stringSource().pulseUnderWay(f->string().time()));
}

TEST_F(Lab, SaysWhenTheStringCannotShowTheWaveOrThePulse) {
    struct Case {
        LabSettings settings;
        bool hint;
    };
    const Case cases[] = {
        {{.period = 1, .celerity = 0.5}, true},                                       // λ = 5 spacings
        {{.period = 2, .celerity = 0.5}, false},                                      // λ = 10 spacings
        {{.source = SourceKind::Pulse, .duration = 0.5, .celerity = 0.5}, true},      // a pulse 2,5 spacings long
        {{.source = SourceKind::Pulse, .duration = 1, .celerity = 0.5}, false},       // 5 spacings
        {{.source = SourceKind::Pulse, .period = 0.5, .duration = 1, .celerity = 0.5}, false},  // T is not the pulse's
    };
    for (const Case& c : cases) {
        openLab(c.settings);
        EXPECT_EQ(f->Label9->visible(), c.hint) << f->Label8->caption();
        if (c.hint) {
            EXPECT_NE(f->Label9->caption().find("la corde ne peut pas la montrer"), std::string::npos);
        }
        press(f->fin_cmd);
    }
}

TEST_F(Lab, ModeNIsAFixedStringsDrivenByTheOscillator) {
    openLab({.source = SourceKind::Pulse, .end = FarEnd::Free});
    f->HScroll7->setValue(3);
    EXPECT_EQ(f->source(), SourceKind::Oscillator);
    EXPECT_EQ(f->farEnd(), FarEnd::Fixed);
    EXPECT_TRUE(f->Line1->visible());  // the clamp
    EXPECT_NEAR(f->drivePeriod(), 2 * L / (3 * 2.0), 1e-12);
    EXPECT_EQ(f->Label7->caption(), "mode n = 3\u00A0: T = 2L / (n·v) = 6,67 s");
    EXPECT_NE(f->Label8->caption().find("λ = 2L / n = 13,33 cm"), std::string::npos) << f->Label8->caption();
    press(f->Option6);  // a free end: no mode n any more
    EXPECT_EQ(f->mode(), 0);
    EXPECT_TRUE(f->Line2->visible());  // the rod
    f->HScroll7->setValue(2);
    press(f->Option4);  // the hand
    EXPECT_EQ(f->mode(), 0);
    // The command line's settings, refused together.
    EXPECT_NE(f->apply({.end = FarEnd::Open, .mode = 2}).find("extrémité fixe"), std::string::npos);
    EXPECT_NE(f->apply({.source = SourceKind::Pulse, .mode = 2}).find("oscillateur"), std::string::npos);
    EXPECT_NE(f->apply({.celerity = 25}).find("célérité hors de l'intervalle 0,50 à 20,00"), std::string::npos);
    EXPECT_NE(f->apply({.amplitude = -0.1}).find("amplitude"), std::string::npos);
    EXPECT_EQ(f->mode(), 0);  // nothing applied
    EXPECT_EQ(f->celerity(), 2);
}

TEST_F(Lab, TheHandMovesTheSourceEnd) {
    openLab({.source = SourceKind::Hand, .celerity = 4});
    speed(4);
    const Frame& frame = f->frame1();
    const float x0 = static_cast<float>(Laboratory::particleX(0)), line = static_cast<float>(f->restLine());
    tk.pointer(frame, PointerAction::Press, x0 + 30, line + 40);
    EXPECT_TRUE(f->timer1().enabled()) << "the hand moves in real time";
    const float up = static_cast<float>(twipsPerCm);  // 1 cm
    tk.pointer(frame, PointerAction::Move, x0 + 30, line + 40 - up);
    tick(8);  // two sub-steps of 0,025 s: the end stands where the hand holds it
    EXPECT_NEAR(y(0), 1, 1e-6);
    // Held there, the step it made runs along the string at v: 5 cm in 1,25 s.
    const double from = f->clock();
    while (f->clock() < from + 1.0) tick();
    EXPECT_LT(y(50), 0.5);
    while (f->clock() < from + 1.6) tick();
    EXPECT_NEAR(y(50), 1, 1e-6);
    tk.pointer(frame, PointerAction::Release, x0 + 30, line + 40 - up);
    tk.pointer(frame, PointerAction::Move, x0 + 30, line + 40);  // let go: the end stays
    tick(3);
    EXPECT_NEAR(y(0), 1, 1e-6);
    // Away from the end, a press is the instruments': it marks a particle.
    tk.act(*f, [&] { f->setMeasuresShown(true); });
    const Shape& p = f->Shape1(150);
    tk.pointer(frame, PointerAction::Press, p.left() + p.width() / 2, p.top() + p.height() / 2);
    tk.pointer(frame, PointerAction::Release, p.left() + p.width() / 2, p.top() + p.height() / 2);
    ASSERT_EQ(f->instruments().marks().size(), 1u);
    EXPECT_EQ(f->instruments().marks()[0].index, 150);
}

TEST_F(Lab, TheInstrumentsReadTheSettingsAsTheyChange) {
    openLab({});
    tk.act(*f, [&] { f->setMeasuresShown(true); });
    EXPECT_NE(f->instruments().readout().find("λ = 8,00 cm     T = 4,00 s     v = λ / T = 2,00 cm/s"), std::string::npos)
        << f->instruments().readout();
    f->HScroll5->setValue(lab::celerity.bar(3));
    EXPECT_NE(f->instruments().readout().find("λ = 12,00 cm"), std::string::npos) << f->instruments().readout();
    press(f->Option2);
    f->HScroll4->setValue(lab::duration.bar(0.5));
    EXPECT_NE(f->instruments().readout().find("longueur de l'ébranlement = 1,50 cm     v = 3,00 cm/s"), std::string::npos)
        << f->instruments().readout();
    // The chronophotograph of the whole string, 2 s back.
    for (int n = 0; n < 300; ++n) step();
    tk.act(*f, [&] { f->instruments().setChronophotograph(4, 0.5); });
    int ghosts = 0;
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= lab::segments; ++i) ghosts += f->instruments().ghost(k, i).visible();
    }
    EXPECT_EQ(ghosts, 4 * (lab::segments + 1));
}

TEST_F(Lab, ItsSettingsAreItsOwn) {
    ExperimentScreen& form1 = open<ExperimentScreen>("Form1");
    ScreenSettings s;
    s.lab.celerity = 3;
    EXPECT_NE(applySettings(tk, form1, s).find("ils sont ceux de «\u00A0labo\u00A0»"), std::string::npos);
    press(form1.findControl("Cmd_menu"));
    f = &open<Laboratory>(laboratoryScreen);
    s.steps = 10;
    EXPECT_EQ(applySettings(tk, *f, s), "");
    EXPECT_EQ(f->celerity(), 3);
    EXPECT_NEAR(f->clock(), 0.08, 1e-9);
}

}  // namespace
}  // namespace ondes

namespace ondes {
namespace {

// ---- What the marks read: the standing wave of mode n, and a travelling wave ----

// The line of the readout about M and N.
std::string pairLine(const std::string& readout) {
    const auto at = readout.find("M (");
    return at == std::string::npos ? readout : readout.substr(at, readout.find('\n', at) - at);
}

struct StandingCase {
    int n, m, k;
    const char* phase;  // as the readout says it
};

// Mode n built on the fixed string (v = 10 cm/s: T = 2L / (n v) = 4 / n s), its nodes at the
// particles 200 k / n: two marks in one loop move in phase, in loops either side of one node in
// opposition, with two nodes between in phase again; nothing travels, so no τ and no v = d / τ.
// At the finest damping the nodes stand still within a pixel; at 0,05 /s the small wave that
// carries the source's work along the string moves them by two pixels.
TEST_F(Lab, MarksOnModeNReadInPhaseWithinALoopAndInOppositionAcrossANode) {
    const StandingCase cases[] = {
        {1, 50, 150, "en phase"},                                                        // one loop
        {2, 20, 80, "en phase"},         {2, 50, 150, "en opposition de phase"},         // a node at 100
        {2, 150, 50, "en opposition de phase"},
        {3, 80, 120, "en phase"},        {3, 33, 100, "en opposition de phase"},         // nodes at 66,7 and 133,3
        {3, 33, 167, "en phase"},        {3, 120, 30, "en opposition de phase"},
    };
    for (const double gamma : {0.01, 0.05}) {
        for (const StandingCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "gamma " << gamma << ", mode " << c.n << ", M " << c.m << ", N " << c.k);
            const double v = 10, T = 4.0 / c.n;
            openLab({.amplitude = 1, .celerity = v, .damping = gamma, .mode = c.n});
            speed(100);
            runTo(6 / gamma);  // built: e^(-6) of the start's transient left
            speed(std::max(1, static_cast<int>(500 * T / 400)));
            mark(c.m, c.k);
            runTo(f->clock() + 2 * T);
            const std::string readout = f->instruments().readout();
            const std::string d = frenchNumber(std::abs(c.k - c.m) * lab::spacing, 2);
            EXPECT_EQ(pairLine(readout), "M (" + std::to_string(c.m) + ") et N (" + std::to_string(c.k) + ")\u00A0: d = " + d +
                                             " cm     " + c.phase);
            EXPECT_NE(readout.find("onde stationnaire\u00A0: pas de propagation"), std::string::npos) << readout;
            EXPECT_EQ(readout.find("τ ="), std::string::npos) << readout;
            EXPECT_EQ(readout.find("v = d / τ"), std::string::npos) << readout;
            press(f->fin_cmd);
        }
    }
}

// Read a step at a time, the standing wave reads as the whole record read afresh does, through a
// record that fills and drops its oldest samples: how far each particle swings is of the
// samples still there. Once read, the opposition stays at every step: just after N passes its
// rest place, before the loop beyond the node has passed its own, the motion reads as no one
// wave (the readout keeps what it read), never as a wave that travels.
TEST_F(Lab, OnModeNTheRunningReadingIsTheWholeRecordsAtEveryStep) {
    openLab({.amplitude = 1, .celerity = 10, .damping = 0.05, .mode = 2});
    speed(100);
    runTo(120);
    speed(2);
    mark(50, 150);
    DelayMeter running;
    const MotionRecord& record = f->instruments().record();
    for (int k = 1; k <= 4500; ++k) {  // 18 s of 0,004 s steps
        step();
        const auto now = running.read(record, 0, 50, 150);
        if (k >= 750) {  // a period and a half in the record
            ASSERT_TRUE(now) << "step " << k;
            EXPECT_NE(now->motion, DelayMeter::Reading::Motion::Travelling) << "step " << k;
            EXPECT_EQ(pairLine(f->instruments().readout()), "M (50) et N (150)\u00A0: d = 10,00 cm     en opposition de phase") << "step " << k;
        }
        if (k % 100) continue;
        DelayMeter fresh;
        ASSERT_EQ(now, fresh.read(record, 0, 50, 150)) << "step " << k;
    }
    EXPECT_GT(record.recorded(), record.size() + 1000);  // it has dropped its oldest samples
}

struct TravellingCase {
    double v, T, gamma;
    int m, k;
    const char* line;  // d = |k - m| mm, τ = d / v
};

// On the open string the oscillator's wave travels: τ = d / v and v = d / τ the celerity set,
// damped or not, whichever way the marks are taken.
TEST_F(Lab, MarksOnATravellingWaveReadTauAndTheCeleritySet) {
    const TravellingCase cases[] = {
        {2, 4, 0, 20, 70, "M (20) et N (70)\u00A0: d = 5,00 cm     τ = 2,50 s     v = d / τ = 2,00 cm/s"},
        {5, 2, 0.05, 150, 30, "M (150) et N (30)\u00A0: d = 12,00 cm     τ = 2,40 s     v = d / τ = 5,00 cm/s"},
        {10, 1, 0.1, 40, 190, "M (40) et N (190)\u00A0: d = 15,00 cm     τ = 1,50 s     v = d / τ = 10,00 cm/s"},
    };
    for (const TravellingCase& c : cases) {
        SCOPED_TRACE(c.line);
        openLab({.source = SourceKind::Oscillator, .amplitude = 1, .period = c.T, .celerity = c.v, .damping = c.gamma, .end = FarEnd::Open});
        speed(100);
        runTo(L / c.v);
        speed(4);
        mark(c.m, c.k);
        runTo(f->clock() + std::abs(c.k - c.m) * lab::spacing / c.v + 2 * c.T);
        EXPECT_EQ(pairLine(f->instruments().readout()), c.line);
        press(f->fin_cmd);
    }
}

}  // namespace
}  // namespace ondes
