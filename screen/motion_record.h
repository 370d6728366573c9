/** \file motion_record.h
 *  \brief The recent motion of a screen's medium, one sample a step: every driven marker's
 *  displacement, and the place of each marker of the followed chain. The instruments read it
 *  for the delay between two particles, a particle's y(t) and the chronophotograph.
 */
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "medium.h"

namespace ondes {

class MotionRecord {
public:
    struct Sample {
        double t = 0;
        std::vector<float> values;  // displacements of every chain, then Left and Top of the followed chain
    };

    /// Forgets everything and lays the samples out for this medium.
    void reset(const Medium& medium);
    /// The medium as it stands at clock t. A clock that did not move adds nothing; one that went
    /// back (the scene rebuilt) starts the record afresh. Samples older than `span` seconds go.
    void record(const Medium& medium, double t, double span);

    bool empty() const { return samples_.empty(); }
    std::size_t size() const { return samples_.size(); }
    /// Samples recorded since the last reset, those dropped since included: it only grows, where
    /// size() stops growing once the record holds all it keeps.
    std::size_t recorded() const { return recorded_; }
    const Sample& sample(std::size_t k) const { return samples_[k]; }
    const Sample& latest() const { return samples_.back(); }
    float displacement(const Sample& s, int chain, int i) const { return s.values[offset(chain, i)]; }
    float left(const Sample& s, int i) const { return s.values[places_ + 2 * static_cast<std::size_t>(i - followedFirst_)]; }
    float top(const Sample& s, int i) const { return s.values[places_ + 2 * static_cast<std::size_t>(i - followedFirst_) + 1]; }

    /// The sample nearest to clock t, if the record reaches that far back (within half a step).
    const Sample* near(double t) const;
    /// The delay of the wave from marker `from` to marker `to` of one chain, measured from their
    /// recorded motion: the time between equal phases, followed from particle to particle so
    /// that it is not taken a period short or long. Positive when the wave reaches `to` later.
    std::optional<double> delay(int chain, int from, int to) const;

    /// The largest number of samples kept, whatever the span.
    static constexpr std::size_t capacity = 4000;

private:
    std::size_t offset(int chain, int i) const {
        return chainOffsets_[static_cast<std::size_t>(chain)] + static_cast<std::size_t>(i - chainFirst_[static_cast<std::size_t>(chain)]);
    }
    /// When marker i of a chain left its rest band, upward (+1) or downward (-1), in clock time.
    struct Event {
        double t;
        int direction;
    };
    std::vector<Event> events(int chain, int i) const;

    std::vector<std::size_t> chainOffsets_;
    std::vector<int> chainFirst_, chainLast_;
    std::size_t places_ = 0;
    int followedFirst_ = 0, followedLast_ = -1;
    std::deque<Sample> samples_;
    std::size_t recorded_ = 0;
};

}  // namespace ondes
