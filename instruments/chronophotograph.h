/** \file chronophotograph.h
 *  \brief Earlier places of the followed chain, a few instants a set time apart, drawn behind
 *  the live chains. A choice of its own, with or without the other instruments.
 */
#pragma once

#include <vector>

#include "drawing_kit.h"
#include "medium/medium.h"
#include "motion_record.h"

namespace ondes {

class Chronophotograph {
public:
    static constexpr int maxInstants = 8;

    /// Its markers go just before the first chain's first marker, so behind every chain.
    Chronophotograph(instrument_kit::Kit& kit, const Medium& medium);
    /// `instants` earlier places, 0 for none, `interval` seconds apart.
    void set(int instants, double interval);
    int instants() const { return instants_; }
    double interval() const { return interval_; }
    /// How far back the record must reach for it.
    double reach() const { return instants_ * interval_; }
    void place(const Medium& medium, const MotionRecord& record, double clock);

    Shape& ghost(int instant, int i, const Medium& medium) const;

private:
    std::vector<std::vector<Shape*>> ghosts_;  // [instant][marker of the followed chain]
    int instants_ = 0;
    double interval_ = 0.5;
};

}  // namespace ondes
