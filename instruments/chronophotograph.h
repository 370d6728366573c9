/** \file chronophotograph.h
 *  \brief Earlier places of the followed chain, a few instants a set time apart, drawn behind
 *  the live chains in greys from the newest (darkest) to the oldest (lightest), and a legend
 *  in the readout that gives each grey its t − kΔt. A choice of its own, with or without the
 *  other instruments.
 */
#pragma once

#include <string>
#include <vector>

#include "drawing_kit.h"
#include "medium/medium.h"
#include "motion_record.h"

namespace ondes {

class Chronophotograph {
public:
    static constexpr int maxInstants = 8;

    /// Its markers go just before the first chain's first marker, so behind every chain; what
    /// `kit` puts under the chains from then on goes under them too.
    Chronophotograph(instrument_kit::Kit& kit, const Medium& medium);
    /// `instants` earlier places, 0 for none, `interval` seconds apart.
    void set(int instants, double interval);
    int instants() const { return instants_; }
    double interval() const { return interval_; }
    /// How far back the record must reach for it.
    double reach() const { return instants_ * interval_; }
    void place(const Medium& medium, const MotionRecord& record, double clock);

    Shape& ghost(int instant, int i, const Medium& medium) const;
    /// Its lowest control: what lies under it goes before.
    const Control& lowest() const { return *ghosts_.back().front(); }
    /// The grey of instant k (0 the newest, kΔt = (k + 1) × interval back) of `instants`.
    static Colour shade(int k, int instants);
    /// "t − 0,5 s": what instant k shows.
    std::string name(int k) const;

private:
    std::vector<std::vector<Shape*>> ghosts_;  // [instant][marker of the followed chain]
    int instants_ = 0;
    double interval_ = 0.5;
};

/// The chronophotograph's legend, in the readout's last lines: a square of each grey and its
/// t − kΔt, four a line.
class ChronoLegend {
public:
    static constexpr int perLine = 4;
    explicit ChronoLegend(instrument_kit::Kit& kit);
    /// How many lines of the readout's box its greys take, for that many instants (its title is
    /// a line of the readout's text).
    static int lines(int instants) { return (instants + perLine - 1) / perLine; }
    /// On the readout's box from `top` down, `lineHeight` twips a line, from its `left`.
    void place(const Chronophotograph& chrono, bool shown, float left, float top, float lineHeight);
    Shape& swatch(int k) const { return *swatches_[static_cast<std::size_t>(k)]; }
    Label& name(int k) const { return *names_[static_cast<std::size_t>(k)]; }

private:
    std::vector<Shape*> swatches_;
    std::vector<Label*> names_;
};

}  // namespace ondes
