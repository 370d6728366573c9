/** \file stopwatch.h
 *  \brief A stopwatch on the screen's clock: start, stop, start again.
 */
#pragma once

#include <optional>

namespace ondes {

class Stopwatch {
public:
    /// Its button, at clock `now`.
    void press(double now);
    void reset();
    /// Its reading at clock `now`; empty before its first start.
    std::optional<double> reading(double now) const;
    bool running() const { return running_; }

private:
    std::optional<double> start_, stop_;
    bool running_ = false;
};

}  // namespace ondes
