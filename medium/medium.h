/** \file medium.h
 *  \brief What a screen tells its measuring instruments about the medium it animates: its
 *  chains of markers, where each marker rests, which way the particles move, and the
 *  wavelength and period of its design. Lengths are in twips, times in the screen's clock.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls.h"

namespace ondes {

/// A centimetre of the design: 1440 twips make an inch.
inline constexpr double twipsPerCm = 1440 / 2.54;

/// One chain of markers and where its driven elements rest.
struct MediumChain {
    const ControlArray<Shape>* markers = nullptr;
    int first = 0, last = 80;  ///< the elements the screen drives
    /// Where marker i stands at rest: its Top, or its Left when the medium's layers move along it.
    std::function<double(int)> rest;
};

struct Medium {
    std::vector<MediumChain> chains;  ///< in design order; the last is the one followed (the sum on three-chain screens)
    bool alongChain = false;  ///< the layers move along the medium (longitudinal wave): displacement is horizontal
    bool periodic = true;     ///< a wave of wavelength and period; else pulses half a wavelength long
    double wavelength = 0;    ///< twips
    double period = 0;        ///< clock seconds
    /// Two markers of the first chain that the design marks one wavelength apart; -1 for none.
    int lambdaFrom = -1, lambdaTo = -1;
    /// Clock seconds a wave may take from one particle to another that the instruments time:
    /// their record of the motion reaches back at least that far. 0: the design's own spans.
    double crossing = 0;

    double celerity() const { return period > 0 ? wavelength / period : 0; }  ///< twips per second
    const MediumChain& followed() const { return chains.back(); }

    /// Marker i's displacement from rest in twips: upward, or to the right along the medium.
    double displacement(const MediumChain& c, int i) const {
        const Shape& s = (*c.markers)(i);
        return alongChain ? s.left() - c.rest(i) : c.rest(i) - s.top();
    }
    /// Where marker i's centre is now, twips from the frame's left edge.
    static double centre(const MediumChain& c, int i) {
        const Shape& s = (*c.markers)(i);
        return s.left() + s.width() / 2.0;
    }
};

}  // namespace ondes
