// The wave train screen, to the twip: a disturbance spreads from the left end of a string at rest.
#include <gtest/gtest.h>

#include <cmath>

#include "experiments/propagation/form2.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

constexpr float straightTop = 2627.5f;  // Frame1.Height / 2 - 500
constexpr float restLine = 3127.5f;     // the middle of the frame's height

struct Form2Test : ::testing::Test, ScreenSession {
    Form2& f = open<Form2>("Form2");

    void step() { tk.click(*f.Cmd_pasapas); }
    // Where advance_step puts marker i at clock t, computed independently of the screen.
    static float expectedTop(double t, int i) {
        const double x = 147.0 * i, front = t * 5880 / 5;
        if (x > front) return restLine;
        return static_cast<float>(2627.5 * std::cos(6.28 * (t / 5 - x / 5880) + 3.14 / 2) + 3127.5);
    }
    void expectChainAt(double t) {
        for (int i = 0; i <= 80; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(f.Shape1(i).top(), expectedTop(t, i));
        }
    }
};

TEST_F(Form2Test, AfterLoadingTheStringLiesStraightAndStopped) {
    EXPECT_FALSE(f.timer1().enabled());
    EXPECT_EQ(f.caption(), "ébranlement");
    EXPECT_EQ(f.width(), 12000);
    for (int i = 0; i <= 80; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Shape1(i).top(), straightTop);
        EXPECT_EQ(f.Shape1(i).left(), 147.0f * i);
        EXPECT_EQ(f.Shape1(i).backColor(), i == 6 || i == 46 ? colours::red : colours::green);
        EXPECT_EQ(f.Shape1(i).backStyle(), 1);
        EXPECT_EQ(f.Shape1(i).borderColor(), colours::black);  // the design's border is kept
        EXPECT_EQ(f.Shape1(i).borderWidth(), 1);
    }
}

TEST_F(Form2Test, TheFirstStepLowersEveryMarkerBeyondTheFrontBy500) {
    step();
    EXPECT_DOUBLE_EQ(f.clock(), 0.008);
    for (int i = 1; i <= 80; ++i) EXPECT_EQ(f.Shape1(i).top(), straightTop + 500) << i;
    // Marker 0 has set off upwards.
    EXPECT_LT(f.Shape1(0).top(), restLine);
    expectChainAt(f.clock());
}

TEST_F(Form2Test, DepartRestartsTheTrainFromItsBeginning) {
    f.speedBar().setValue(50);
    for (int n = 0; n < 40; ++n) step();
    tk.click(*f.cmd_depart);
    EXPECT_TRUE(f.timer1().enabled());
    EXPECT_EQ(f.clock(), 0);
    EXPECT_EQ(f.Shape1(30).top(), straightTop);
    f.speedBar().setValue(4);
    tick();
    EXPECT_DOUBLE_EQ(f.clock(), 0.008);
    for (int i = 1; i <= 80; ++i) EXPECT_EQ(f.Shape1(i).top(), restLine) << i;
}

TEST_F(Form2Test, AtSpeedZeroFromTheStartOnlyMarker0IsOnTheWave) {
    f.speedBar().setValue(0);
    tk.click(*f.cmd_depart);
    for (int n = 0; n < 10; ++n) tick();
    EXPECT_EQ(f.clock(), 0);
    EXPECT_EQ(f.front(), 0);
    // Marker 0 stands exactly at the front: it follows the wave, not the rest line.
    EXPECT_NEAR(f.Shape1(0).top(), 3129.6, 0.05);
    for (int i = 1; i <= 80; ++i) EXPECT_EQ(f.Shape1(i).top(), restLine) << i;
}

TEST_F(Form2Test, ANewSpeedActsOnTheVeryNextStep) {
    step();
    f.speedBar().setValue(50);
    step();
    EXPECT_DOUBLE_EQ(f.clock(), 0.108);
    expectChainAt(f.clock());
}

TEST_F(Form2Test, TheFrontSpreadsAtConstantSpeedAndTheStringStaysContinuousThere) {
    int reached = 1;  // markers on the wave so far
    tk.click(*f.cmd_depart);
    for (int n = 0; n < 1300; ++n) {  // 10.4 clock units at the designed speed
        tick();
        const double front = f.front();
        ASSERT_NEAR(front, f.clock() * 1176, 1e-6);
        for (int i = 0; i <= 80; ++i) {
            if (147.0f * i > front) {
                ASSERT_EQ(f.Shape1(i).top(), restLine) << i;
            } else if (i >= reached) {
                // Just reached: it starts from the rest line (within a step's travel).
                EXPECT_NEAR(f.Shape1(i).top(), restLine, 30) << i;
                reached = i + 1;
            }
        }
    }
    EXPECT_EQ(reached, 81);
    EXPECT_GT(f.clock(), 10);
    // The whole chain now carries the travelling wave.
    expectChainAt(f.clock());
    for (int i = 0; i <= 40; ++i) EXPECT_NEAR(f.Shape1(i).top(), f.Shape1(i + 40).top(), 9) << i;
}

TEST_F(Form2Test, MarkersStayWithinTheFrame) {
    f.speedBar().setValue(50);
    for (int n = 0; n < 200; ++n) {
        step();
        for (int i = 0; i <= 80; ++i) {
            ASSERT_GE(f.Shape1(i).top(), 500 - 0.01);
            ASSERT_LE(f.Shape1(i).top(), 5755 + 0.01);
        }
    }
    const Shape& s = f.Shape1(81);
    EXPECT_EQ(s.left(), 0);
    EXPECT_EQ(s.top(), 0);
    EXPECT_EQ(s.backStyle(), 0);
}

}  // namespace
}  // namespace ondes
