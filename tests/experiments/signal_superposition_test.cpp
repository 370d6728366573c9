// The two signal-superposition screens to the twip: two pulses cross the string from its two
// ends, and the magenta chain shows their sum on one baseline.
#include <gtest/gtest.h>

#include <cmath>

#include "experiments/superposition/signal_superposition.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

struct Expected {
    const char* screen;
    float rest;         // the signal chains' rest line
    float sumLine;      // the sum chain where no pulse is
    int signal2;        // -1 lifts, +1 lowers
    float firstStep1;   // Shape1(0) after the first step at the designed speed
    float firstStep2;   // Shape2(80)
    float firstSum0;    // Shape3(0)
    float firstSum80;   // Shape3(80)
};
void PrintTo(const Expected& v, std::ostream* os) { *os << v.screen; }

// Figures of the design with the frame of 11760 x 6135: amplitude 2567.5, wavelength 5880;
// the first step raises or lowers a covered end marker by 2567.5 sin(6.28 * 0.008 / 5), 25.8.
const Expected screens[] = {
    {"sup_signal", 5635, 5555, -1, 5609.2f, 5609.2f, 5529.2f, 5529.2f},
    {"Form4", 3067.5f, 3017.5f, +1, 3041.7f, 3093.3f, 2991.7f, 3043.3f},
};

struct SignalScreens : ::testing::TestWithParam<Expected>, ChainSession<SignalSuperposition> {
    const Expected& e = GetParam();
    SignalScreens() : ChainSession(GetParam().screen) {}

    /// Brings the clock to 6.25, where the two pulses coincide on markers 30 to 50.
    void toCoincidence() {
        restartAt(50);
        step(61);                  // 6.1
        f->speedBar().setValue(25);
        step(2);                   // + 0.1 read before the change, + 0.05
        ASSERT_NEAR(f->clock(), 6.25, 1e-5);
    }
};

TEST_P(SignalScreens, LoadsAsThreeRowsTwentyTwipsApart) {
    EXPECT_TRUE(f->shown());
    EXPECT_FALSE(f->timer1().enabled());
    EXPECT_EQ(f->clock(), 0);
    EXPECT_EQ(f->width(), 12000);
    EXPECT_EQ(f->height(), 9000);
    EXPECT_EQ(f->rest_line(), e.rest);
    for (int i = 0; i <= 80; ++i) {
        SCOPED_TRACE(i);
        const struct {
            const Shape& s;
            float top;
            Colour fill;
            int shape;
        } rows[] = {{f->Shape1(i), e.rest + 20, colours::green, 0},
                    {f->Shape2(i), e.rest - 20, colours::yellow, 0},
                    {f->Shape3(i), e.rest, colours::magenta, 2}};
        for (const auto& r : rows) {
            EXPECT_EQ(r.s.left(), 147.0f * i);
            EXPECT_EQ(r.s.top(), r.top);
            EXPECT_EQ(r.s.backColor(), r.fill);
            EXPECT_EQ(r.s.backStyle(), 1);
            EXPECT_EQ(r.s.shape(), r.shape);
            EXPECT_EQ(r.s.width(), 135);
            EXPECT_TRUE(r.s.visible());
        }
    }
    const Shape& spare = f->Shape1(81);
    EXPECT_EQ(spare.left(), 0);
    EXPECT_EQ(spare.top(), 0);
    EXPECT_EQ(spare.backStyle(), 0);
    EXPECT_TRUE(f->Option5->value());
}

TEST_P(SignalScreens, TheFirstStepMovesOnlyTheTwoEndMarkers) {
    step();
    EXPECT_EQ(f->clock(), 0.008f);
    EXPECT_NEAR(f->Shape1(0).top(), e.firstStep1, 0.05);
    EXPECT_NEAR(f->Shape2(80).top(), e.firstStep2, 0.05);
    EXPECT_NEAR(f->Shape3(0).top(), e.firstSum0, 0.05);
    EXPECT_NEAR(f->Shape3(80).top(), e.firstSum80, 0.05);
    for (int i = 1; i <= 79; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f->Shape1(i).top(), e.rest);
        EXPECT_EQ(f->Shape2(i).top(), e.rest);
        EXPECT_EQ(f->Shape3(i).top(), e.sumLine);
    }
    EXPECT_EQ(f->Shape1(80).top(), e.rest);
    EXPECT_EQ(f->Shape2(0).top(), e.rest);
}

TEST_P(SignalScreens, AtSpeedZeroTheEndMarkersAreCoveredWithoutDisplacementAndTheSumStaysOnItsLine) {
    restartAt(0);
    for (int n = 0; n < 3; ++n) {
        step();
        EXPECT_EQ(f->clock(), 0);
        // Both bounds count: the fronts stand on markers 0 and 80, which do not move.
        EXPECT_EQ(f->Shape1(0).top(), e.rest);
        EXPECT_EQ(f->Shape2(80).top(), e.rest);
        for (int i = 0; i <= 80; ++i) EXPECT_EQ(f->Shape3(i).top(), e.sumLine) << i;
    }
}

