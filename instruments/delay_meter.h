/** \file delay_meter.h
 *  \brief What the motion between two particles of a chain says, measured from a motion record
 *  a step at a time: the delay of a wave that travels from one to the other, or a standing
 *  motion that does not travel, with the two in phase or in opposition.
 *
 *  Each particle's phase events are found once, in the samples new since it was last read, and
 *  forgotten as the record drops the samples they came from, so a measurement costs the new
 *  samples and the walk from one particle to the next, not a scan of the whole record.
 */
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "motion_record.h"

namespace ondes {

class DelayMeter {
public:
    /// The motion from marker `from` to marker `to`, as the record holds it now.
    struct Reading {
        /// Mixed: the phases are followed all the way, but not as one wave: two cross between
        /// the particles, or the motion stands in part of the way and travels in the rest.
        enum class Motion { Travelling, Standing, Mixed };
        enum class Phase { Unknown, Same, Opposite };
        Motion motion = Motion::Travelling;
        /// Travelling: the time between equal phases, positive when the wave reaches `to` later.
        double delay = 0;
        /// Standing: `to` against `from`; unknown where one of them rests at a node.
        Phase phase = Phase::Unknown;
        bool operator==(const Reading&) const = default;
    };

    /// Followed from `to`'s latest phase back to `from`, neighbour by neighbour (see the rule
    /// in delay_meter.cpp). Empty while the motion cannot be followed (the wave has not reached
    /// every particle between them yet), or for markers the record lacks.
    std::optional<Reading> read(const MotionRecord& record, int chain, int from, int to);
    /// The delay alone, where the wave travels.
    std::optional<double> delay(const MotionRecord& record, int chain, int from, int to);

private:
    enum Kind { Departure, Crossing };
    struct Cubic {
        double t[4], y[4];
        double at(double x) const;
        /// Where it is 0 between lo and hi, whose values' signs differ.
        double root(double lo, double hi) const;
    };
    /// A phase of one particle: when it set out from rest, or when it passed its rest place
    /// going up or down. `first` is the earliest sample it was read from, `done` the one that
    /// made it known (both counted as MotionRecord::recorded() counts).
    struct Event {
        double t;
        std::size_t first, done;
        int direction;
        Kind kind;
    };
    /// One particle's events of one kind, oldest first, and the times between successive ones
    /// (of one direction, or of either) with a running least of them as the oldest go.
    struct Series {
        std::deque<Event> events;
        std::deque<std::pair<double, std::size_t>> least;  // (spacing, serial of its later event), increasing
        std::size_t serial = 0;                           // of the next event added
        const Event* nearest(double t) const;
        double leastSpacing() const;
        void add(Event e);
        void dropBefore(std::size_t sample);
        void clear();
    };
    struct Track {
        std::size_t next = 0;  // the next sample to read
        // Where the particle stands: -1 or +1 for the side of its rest band it was last beyond,
        // 0 once it rested (or before anything is known).
        int side = 0;
        std::size_t sideSample = 0;
        bool rested = false;
        std::size_t restSample = 0;  // the later of the last two equal samples within the band
        std::size_t zeroSample = 0;  // the first sample after it last passed its rest place
        double peak = 0;   // twips: the farthest from rest since its displacement last changed sign
        double swing = 0;  // the same over the half swing before
        /// How far it swings now.
        double amplitude() const { return peak > swing ? peak : swing; }
        /// An event found, waiting for the samples after it that time it.
        struct Pending {
            std::size_t ready;  // the sample it waits for
            Kind kind;
            int direction;
            std::size_t first;
            std::size_t at;  // a departure: the first sample out of the band; a crossing: the first after the change of sign
        };
        std::deque<Pending> pending;
        std::array<Series, 2> departures;  // up, down
        std::array<Series, 2> crossings;   // up, down
        Series anyCrossing;                // both directions, for the time between them
        Series& of(Kind k, int direction) { return (k == Departure ? departures : crossings)[direction > 0 ? 0 : 1]; }
        const Series& of(Kind k, int direction) const { return (k == Departure ? departures : crossings)[direction > 0 ? 0 : 1]; }
        void forget();
    };
    Track& catchUp(const MotionRecord& record, int chain, int i);
    std::optional<Reading> walkFrom(const MotionRecord& record, int chain, int from, int to);

    std::size_t resets_ = 0;
    std::map<std::pair<int, int>, Track> tracks_;
    struct Measured {
        std::size_t recorded, first;
        int chain, from, to;
        std::optional<Reading> reading;
    };
    std::optional<Measured> last_;
};

}  // namespace ondes
