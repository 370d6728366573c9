/** \file marks.h
 *  \brief Two marked particles, M and N, ringed and named: their distance along the medium,
 *  the delay of the wave between them measured from their recorded motion, and d / delay.
 */
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "delay_meter.h"
#include "drawing_kit.h"
#include "medium/medium.h"
#include "motion_record.h"

namespace ondes {

class Marks {
public:
    /// A marked particle, as (chain, index).
    struct Mark {
        int chain = -1, index = -1;
        bool operator==(const Mark&) const = default;
    };
    /// With two marks on one chain: their distance in cm; where the wave travels from one to
    /// the other, the delay in s and d / delay in cm/s; where the motion stands, how N moves
    /// against M.
    struct PairReading {
        double distanceCm = 0;
        std::optional<double> delay;
        std::optional<double> celerityCmPerS;
        std::optional<DelayMeter::Reading::Phase> standing;
        /// Nothing measured yet, and what lies between them now is not one wave: two cross
        /// there, or one stands in part of the way.
        bool superposed = false;
    };

    explicit Marks(instrument_kit::Kit& kit);
    void place(bool shown, const Medium& medium);

    /// First M, then N.
    const std::vector<Mark>& marks() const { return marks_; }
    /// Marks or unmarks a particle; a third mark replaces the oldest. What was measured of the
    /// pair before goes.
    void toggle(Mark m);
    /// The particle a press at (x, y) is on: the one drawn on top where several overlap.
    static std::optional<Mark> particleAt(const Medium& medium, float x, float y);
    /// Once measured, the motion between them stays as last measured while the latest motion
    /// cannot be followed, until the scene is rebuilt or the marks change.
    std::optional<PairReading> pair(const Medium& medium, const MotionRecord& record) const;

    Shape& ring(int k) const { return *rings_[static_cast<std::size_t>(k)]; }

    /// The marked particles' displacements step by step, for the spreadsheet: since the scene
    /// was rebuilt, or since they were marked, from as far back as the record then reached.
    struct Sample {
        double t;
        std::array<float, 2> displacement;  // twips, M's then N's
    };
    const std::deque<Sample>& log() const { return log_; }
    /// Takes in what the record holds that is new to the log. Called after each sample.
    void follow(const MotionRecord& record);
    static constexpr std::size_t logCapacity = 100000;  ///< samples kept, the oldest going: 28 min at 60 steps a second

private:
    std::vector<Mark> marks_;
    std::array<Shape*, 2> rings_{};
    std::array<Label*, 2> names_{};
    mutable DelayMeter delayMeter_;  // reads only what was recorded since the pair's last reading
    struct Held {
        std::size_t resets;  // of the record it was measured in
        DelayMeter::Reading reading;
    };
    mutable std::optional<Held> held_;
    std::deque<Sample> log_;
    std::size_t logged_ = 0;                // record.recorded() when the log last read it
    std::optional<std::size_t> logResets_;  // the record's resets it read; empty: read it all afresh
};

}  // namespace ondes