TEST_P(SignalScreens, ANewSpeedShowsFromTheSecondStep) {
    step();
    f->speedBar().setValue(50);
    step();
    EXPECT_EQ(f->clock(), 0.008f + 0.008f);
    step();
    EXPECT_EQ(f->clock(), 0.008f + 0.008f + 0.1f);
}

TEST_P(SignalScreens, WhereThePulsesCoincideTheySumUp) {
    toCoincidence();
    const double A = 2567.5;
    // Both pulses span markers 30 to 50; the second is the first's mirror image.
    for (int i = 30; i <= 50; ++i) {
        SCOPED_TRACE(i);
        const double d1 = f->Shape1(i).top() - e.rest, d2 = f->Shape2(i).top() - e.rest;
        EXPECT_NEAR(d1, -e.signal2 * d2, 4.2);  // equal (constructive), opposite (destructive); 6.28 is not 2 pi
        EXPECT_NEAR(f->Shape3(i).top(), e.sumLine + d1 + d2, 0.01);
    }
    EXPECT_NEAR(f->Shape1(40).top(), e.rest - A, 0.5);
    if (e.signal2 < 0) {
        EXPECT_NEAR(f->Shape3(40).top(), 420, 0.5);  // twice the height of one pulse
        EXPECT_NEAR(f->Shape3(35).top(), 1922.6, 0.5);
        EXPECT_NEAR(f->Shape3(45).top(), 1922.6, 0.5);
        EXPECT_NEAR(f->Shape3(30).top(), 5550.9, 0.5);
        EXPECT_NEAR(f->Shape3(50).top(), 5550.9, 0.5);
    } else {
        EXPECT_NEAR(f->Shape2(40).top(), e.rest + A, 0.5);
        for (int i = 30; i <= 50; ++i) EXPECT_NEAR(f->Shape3(i).top(), e.sumLine, 4.2) << i;  // 6.28 is not 2 pi
        EXPECT_NEAR(f->Shape3(30).top(), 3013.4, 0.2);
        EXPECT_NEAR(f->Shape3(50).top(), 3021.6, 0.2);
    }
}

TEST_P(SignalScreens, TheSumHasOneBaselineAndNoJumpWhereAPulseArrives) {
    // Over the whole run at the designed speed: everywhere the sum is its line plus the two
    // displacements, and a marker the pulse starts to cover moves by no more than a step's worth.
    // The first step leaves the start rows: markers 0 and 80 are covered from it on.
    step();
    std::vector<float> before = tops(f->Shape3);
    std::vector<bool> covered(81, false);
    covered[0] = covered[80] = true;
    double largestEntry = 0;
    int entries = 0;
    while (f->clock() < 12.6f) {
        step();
        for (int i = 0; i <= 80; ++i) {
            const double d1 = f->Shape1(i).top() - e.rest, d2 = f->Shape2(i).top() - e.rest;
            ASSERT_NEAR(f->Shape3(i).top(), e.sumLine + d1 + d2, 0.01) << "marker " << i << " at " << f->clock();
            if (!covered[i] && (d1 != 0 || d2 != 0)) {
                covered[i] = true;
                ++entries;
                largestEntry = std::max(largestEntry, static_cast<double>(std::abs(f->Shape3(i).top() - before[i])));
            }
        }
        before = tops(f->Shape3);
    }
    EXPECT_EQ(entries, 79);
    // A front moves a marker by 25.8 twips in its first step; on marker 40 both fronts arrive
    // together. A tear of 100 or 160 twips fails.
    EXPECT_LT(largestEntry, 2 * 26.0);
}

TEST_P(SignalScreens, AfterBothPulsesHaveLeftEveryMarkerStaysOnItsLineWhileTheClockRuns) {
    expectStillOnceRunPast(12.5f, 30, {e.rest, e.rest, e.sumLine});
    EXPECT_TRUE(f->timer1().enabled());
}

TEST_P(SignalScreens, TheSumIsComputedFromHiddenMarkersAlike) {
    toCoincidence();
    const std::vector<float> shown = tops(f->Shape3);
    reopen();
    press(f->Option4);  // "Superposition": the two signal chains hidden
    ASSERT_FALSE(f->Shape1(40).visible());
    toCoincidence();
    EXPECT_EQ(tops(f->Shape3), shown);
}

TEST_P(SignalScreens, TheSpareMarkerIsNeverTouched) {
    const Shape& spare = f->Shape1(81);
    for (OptionButton* o : {f->Option1, f->Option2, f->Option3, f->Option4}) {
        press(o);
        step(40);
        EXPECT_TRUE(spare.visible());
        EXPECT_EQ(spare.top(), 0);
        EXPECT_EQ(spare.left(), 0);
        EXPECT_EQ(spare.backStyle(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, SignalScreens, ::testing::ValuesIn(screens),
                         [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace ondes
