// The wave-superposition screens to the twip: two sinusoidal waves travel in opposite
// directions over a grid, and their sum is a standing wave.
#include <gtest/gtest.h>

#include <cmath>

#include "experiments/superposition/wave_superposition.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

struct Expected {
    const char* screen;
    bool fronts;
    float amplitude;
    float margin;                // amplitude = Frame1.Height / 2 - margin
    float rest1, rest2, rest3;   // Tops at rest of wave 1, wave 2, the sum
    float start1, start2, start3;  // Tops after init_scene
    float grid[5];               // Line4 ordinates
    float firstLine2, line2Step; // Line2(1) abscissa and spacing
};
void PrintTo(const Expected& v, std::ostream* os) { *os << v.screen; }

const Expected screens[] = {
    {"sup_ondes", false, 2867.5f, 200, 3067.5f, 3067.5f, 3067.5f, 3067.5f, 3067.5f, 3067.5f,
     {267.5f, 1701.25f, 3135, 4568.75f, 6002.5f}, 1537.5f, 1470},
    {"sup_ondes2", true, 2967.5f, 100, 3135, 3000, 3067.5f, 2967.5f, 3035, 3102.5f,
     {167.5f, 1651.25f, 3135, 4618.75f, 6102.5f}, 1470, 1470},
};

struct WaveScreens : ::testing::TestWithParam<Expected>, ChainSession<WaveSuperposition> {
    const Expected& e = GetParam();
    WaveScreens() : ChainSession(GetParam().screen) {}

    // Where each wave puts marker i at the clock now, as the design's formulas say.
    float wave1(int i) const {
        const double t = f->clock(), x = 147.0 * i;
        if (e.fronts && x > t * 1176.0) return e.rest1;
        return static_cast<float>(-e.amplitude / 2 * std::sin(6.28 * (t / 5 - x / 5880)) + e.rest1);
    }
    float wave2(int i) const {
        const double t = f->clock(), x = 147.0 * i;
        if (e.fronts && x < 11760 - 5880 * t / 5) return e.rest2;
        return static_cast<float>(-e.amplitude / 2 * std::sin(6.28 * ((t / 5 - 2) + x / 5880)) + e.rest2);
    }
};

TEST_P(WaveScreens, LoadsFlatWithTheGridAndTheEmphasisedSumMarkers) {
    EXPECT_TRUE(f->shown());
    EXPECT_FALSE(f->timer1().enabled());
    EXPECT_EQ(f->amplitude_twips(), e.amplitude);
    for (int i = 0; i <= 80; ++i) {
        SCOPED_TRACE(i);
        const struct {
            const Shape& s;
            float top;
            Colour fill;
        } rows[] = {{f->Shape1(i), e.start1, colours::green},
                    {f->Shape2(i), e.start2, colours::yellow},
                    {f->Shape3(i), e.start3, colours::magenta}};
        for (const auto& r : rows) {
            EXPECT_EQ(r.s.left(), 147.0f * i);
            EXPECT_EQ(r.s.top(), r.top);
            EXPECT_EQ(r.s.backColor(), r.fill);
            EXPECT_EQ(r.s.backStyle(), 1);
        }
        EXPECT_EQ(f->Shape1(i).shape(), 3);
        EXPECT_EQ(f->Shape2(i).shape(), 3);
        const bool node = i % 20 == 10, antinode = i % 20 == 0 && i > 0;
        EXPECT_EQ(f->Shape3(i).borderWidth(), node || antinode ? 3 : 1);
        EXPECT_EQ(f->Shape3(i).shape(), antinode ? 5 : 3);
    }
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const Line& l = f->Line4(i);
        EXPECT_EQ(l.y1(), e.grid[i]);
        EXPECT_EQ(l.y2(), e.grid[i]);
        EXPECT_EQ(l.x1(), 0);
        EXPECT_EQ(l.x2(), 11760);
        EXPECT_EQ(l.borderColor(), colours::windowText);
        EXPECT_EQ(l.borderWidth(), 1);
    }
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const Line& l = f->Line2(i);
        EXPECT_EQ(l.x1(), e.firstLine2 + e.line2Step * (i - 1));
        EXPECT_EQ(l.x2(), l.x1());
        EXPECT_EQ(l.y1(), e.grid[0]);
        EXPECT_EQ(l.y2(), e.grid[4]);
        EXPECT_EQ(l.borderWidth(), 1);
    }
    // The middle grid line runs through the centres of the sum markers at rest.
    EXPECT_EQ(e.rest3 + 135 / 2.0f, e.grid[2]);
    EXPECT_EQ(f->Shape1(81).shape(), 0);
    EXPECT_EQ(f->Shape1(81).backStyle(), 0);
}

TEST_P(WaveScreens, TheFirstStepDrawsTheWavesAtTheFirstIncrement) {
    step();
    EXPECT_EQ(f->clock(), 0.008f);
    int onWave1 = 0, onWave2 = 0;
    for (int i = 0; i <= 80; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f->Shape1(i).top(), wave1(i));
        EXPECT_EQ(f->Shape2(i).top(), wave2(i));
        onWave1 += f->Shape1(i).top() != e.rest1;
        onWave2 += f->Shape2(i).top() != e.rest2;
        EXPECT_EQ(f->Shape3(i).top(), static_cast<float>(f->Shape1(i).top() + f->Shape2(i).top() - e.amplitude - e.margin));
    }
    if (e.fronts) {
        // Only the two end markers have been reached; the rest jump to their rest places.
        EXPECT_EQ(onWave1, 1);
        EXPECT_EQ(onWave2, 1);
        EXPECT_NE(f->Shape1(0).top(), e.rest1);
        EXPECT_NE(f->Shape2(80).top(), e.rest2);
        EXPECT_EQ(f->Shape3(40).top(), e.rest3);
    } else {
        EXPECT_GT(onWave1, 70);
        EXPECT_GT(onWave2, 70);
    }
}

