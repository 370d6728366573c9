/** \file delay_meter.h
 *  \brief The delay of the wave between two particles of a chain, measured from a motion record
 *  a step at a time: each particle's departures from its rest band are found once, in the
 *  samples new since it was last read, and forgotten as the record drops the samples they came
 *  from, so a measurement costs the new samples and the walk from one particle to the next,
 *  not a scan of the whole record.
 */
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "motion_record.h"

namespace ondes {

class DelayMeter {
public:
    /// The delay of the wave from marker `from` to marker `to` of one chain, as `record` holds
    /// their motion now: the time between equal phases, followed from particle to particle so
    /// that it is not taken a period short or long. Positive when the wave reaches `to` later.
    /// Empty while no equal phase can be followed all the way, or for markers the record lacks.
    std::optional<double> delay(const MotionRecord& record, int chain, int from, int to);

private:
    /// When a particle left its rest band in one direction: the clock, and the sample (counted
    /// as MotionRecord::recorded() counts) that ends the step it happened in.
    struct Event {
        double t;
        std::size_t sample;
    };
    /// One particle's departures of one direction, oldest first, and the times between two
    /// successive ones with a running least of them as the oldest go.
    struct Departures {
        std::deque<Event> events;
        std::deque<std::pair<double, std::size_t>> least;  // (spacing, sample of its later event), increasing
        const Event* nearest(double t) const;
        double leastSpacing() const;
        void add(Event e);
        void dropBefore(std::size_t sample);
    };
    struct Track {
        std::size_t next = 0;                // the next sample to read
        Departures up, down;
        Departures& of(int direction) { return direction > 0 ? up : down; }
    };
    Track& catchUp(const MotionRecord& record, int chain, int i);

    std::size_t resets_ = 0;
    std::map<std::pair<int, int>, Track> tracks_;
    struct Measured {
        std::size_t recorded, first;
        int chain, from, to;
        std::optional<double> delay;
    };
    std::optional<Measured> last_;
};

}  // namespace ondes
