/*
 * Toggles between running and stopped using clock times the caller supplies; each new start counts
 * from zero.
 */
#include "stopwatch.h"

namespace ondes {

void Stopwatch::press(double now) {
    if (running_) {
        stop_ = now;
        running_ = false;
    } else {
        start_ = now;
        running_ = true;
    }
}

void Stopwatch::reset() {
    start_.reset();
    stop_.reset();
    running_ = false;
}

std::optional<double> Stopwatch::reading(double now) const {
    if (!start_) return std::nullopt;
    // Started but not running implies press() has set stop_.
    return (running_ ? now : *stop_) - *start_;
}

}  // namespace ondes
