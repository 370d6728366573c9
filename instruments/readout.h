/** \file readout.h
 *  \brief The readout, first at the frame's bottom left: the clock, the wave's quantities, the
 *  cursors' distance, the stopwatch and the marked particles' distance, delay and celerity, and
 *  the chronophotograph's legend. Dragged anywhere. Its white box lies under the wave, which
 *  shows over it; its text is over everything.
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
        bool legend = false;   ///< the chronophotograph's legend, its title
    };
    /// Its lines, as shown.
    static std::string text(const Values& v);

    static constexpr float lineHeight = 240;  ///< twips, a line of its font
    static constexpr float width = 8400;

    explicit Readout(instrument_kit::Kit& kit);
    /// Shows `text` and `extraLines` more lines of its box below it, at its place: as high as
    /// its lines, its bottom where it was (the frame's bottom until dragged).
    void place(bool shown, const std::string& text, int extraLines);
    /// Where the first of the extra lines starts, twips in the frame.
    float extraTop() const;

    bool contains(float x, float y) const;
    void grab(float x, float y);
    /// Some of it stays within the frame, to be taken again.
    void dragTo(float x, float y);

    Label& label() const { return *label_; }
    Shape& box() const { return *box_; }

private:
    /// The measures' lines: the clock and the wave, the cursors and the stopwatch, M and N.
    static std::string measures(const Values& v);

    Frame& frame_;
    Shape* box_ = nullptr;
    Label* label_ = nullptr;
    float left_ = 60, bottom_ = 0;
    float grabX_ = 0, grabY_ = 0;
};

}  // namespace ondes
