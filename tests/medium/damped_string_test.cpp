// The laboratory's string against the wave equation: a pulse carried without distortion at the
// Courant number 1, the energy kept without damping, every oscillation decaying as e^(-γt),
// nothing sent back by an open end. Values worked out from d'Alembert's solution and from the
// energy of a string, not from the scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "medium/damped_string.h"

namespace ondes {
namespace {

constexpr int N = 200;
constexpr double dx = 0.1;  // cm
constexpr double L = N * dx;

// A half-sine pulse of height A and duration D leaving at time 0.
struct Pulse {
    double A, D;
    double operator()(double t) const { return t > 0 && t < D ? A * std::sin(std::numbers::pi * t / D) : 0.0; }
};

TEST(DampedString, CarriesAPulseUndistortedAtEveryCelerity) {
    for (double v : {0.5, 1.3, 2.0, 7.5, 20.0}) {
        SCOPED_TRACE(v);
        DampedString s(N, dx, v);
        const Pulse p{1.0, 2.0 / v};  // 2 cm long
        const DampedString::Source source = p;
        // d'Alembert: until it reaches the far end, particle i is where the source was i dx / v before.
        const double reach = (L - 2.5) / v;
        for (double t = 0.37 / v; t < reach; t += 1.9 / v) {
            s.advanceTo(t, source);
            const double tn = s.latticeTime();
            double worst = 0;
            for (int i = 0; i <= N; ++i) worst = std::max(worst, std::fabs(s.latticeNow()[i] - p(tn - i * dx / v)));
            ASSERT_LT(worst, 1e-12) << "at t = " << tn;
        }
    }
}

TEST(DampedString, ShowsTheClocksTimeBetweenTwoSubSteps) {
    // A slow string: a sub-step of 0.2 s, twenty-five clock steps of 0.008 s. What is shown in
    // between lies on the straight line from one sub-step to the next, and moves at every step.
    DampedString s(N, dx, 0.5);
    const DampedString::Source ramp = [](double t) { return 0.1 * t; };
    double before = 0;
    for (int k = 1; k <= 50; ++k) {
        const double t = 0.008 * k;
        s.advanceTo(t, ramp);
        EXPECT_DOUBLE_EQ(s.time(), t);
        const double tn = s.latticeTime();
        EXPECT_GE(tn, t - 1e-12);
        EXPECT_LT(tn - t, 0.2 + 1e-12);
        const double f = (tn - t) / 0.2;
        EXPECT_NEAR(s.displacement(0), s.latticeNow()[0] - f * (s.latticeNow()[0] - s.latticeBefore()[0]), 1e-15);
        EXPECT_NEAR(s.displacement(0), 0.1 * t, 1e-12);  // a straight motion is shown exactly
        EXPECT_GT(s.displacement(0), before);
        before = s.displacement(0);
    }
}

// The energy per unit of linear density: kinetic ½ ẏ² and elastic ½ v² y'², summed over the
// string, with the velocity and the slope of finite differences.
double energy(const DampedString& s) {
    const std::vector<double>& now = s.latticeNow();
    const std::vector<double>& before = s.latticeBefore();
    const double dt = s.subStep(), v = s.celerity();
    double e = 0;
    for (int i = 0; i <= N; ++i) {
        const double w = i == N ? 0.5 : 1;  // the far end holds half a spacing of string
        e += w * 0.5 * std::pow((now[i] - before[i]) / dt, 2) * dx;
    }
    for (int i = 0; i < N; ++i) e += 0.5 * v * v * std::pow((now[i + 1] - now[i]) / dx, 2) * dx;
    return e;
}

TEST(DampedString, KeepsItsEnergyOverFiftyRoundTripsWithAFixedOrAFreeEnd) {
    for (FarEnd end : {FarEnd::Fixed, FarEnd::Free}) {
        SCOPED_TRACE(end == FarEnd::Fixed ? "fixed" : "free");
        const double v = 2;
        DampedString s(N, dx, v);
        s.setFarEnd(end);
        const Pulse p{1.0, 2.0};  // 4 cm long; the source end rests once it has left
        const DampedString::Source source = p;
        // With no damping, a pulse travelling on its own holds as much kinetic as elastic
        // energy, (π A / D)² v D / 2 in all: read once it is wholly on the string.
        s.advanceTo(3.0, source);
        const double first = energy(s);
        const double expected = v * v * std::pow(std::numbers::pi * p.A / (v * p.D), 2) * (v * p.D) / 2;
        EXPECT_NEAR(first, expected, 0.01 * expected);
        double worst = 0;
        const double roundTrip = 2 * L / v;
        for (double t = 3.0; t < 50 * roundTrip; t += 0.731) {
            s.advanceTo(t, source);
            // Only while the pulse is whole and away from both ends: its 4 cm along the way there
            // and back, unfolded, within (1, L - 1) or (L + 1, 2L - 1).
            const double front = std::fmod(s.latticeTime() * v, 2 * L), back = front - v * p.D;
            const bool there = back > 1 && front < L - 1, returning = back > L + 1 && front < 2 * L - 1;
            if (!there && !returning) continue;
            worst = std::max(worst, std::fabs(energy(s) - first) / first);
        }
        EXPECT_LT(worst, 0.01);
        std::printf("measured energy, %s end: %.6f at first (theory %.6f), drifting by %.2e at most over 50 round trips\n",
                    end == FarEnd::Fixed ? "fixed" : "free", first, expected, worst);
    }
}

TEST(DampedString, EveryOscillationDecaysAsExpOfMinusGammaT) {
    // A pulse sent along a string fixed at both ends, whose source then rests: every mode it
    // sets ringing is an oscillation (the damping below the lowest mode's ω = π v / L), and
    // each decays as e^(-γt), so the energy as e^(-2γt), whatever the sub-step: on slow and on
    // fast strings alike.
    struct Case {
        double v, gamma;
    };
    for (const Case c : {Case{0.5, 0.01}, Case{2, 0.01}, Case{2, 0.05}, Case{20, 0.05}, Case{20, 0.3}}) {
        {
            const double v = c.v, gamma = c.gamma;
            SCOPED_TRACE(testing::Message() << "v " << v << ", gamma " << gamma);
            // Well below the lowest mode's ω, so that a round trip is about its period.
            ASSERT_LT(gamma, std::numbers::pi * v / L / 4);
            DampedString s(N, dx, v);
            s.setDamping(gamma);
            const Pulse p{1.0, 4.0 / v};
            const DampedString::Source source = p;
            // Averaged over a round trip, the fundamental's period, so that the exchange between
            // kinetic and elastic energy is taken whole.
            const double trip = 2 * L / v;
            auto mean = [&](double from) {
                double sum = 0;
                int n = 0;
                for (double t = from; t < from + trip; t += s.subStep()) {
                    s.advanceTo(t, source);
                    sum += energy(s);
                    ++n;
                }
                return sum / n;
            };
            const double t1 = p.D + trip, t2 = t1 + std::min(3 / gamma, 40 * trip);
            const double e1 = mean(t1);
            const double e2 = mean(t2);
            const double expected = std::exp(-2 * gamma * (t2 - t1));
            EXPECT_NEAR(e2 / e1, expected, 0.02 * expected);
        }
    }
}

TEST(DampedString, AnOpenEndSendsNothingBack) {
    for (double v : {0.5, 4.0, 20.0}) {
        SCOPED_TRACE(v);
        DampedString s(N, dx, v);
        s.setFarEnd(FarEnd::Open);
        const Pulse p{1.0, 1.5 / v};
        const DampedString::Source source = p;
        // Long after the pulse reached the end, the string is at rest.
        s.advanceTo((L + 1.5 + 10) / v, source);
        double worst = 0;
        for (int i = 0; i <= N; ++i) worst = std::max(worst, std::fabs(s.latticeNow()[i]));
        EXPECT_LT(worst, 1e-12);
    }
}

TEST(DampedString, ACelerityChangedOnTheWayKeepsWhatIsShown) {
    DampedString s(N, dx, 2);
    const Pulse p{1.0, 1.0};
    const DampedString::Source source = p;
    s.advanceTo(3.123, source);
    std::vector<double> shown;
    for (int i = 0; i <= N; ++i) shown.push_back(s.displacement(i));
    s.setCelerity(5);
    for (int i = 0; i <= N; ++i) EXPECT_NEAR(s.displacement(i), shown[static_cast<std::size_t>(i)], 1e-12) << i;
    EXPECT_DOUBLE_EQ(s.subStep(), dx / 5);
}

}  // namespace
}  // namespace ondes