TEST_P(WaveScreens, AtSpeedZeroTheWavesStandStillAndANewSpeedActsOneStepLater) {
    restartAt(0);
    step();
    const std::vector<float> still = tops(f->Shape3);
    step(5);
    EXPECT_EQ(f->clock(), 0);
    EXPECT_EQ(tops(f->Shape3), still);
    f->speedBar().setValue(100);
    step();
    EXPECT_EQ(f->clock(), 0);
    step();
    EXPECT_EQ(f->clock(), 0.2f);
}

TEST_P(WaveScreens, OnceBothWavesCoverTheMediumTheSumIsAStandingWave) {
    restartAt(10);  // 0.02 a step: 250 samples a period
    while (f->clock() < 10.05f) step();
    const int nodes[] = {10, 30, 50, 70}, antinodes[] = {20, 40, 60};
    float lo[81], hi[81];
    for (int i = 0; i <= 80; ++i) lo[i] = hi[i] = f->Shape3(i).top();
    for (int n = 0; n < 260; ++n) {  // a little over a period
        step();
        for (int i = 0; i <= 80; ++i) {
            lo[i] = std::min(lo[i], f->Shape3(i).top());
            hi[i] = std::max(hi[i], f->Shape3(i).top());
        }
    }
    for (int i : nodes) {
        EXPECT_LT(std::max(hi[i] - e.rest3, e.rest3 - lo[i]), 0.003 * e.amplitude) << i;
    }
    for (int i : antinodes) {
        SCOPED_TRACE(i);
        // The centres reach the outer grid lines, within a sample's worth.
        EXPECT_NEAR(lo[i] + 67.5f, e.grid[0], 0.002 * e.amplitude);
        EXPECT_NEAR(hi[i] + 67.5f, e.grid[4], 0.002 * e.amplitude);
    }
}

TEST_P(WaveScreens, TheSumIsTheReadBackTopsInEveryView) {
    restartAt(25);
    for (OptionButton* o : {f->Option1, f->Option2, f->Option3, f->Option4, f->Option5}) {
        SCOPED_TRACE(o->name());
        press(o);
        const std::vector<float> before = tops(f->Shape1);
        step(7);
        EXPECT_NE(tops(f->Shape1), before);  // hidden or not, the chains move
        for (int i = 0; i <= 80; ++i) {
            const float both = f->Shape2(i).top() + f->Shape1(i).top();
            ASSERT_EQ(f->Shape3(i).top(), static_cast<float>((both - e.amplitude) - e.margin)) << i;
            ASSERT_EQ(f->Shape1(i).top(), wave1(i)) << i;
            ASSERT_EQ(f->Shape2(i).top(), wave2(i)) << i;
        }
    }
}

TEST_P(WaveScreens, DepartWhileRunningStartsAgainFromTheDesignPlaces) {
    press(f->depart_cmd);
    tick(30);
    ASSERT_GT(f->clock(), 0.2f);
    press(f->depart_cmd);
    EXPECT_TRUE(f->timer1().enabled());
    EXPECT_EQ(f->clock(), 0);
    EXPECT_EQ(f->Shape1(40).top(), e.start1);
    EXPECT_EQ(f->Shape3(40).top(), e.start3);
    tick();
    EXPECT_EQ(f->clock(), 0.008f);
    press(f->Cmd_pasapas);
    EXPECT_FALSE(f->timer1().enabled());
    EXPECT_EQ(f->clock(), 0.016f);
}

// sup_ondes2 only: the fronts set out at time 0 and meet at marker 40 at clock 5.
TEST(WaveTrains, TheFrontsMeetAtMarker40AtClock5) {
    ScreenSession s;
    auto& f = s.open<WaveSuperposition>("sup_ondes2");
    f.speedBar().setValue(50);
    s.press(f.depart_cmd);
    s.press(f.arret_cmd);
    s.press(f.Cmd_pasapas);
    while (f.clock() < 5) {
        EXPECT_EQ(f.Shape1(40).top(), 3135) << f.clock();  // not reached yet
        EXPECT_EQ(f.Shape2(40).top(), 3000) << f.clock();
        s.press(f.Cmd_pasapas);
    }
    ASSERT_LT(f.clock(), 5.1f);
    // Marker 40 is reached by both fronts; its neighbours by one each. A marker on its front
    // shows no displacement, so the one that is reached is told by its distance behind.
    for (int i = 0; i <= 80; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Shape1(i).top() == 3135, i > 40);
        EXPECT_EQ(f.Shape2(i).top() == 3000, i < 40);
    }
    // Wave 1 alone on the left, wave 2 alone on the right, in the sum.
    EXPECT_NEAR(f.Shape3(20).top() - 3067.5f, f.Shape1(20).top() - 3135, 0.01);
    EXPECT_NEAR(f.Shape3(60).top() - 3067.5f, f.Shape2(60).top() - 3000, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Both, WaveScreens, ::testing::ValuesIn(screens),
                         [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace ondes
