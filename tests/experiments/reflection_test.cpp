// The reflection screens to the twip: a crest runs to the end of the string and comes back,
// inverted at the fixed end, upright at the free end.
#include <gtest/gtest.h>

#include <cmath>

#include "experiments/reflection/reflection_screen.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

struct Expected {
    const char* screen;
    float frameLeft;
    float rest;    // Top of a marker at rest
    bool fixedEnd;
};
void PrintTo(const Expected& v, std::ostream* os) { *os << v.screen; }

const Expected screens[] = {
    {"Form5", 100, 3067.5f, true},   // mid-height of the frame
    {"Form6", 120, 5635, false},     // near its bottom, room for a crest twice as high
};

constexpr double A = 2567.5;

struct ReflectionScreens : ::testing::TestWithParam<Expected>, ChainSession<ReflectionScreen> {
    const Expected& e = GetParam();
    ReflectionScreens() : ChainSession(GetParam().screen) {}

};

TEST_P(ReflectionScreens, LoadsWithTheThreeChainsOnOneAnotherAtRest) {
    EXPECT_TRUE(f->shown());
    EXPECT_FALSE(f->timer1().enabled());
    EXPECT_EQ(f->frame1().left(), e.frameLeft);
    EXPECT_EQ(f->rest_top(), e.rest);
    for (int i = 0; i <= 80; ++i) {
        SCOPED_TRACE(i);
        for (const ControlArray<Shape>* chain : {&f->Shape1, &f->Shape2, &f->Shape3}) {
            const Shape& s = (*chain)(i);
            EXPECT_EQ(s.left(), 147.0f * i - 67.5f);  // centred on 147 i
            EXPECT_EQ(s.top(), e.rest);
            EXPECT_EQ(s.backColor(), colours::magenta);
            EXPECT_EQ(s.backStyle(), 1);
            EXPECT_EQ(s.shape(), chain == &f->Shape3 ? 2 : 0);
        }
    }
    EXPECT_EQ(f->Shape3(80).left() + 67.5f, f->frame1().width());  // the last marker on the end
    EXPECT_EQ(f->Shape1(81).left(), 0);
    EXPECT_EQ(f->Shape1(81).backStyle(), 0);
}

TEST_P(ReflectionScreens, TheFirstStepMovesMarker0OnlyAtEverySpeed) {
    for (int v = 0; v <= 50; ++v) {
        SCOPED_TRACE(v);
        restartAt(v);
        step();
        const double t = static_cast<float>(v / 500.0);
        ASSERT_EQ(f->clock(), static_cast<float>(t));
        // Marker 0 is inside the incident window from the start, both bounds counting.
        const float lifted = static_cast<float>(e.rest - A * std::sin(6.28 * t / 5));
        EXPECT_EQ(f->Shape1(0).top(), lifted);
        EXPECT_FALSE(f->Shape1(0).visible());
        EXPECT_FALSE(f->Shape2(0).visible());
        EXPECT_EQ(f->Shape3(0).top(), static_cast<float>(lifted + e.rest - e.rest));
        for (int i = 1; i <= 80; ++i) {
            ASSERT_EQ(f->Shape1(i).top(), e.rest) << i;
            ASSERT_EQ(f->Shape2(i).top(), e.rest) << i;
            ASSERT_EQ(f->Shape3(i).top(), e.rest) << i;
        }
    }
    // At speed 0 the front stands on marker 0: it belongs to the pulse, and does not move.
    restartAt(0);
    step(3);
    EXPECT_EQ(f->Shape3(0).top(), e.rest);
    EXPECT_FALSE(f->Shape1(0).visible());
    EXPECT_TRUE(f->Shape1(1).visible());
}

