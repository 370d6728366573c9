/** \file motion_record.h
 *  \brief The recent motion of a screen's medium, one sample a step: every driven marker's
 *  displacement, and the place of each marker of the followed chain. The instruments read it
 *  for the delay between two particles (`DelayMeter`), a particle's y(t) and the chronophotograph.
 */
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "medium/medium.h"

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
    /// How many times the record was reset: what was read from it before then is of another scene.
    std::size_t resets() const { return resets_; }
    /// Whether marker i of a chain is among those recorded.
    bool holds(int chain, int i) const;
    const Sample& sample(std::size_t k) const { return samples_[k]; }
    const Sample& latest() const { return samples_.back(); }
    float displacement(const Sample& s, int chain, int i) const { return s.values[offset(chain, i)]; }
    float left(const Sample& s, int i) const { return s.values[places_ + 2 * static_cast<std::size_t>(i - followedFirst_)]; }
    float top(const Sample& s, int i) const { return s.values[places_ + 2 * static_cast<std::size_t>(i - followedFirst_) + 1]; }

    /// The sample nearest to clock t, if the record reaches that far back (within half a step).
    const Sample* near(double t) const;
    /// The largest number of samples kept, whatever the span.
    static constexpr std::size_t capacity = 4000;

private:
    std::size_t offset(int chain, int i) const {
        return chainOffsets_[static_cast<std::size_t>(chain)] + static_cast<std::size_t>(i - chainFirst_[static_cast<std::size_t>(chain)]);
    }
    std::vector<std::size_t> chainOffsets_;
    std::vector<int> chainFirst_, chainLast_;
    std::size_t places_ = 0;
    int followedFirst_ = 0, followedLast_ = -1;
    std::deque<Sample> samples_;
    std::size_t recorded_ = 0;
    std::size_t resets_ = 0;
};

}  // namespace ondes
