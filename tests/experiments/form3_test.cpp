// The longitudinal wave screen, to the twip: 101 bars swing about their rest places and the
// compressions travel along the reference lines.
#include <gtest/gtest.h>

#include <cmath>

#include "experiments/propagation/form3.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

constexpr double lambda = 2940;     // Int(11760 / 4)
constexpr double amplitude = 196;   // lambda / 15
constexpr double lines[] = {1470, 4410, 7350, 10290};

struct Form3Test : ::testing::Test, ScreenSession {
    Form3* f = &open<Form3>("Form3");

    void reopen() {
        tk.click(*f->fin_cmd);
        f = &open<Form3>("Form3");
    }
    void step() { tk.click(*f->Cmd_pasapas); }
    std::vector<float> lefts() const {
        std::vector<float> v;
        for (int i = 0; i <= 100; ++i) v.push_back(f->Shape1(i).left());
        return v;
    }
};

TEST_F(Form3Test, AfterLoadingTheBarsRestEvenlyAndStopped) {
    EXPECT_EQ(f->caption(), "Ondes longitudinales");
    EXPECT_FALSE(f->timer1().enabled());
    EXPECT_TRUE(f->shown());
    EXPECT_EQ(f->height(), 9000);
    for (int i = 0; i <= 100; ++i) {
        SCOPED_TRACE(i);
        const Shape& bar = f->Shape1(i);
        EXPECT_EQ(bar.left(), static_cast<float>(4 * (lambda + amplitude) / 100 * i - amplitude));
        EXPECT_EQ(bar.top(), 2200);
        EXPECT_EQ(bar.width(), 2);
        EXPECT_EQ(bar.height(), 2000);
        EXPECT_EQ(bar.shape(), 0);
        EXPECT_EQ(bar.borderWidth(), 2);
        EXPECT_EQ(bar.borderColor(), i == 20 || i == 50 || i == 75 ? colours::green : colours::red);
        EXPECT_EQ(bar.backColor(), colours::green);
        EXPECT_EQ(bar.backStyle(), 1);
        if (i > 0) {
            EXPECT_NEAR(bar.left() - f->Shape1(i - 1).left(), 125.44, 0.001);
        }
        EXPECT_FALSE(f->Shape2(i).visible());
        EXPECT_FALSE(f->Shape3(i).visible());
    }
    EXPECT_EQ(f->Shape1(0).left(), -196);     // left of the frame
    EXPECT_EQ(f->Shape1(100).left(), 12348);  // right of it
}

TEST_F(Form3Test, ReferenceLinesStandAtTheHalfWavelengthPoints) {
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const Line& l = f->Line2(i);
        EXPECT_EQ(l.x1(), lines[i - 1]);
        EXPECT_EQ(l.x2(), lines[i - 1]);
        EXPECT_EQ(l.y1(), 200);
        EXPECT_EQ(l.y2(), 5935);
        EXPECT_EQ(l.borderWidth(), 4);
        EXPECT_EQ(l.borderColor(), colours::lightPink);
    }
    const Line& across = f->Line4(0);
    EXPECT_EQ(across.y1(), 3000);
    EXPECT_EQ(across.x2(), 14520);  // past the frame's right edge, clipped there
    EXPECT_EQ(across.borderColor(), colours::windowText);
    EXPECT_EQ(f->Line1(1).borderColor(), colours::lightPink);
    EXPECT_EQ(f->Line1(1).container(), nullptr);
}

TEST_F(Form3Test, TheFirstStepShowsTheFullWaveWithBar0Fixed) {
    tick();  // stopped: nothing
    EXPECT_EQ(f->clock(), 0);
    step();
    EXPECT_EQ(f->clock(), 0.008f);
    double largest = 0;
    for (int i = 1; i <= 100; ++i) {
        const double expected = f->restLeft(i) - amplitude * std::sin(6.28 * (0.008f / 5.0 - f->restLeft(i) / lambda));
        EXPECT_EQ(f->Shape1(i).left(), static_cast<float>(expected)) << i;
        largest = std::max(largest, static_cast<double>(std::abs(f->Shape1(i).left() - f->restLeft(i))));
    }
    EXPECT_GT(largest, 190);
    EXPECT_EQ(f->Shape1(0).left(), -196);
}

TEST_F(Form3Test, SteppingAndRunningShowTheSamePictureForTheSameClock) {
    for (int n = 0; n < 37; ++n) step();
    const float stepped = f->clock();
    const std::vector<float> byStepping = lefts();

    reopen();
    tk.click(*f->depart_cmd);
    for (int n = 0; n < 37; ++n) tick();
    EXPECT_EQ(f->clock(), stepped);
    EXPECT_EQ(lefts(), byStepping);

    // Switching from running to stepping goes on smoothly: no bar jumps by more than a step's motion.
    const std::vector<float> before = lefts();
    step();
    const std::vector<float> after = lefts();
    for (int i = 0; i <= 100; ++i) EXPECT_LT(std::abs(after[i] - before[i]), 2) << i;
    EXPECT_EQ(after[0], -196);  // bar 0 never moves, stepping included
}

TEST_F(Form3Test, CompressionsAreCentredOnTheReferenceLinesAtWholePeriods) {
    // The first step uses the designed 0.008, the next ones 0.2: whole periods come at
    // (nearly) 0.008 and 5.008, 4.7 twips of travel away from the exact ones.
    f->speedBar().setValue(100);
    int steps = 0;
    for (int steps_wanted : {1, 26}) {
        for (; steps < steps_wanted; ++steps) step();
        SCOPED_TRACE(f->clock());
        const std::vector<float> x = lefts();
        for (double line : lines) {
            SCOPED_TRACE(line);
            // The closest pair of neighbouring bars within half a wavelength of the line
            // stands on it, much closer than the rest spacing.
            int best = -1;
            for (int i = 0; i < 100; ++i) {
                if (std::abs((x[i] + x[i + 1]) / 2 - line) > lambda / 2) continue;
                if (best < 0 || x[i + 1] - x[i] < x[best + 1] - x[best]) best = i;
            }
            ASSERT_GE(best, 0);
            EXPECT_NEAR((x[best] + x[best + 1]) / 2, line, 125.44 / 2 + 10);
            EXPECT_LT(x[best + 1] - x[best], 125.44 * 0.7);
        }
        // Halfway between two lines the bars spread apart.
        int widest = 1;
        for (int i = 1; i < 99; ++i) {
            if (x[i + 1] - x[i] > x[widest + 1] - x[widest]) widest = i;
        }
        const double mid = (x[widest] + x[widest + 1]) / 2;
        EXPECT_NEAR(std::remainder(mid, lambda), 0, 125.44 / 2 + 10);
        EXPECT_GT(x[widest + 1] - x[widest], 125.44 * 1.3);
    }
}

TEST_F(Form3Test, GreenLayersStayGreenAndSpeedZeroStandsStill) {
    tk.click(*f->depart_cmd);
    for (int n = 0; n < 50; ++n) tick();
    f->speedBar().setValue(0);
    tick();  // still the old increment
    const float t = f->clock();
    const std::vector<float> still = lefts();
    for (int n = 0; n < 20; ++n) tick();
    EXPECT_EQ(f->clock(), t);
    EXPECT_EQ(lefts(), still);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(f->Shape1(i).borderColor(), i == 20 || i == 50 || i == 75 ? colours::green : colours::red) << i;
    }
}

}  // namespace
}  // namespace ondes