TEST_P(ReflectionScreens, TheEndMarkerHoldsAtAFixedEndAndRisesToTwiceTheHeightAtAFreeEnd) {
    float highest = e.rest, lowest = e.rest;
    float at1125 = 0;
    while (f->clock() < 13) {
        step();
        const float top80 = f->Shape3(80).top();
        highest = std::min(highest, top80);
        lowest = std::max(lowest, top80);
        if (std::abs(f->clock() - 11.25f) < 0.004f) at1125 = top80;
        if (e.fixedEnd) {
            ASSERT_EQ(f->Shape1(80).top(), e.rest) << f->clock();
            ASSERT_EQ(f->Shape2(80).top(), e.rest) << f->clock();
        }
    }
    if (e.fixedEnd) {
        EXPECT_EQ(highest, e.rest);
        EXPECT_EQ(lowest, e.rest);
    } else {
        EXPECT_NEAR(at1125, 500, 0.5);  // rest_top - 2 amplitude
        EXPECT_NEAR(highest, 500, 0.5);
        EXPECT_EQ(lowest, e.rest);      // never below rest
    }
}

TEST_P(ReflectionScreens, At1125TheFixedEndOverlapNearlyCancels) {
    restartAt(50);
    step(111);  // 11.1
    f->speedBar().setValue(25);
    step(2);    // + 0.1 read before the change, + 0.05
    ASSERT_NEAR(f->clock(), 11.25, 1e-5);
    // Both pulses span markers 70 to 80, the incident crest's middle on the end.
    for (int i = 70; i <= 80; ++i) {
        SCOPED_TRACE(i);
        const double d1 = f->Shape1(i).top() - e.rest, d2 = f->Shape2(i).top() - e.rest;
        if (i >= 73 && i <= 79) {  // both pulses are really there
            EXPECT_GT(std::abs(d1), 0.3 * A);
            EXPECT_GT(std::abs(d2), 0.3 * A);
        }
        EXPECT_NEAR(f->Shape3(i).top(), e.rest + d1 + d2, 0.01);
        if (e.fixedEnd) {
            EXPECT_NEAR(f->Shape3(i).top(), e.rest, 4.2);  // 6.28 is not 2 pi
        } else {
            EXPECT_NEAR(d1, d2, 4.2);  // the two crests stand on each other
        }
    }
}

TEST_P(ReflectionScreens, TheReflectedPulseComesBackInvertedOrUpright) {
    restartAt(50);
    while (f->clock() < 16) step();
    // The reflected pulse now spans about markers 32 to 52, its middle near marker 42.
    const double d = f->Shape3(42).top() - e.rest;
    EXPECT_NEAR(std::abs(d), A, 0.02 * A);
    EXPECT_EQ(d > 0, e.fixedEnd);  // Top grows downwards: a trough at the fixed end
    for (int i = 55; i <= 80; ++i) EXPECT_EQ(f->Shape3(i).top(), e.rest) << i;  // the end is behind it
}

TEST_P(ReflectionScreens, OnceThePulseHasLeftNothingMovesAgainWhileTheClockRuns) {
    expectStillOnceRunPast(22.6f, 50, {e.rest, e.rest, e.rest});
}

TEST_P(ReflectionScreens, MarkersAPulseReachedStayHiddenAfterDepartUntilTheScreenIsLeft) {
    restartAt(50);
    step(30);  // clock about 3: the front near 3528, some 24 markers reached
    const double front = 1176.0 * f->clock();
    auto reached = [&](int i) { return 147.0 * i <= front; };
    auto hidden = [&](int i) { return !f->Shape1(i).visible() && !f->Shape2(i).visible(); };
    ASSERT_TRUE(reached(23));
    for (int i = 0; i <= 80; ++i) EXPECT_EQ(hidden(i), reached(i)) << i;
    press(f->depart_cmd);  // back to time 0
    EXPECT_EQ(f->clock(), 0);
    EXPECT_EQ(f->Shape1(10).top(), e.rest);
    for (int i = 0; i <= 80; ++i) EXPECT_EQ(hidden(i), reached(i)) << i;
    for (int i = 0; i <= 80; ++i) EXPECT_TRUE(f->Shape3(i).visible()) << i;
    EXPECT_TRUE(f->Shape1(81).visible());
    reopen();
    for (int i = 0; i <= 80; ++i) EXPECT_FALSE(hidden(i)) << i;
}

INSTANTIATE_TEST_SUITE_P(Both, ReflectionScreens, ::testing::ValuesIn(screens),
                         [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace ondes
