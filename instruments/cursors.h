/** \file cursors.h
 *  \brief Two upright cursors, 1 and 2, dragged across the frame: the distance between them.
 */
#pragma once

#include <array>

#include "drawing_kit.h"

namespace ondes {

class Cursors {
public:
    static constexpr float nameTop = 480;  ///< twips: below the wavelength's mark
    explicit Cursors(instrument_kit::Kit& kit);
    void place(bool shown);

    /// Twips from the frame's left edge, within the frame.
    float x(int k) const { return x_[static_cast<std::size_t>(k)]; }
    void set(int k, float x);
    double distanceCm() const;
    /// The cursor a press at x takes, or -1: the first one near enough.
    int near(float x) const;

    Line& line(int k) const { return *lines_[static_cast<std::size_t>(k)]; }
    Label& name(int k) const { return *names_[static_cast<std::size_t>(k)]; }

private:
    Frame& frame_;
    std::array<float, 2> x_{};
    std::array<Line*, 2> lines_{};
    std::array<Label*, 2> names_{};
};

}  // namespace ondes
