/** \file readout.h
 *  \brief The readout at the frame's bottom left: the clock, the wave's quantities, the
 *  cursors' distance, the stopwatch and the marked particles' distance, delay and celerity.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing_kit.h"
#include "marks.h"
#include "medium/medium.h"

namespace ondes {

/// A number as a French text shows it: a decimal comma, `decimals` places, and below zero a
/// true minus sign (U+2212), not a hyphen.
std::string frenchNumber(double v, int decimals);
/// The same for a spreadsheet to read as a number: its minus is the hyphen.
std::string spreadsheetNumber(double v, int decimals);

class Readout {
public:
    /// What it reads out.
    struct Values {
        double clock = 0;
        const Medium* medium = nullptr;
        double cursorsCm = 0;
        std::optional<double> stopwatch;
        bool stopwatchRunning = false;
        std::vector<Marks::Mark> marks;
        std::optional<Marks::PairReading> pair;
        bool measures = true;  ///< the measures shown; else only the chronophotograph's legend
        int legendLines = 0;   ///< the chronophotograph's legend: its title, then lines left for its greys
    };
    /// Its lines, as shown.
    static std::string text(const Values& v);

    static constexpr float lineHeight = 240;  ///< twips, a line of its font

    explicit Readout(instrument_kit::Kit& kit);
    /// Shows `text`, as high as its lines, its last line at the frame's bottom.
    void place(bool shown, const std::string& text);
    Label& label() const { return *label_; }

private:
    Frame& frame_;
    Label* label_ = nullptr;
};

}  // namespace ondes
