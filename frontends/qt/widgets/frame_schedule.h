/** \file frame_schedule.h
 *  \brief When the frame clock's ticks are due: on a fixed grid from the moment the clock
 *  starts, so that the average rate is exact whatever each frame costs; a late frame skips
 *  the due times it missed instead of letting ticks queue up. Plain arithmetic on
 *  milliseconds, apart from the timer that waits.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace ondes::qt {

class FrameSchedule {
public:
    explicit FrameSchedule(double periodMs) : period_(periodMs) {}

    /// The clock starts at `now`: the wait, in whole milliseconds, until the first tick.
    int start(double now) {
        due_ = now + period_;
        return static_cast<int>(std::ceil(period_));
    }
    /// A tick has been handled, done at `now`: the wait until the next due time.
    int next(double now) {
        due_ += period_;
        while (due_ < now) due_ += period_;
        return std::max(0, static_cast<int>(std::lround(due_ - now)));
    }
    /// The time the next tick is due.
    double due() const { return due_; }

private:
    double period_;
    double due_ = 0;
};

}  // namespace ondes::qt
