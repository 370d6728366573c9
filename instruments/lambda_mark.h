/** \file lambda_mark.h
 *  \brief The wavelength marked between the two particles a design sets one wavelength apart,
 *  over the frame's top, with its length in centimetres.
 */
#pragma once

#include <array>

#include "drawing_kit.h"
#include "medium/medium.h"

namespace ondes {

class LambdaMark {
public:
    explicit LambdaMark(instrument_kit::Kit& kit);
    /// Shown where the medium has such a pair.
    void place(bool shown, const Medium& medium);

    Line& line() const { return *line_; }
    Label& label() const { return *label_; }

private:
    Line* line_ = nullptr;
    std::array<Line*, 2> ends_{};
    Label* label_ = nullptr;
};

}  // namespace ondes
