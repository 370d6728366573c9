/** \file graph.h
 *  \brief The y(t) graph of the marked particles (x(t) where the layers move along the
 *  medium): one time axis of 10 s of the clock, a grid, its range and units, drawn as the
 *  animation runs from the motion record. Dragged anywhere.
 */
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "drawing_kit.h"
#include "marks.h"
#include "motion_record.h"

namespace ondes {

class Graph {
public:
    static constexpr int segments = 120;
    static constexpr double span = 10;  ///< seconds of clock across it

    Graph(instrument_kit::Kit& kit, bool alongChain);
    /// Shown with at least one mark: draws what the record holds up to `clock`, only what is new
    /// to it unless it moved, panned or rescaled.
    void place(bool shown, const MotionRecord& record, const std::vector<Marks::Mark>& marks, double clock);
    /// Starts afresh from `clock` (the scene rebuilt).
    void reset(double clock);
    /// What it drew is to be drawn again (a mark changed).
    void forget();

    bool contains(float x, float y) const;
    void grab(float x, float y);
    void dragTo(float x, float y);

    double start() const { return start_; }
    double rangeCm() const { return range_; }
    /// Where a displacement (cm) at clock t is drawn, twips in the frame.
    float x(double t) const;
    float y(double cm) const;
    Shape& body() const { return *body_; }
    Line& segment(int curve, int k) const { return *curves_[static_cast<std::size_t>(curve)][static_cast<std::size_t>(k)]; }

private:
    void placeFrame();
    void drawSegment(std::size_t curve, int k, const MotionRecord& record, const std::vector<Marks::Mark>& marks, double clock);
    double segmentStart(int k) const;

    Frame& frame_;
    Shape* body_ = nullptr;
    std::vector<Line*> grid_;
    std::array<std::vector<Line*>, 2> curves_;
    std::vector<Label*> labels_;  // title, top value, bottom value, start, end, legend

    float left_ = 0, top_ = 60;
    double start_ = 0, range_ = 1;
    float grabX_ = 0, grabY_ = 0;
    // It reads only what is new to it. Its range has seen the samples recorded before
    // rangeSeen_ (a count of recorded()); its segments before curvesSettled_ are complete and
    // stay as drawn while curvesBasis_, what their places were worked out from, holds.
    struct CurvesBasis {
        double start = 0, rangeCm = 0;
        float left = 0, top = 0;
        bool operator==(const CurvesBasis&) const = default;
    };
    std::size_t rangeSeen_ = 0;
    std::optional<CurvesBasis> curvesBasis_;
    double curvesClock_ = 0;
    int curvesSettled_ = 0;
};

}  // namespace ondes
