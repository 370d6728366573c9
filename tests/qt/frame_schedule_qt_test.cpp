// The frame clock's due times: on the 60 Hz grid whatever a frame costs, a late frame
// skipping what it missed. Simulated time: a timer that fires exactly when asked.
#include <gtest/gtest.h>

#include <cmath>

#include "frontends/qt/widgets/frame_schedule.h"
#include "frontends/qt/widgets/qt_presenter.h"

namespace ondes::qt {
namespace {

constexpr double period = 1000.0 / QtPresenter::framesPerSecond;

struct Ticks {
    int ticks = 0;
    double worstOffGrid = 0;  // ms between a tick and the nearest due time of the grid
};

/// Ten simulated seconds of ticks, each costing `cost` ms, but the one numbered `slowTick`,
/// which costs `slowCost`.
Ticks simulate(double cost, int slowTick = -1, double slowCost = 0) {
    FrameSchedule schedule(period);
    const double start = 1234.5;
    double now = start + schedule.start(start);
    Ticks r;
    while (now < start + 10000) {
        r.worstOffGrid = std::max(r.worstOffGrid, std::abs(std::remainder(now - start, period)));
        now += r.ticks == slowTick ? slowCost : cost;
        ++r.ticks;
        now += schedule.next(now);
    }
    return r;
}

TEST(FrameSchedule, TicksStayOnTheSixtyHertzGridWhateverAFrameCosts) {
    for (double cost : {0.0, 0.3, 3.0, 9.0, 15.0}) {
        SCOPED_TRACE(cost);
        const Ticks r = simulate(cost);
        EXPECT_NEAR(r.ticks, 600, 1);         // 60 a second, not one period plus the frame's cost
        EXPECT_LE(r.worstOffGrid, 0.5 + 1e-9);  // the timer waits in whole milliseconds
    }
}

TEST(FrameSchedule, ALateFrameSkipsTheTicksItMissedAndTheGridHolds) {
    // A frame of 60 ms spans three due times more: they are skipped, not run in a burst.
    const Ticks r = simulate(2.0, 100, 60.0);
    EXPECT_NEAR(r.ticks, 600 - 3, 1);
    EXPECT_LE(r.worstOffGrid, 0.5 + 1e-9);
}

TEST(FrameSchedule, TheFirstTickComesOnePeriodAfterTheStart) {
    FrameSchedule schedule(period);
    EXPECT_EQ(schedule.start(100.0), 17);
    EXPECT_DOUBLE_EQ(schedule.due(), 100.0 + period);
    // Handled at once: the next is one period further, waited for from now.
    EXPECT_EQ(schedule.next(100.0 + period + 1.0), static_cast<int>(std::lround(period - 1.0)));
    EXPECT_DOUBLE_EQ(schedule.due(), 100.0 + 2 * period);
}

}  // namespace
}  // namespace ondes::qt
