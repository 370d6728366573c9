/** \file instruments.h
 *  \brief Measuring in class, drawn over a screen's frame as controls of its own: the clock and
 *  the wave's quantities, the lambda mark, a graduated ruler, two cursors, a stopwatch, two
 *  marked particles with their distance, delay and celerity, their y(t) graph, and the
 *  chronophotograph. All hidden until switched on, so that a screen shows its design exactly.
 *  Each instrument is a class of its own; this one holds them, the motion they read, and the
 *  hand that moves them.
 *
 *  Units: centimetres of the design (1440 / 2.54 twips) and seconds of the screen's clock.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chronophotograph.h"
#include "clock_rate.h"
#include "cursors.h"
#include "drawing_kit.h"
#include "graph.h"
#include "help.h"
#include "lambda_mark.h"
#include "marks.h"
#include "medium/medium.h"
#include "motion_record.h"
#include "readout.h"
#include "ruler.h"
#include "stopwatch.h"
#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace ondes {

class Instruments {
public:
    static constexpr int maxInstants = Chronophotograph::maxInstants;  ///< chronophotograph instants at most
    static constexpr int graphSegments = Graph::segments;
    static constexpr double graphSpan = Graph::span;  ///< seconds of clock across the y(t) graph
    static constexpr double rulerLengthAcross = Ruler::lengthAcross, rulerLengthUp = Ruler::lengthUp;  ///< cm

    /// Adds its controls to `form`: the chronophotograph's under the first chain, the rest over
    /// everything, and the speed factor beside `speedBar`. The medium's chains must exist. The
    /// help lists the keys of `edition`.
    Instruments(Form& form, Frame& frame, const HScrollBar& speedBar, const Medium& layout, Edition edition = Edition::Desktop);

    /// The scene was rebuilt at clock 0 (load, "départ"): the medium's values are read again, the
    /// record, the stopwatch and the graph start afresh.
    void sceneReset(const Medium& medium, double clock);
    /// A step was made; the clock now reads `clock`.
    void stepped(double clock);
    /// The medium's quantities changed with a setting of the screen, its chains as they were:
    /// the readout follows, and the record goes on.
    void mediumChanged(const Medium& medium);
    /// The speed bar moved: the clock's rate it shows changes with it.
    void speedChanged();

    // ---- Switching ----
    bool shown() const { return shown_; }
    void setShown(bool on);
    /// The chronophotograph: `instants` earlier places of the followed chain, `interval`
    /// seconds apart; 0 instants for none. Shown with or without the other instruments.
    void setChronophotograph(int instants, double interval);
    int chronoInstants() const { return chrono_.instants(); }
    double chronoInterval() const { return chrono_.interval(); }
    bool helpShown() const { return help_.shown(); }
    void setHelpShown(bool on) { help_.setShown(on); }
    /// Whether the device has a touch screen, as its front end tells: the help then names the
    /// long press beside the right click. For every screen, from its next help on.
    static void setTouchScreen(bool on) { Help::setTouchScreen(on); }

    // ---- The user's hand ----
    void pointer(PointerAction action, float x, float y);
    /// The stopwatch's button: starts it, stops it, starts it again.
    void stopwatchPress();

    // ---- Readings, as shown ----
    double clock() const { return clock_; }
    /// The cursors' places (twips from the frame's left edge) and the distance between them in cm.
    float cursorX(int k) const { return cursors_.x(k); }
    double cursorDistanceCm() const { return cursors_.distanceCm(); }
    void setCursor(int k, float x);
    /// The ruler: its top left corner in twips, upright or not.
    float rulerLeft() const { return ruler_.left(); }
    float rulerTop() const { return ruler_.top(); }
    bool rulerUpright() const { return ruler_.upright(); }
    /// The stopwatch's reading in seconds of the clock; empty before its first start.
    std::optional<double> stopwatch() const { return stopwatch_.reading(clock_); }
    bool stopwatchRunning() const { return stopwatch_.running(); }
    /// The marked particles, as (chain, index), first M then N.
    using Mark = Marks::Mark;
    const std::vector<Mark>& marks() const { return marks_.marks(); }
    /// Marks or unmarks a particle, as a click on it does; a third mark replaces the oldest.
    void toggleMark(Mark m);
    /// With two marks on one chain: their distance in cm, the delay in s and d / delay in cm/s.
    using PairReading = Marks::PairReading;
    std::optional<PairReading> pair() const { return marks_.pair(medium_, record_); }
    /// The readout's lines, as shown in the frame.
    std::string readout() const;
    std::string speedFactorText() const { return clockRate_.text(); }
    const MotionRecord& record() const { return record_; }
    /// M's and N's displacements step by step (see Marks::log).
    const std::deque<Marks::Sample>& marksLog() const { return marks_.log(); }
    const Medium& medium() const { return medium_; }

    // ---- The controls, for those who check them ----
    Label& readoutLabel() const { return readout_.label(); }
    /// The readout's box, under its words and under the wave.
    Shape& readoutBox() const { return readout_.box(); }
    Label& speedFactorLabel() const { return clockRate_.label(); }
    Label& helpLabel() const { return help_.label(); }
    Line& cursorLine(int k) const { return cursors_.line(k); }
    const std::vector<Line*>& rulerTicks() const { return ruler_.ticks(); }
    const std::vector<Label*>& rulerNumbers() const { return ruler_.numbers(); }
    Shape& rulerBody() const { return ruler_.body(); }
    Shape& ring(int k) const { return marks_.ring(k); }
    Shape& ghost(int instant, int i) const { return chrono_.ghost(instant, i, medium_); }
    const ChronoLegend& chronoLegend() const { return legend_; }
    Line& lambdaLine() const { return lambda_.line(); }
    Label& lambdaLabel() const { return lambda_.label(); }
    Shape& graphBody() const { return graph_.body(); }
    Line& curveSegment(int curve, int k) const { return graph_.segment(curve, k); }
    /// The graph's clock at its left edge, and its range of displacement (cm) either side of 0.
    double graphStart() const { return graph_.start(); }
    double graphRangeCm() const { return graph_.rangeCm(); }
    /// Where a displacement (cm) at clock t is drawn on the graph, twips in the frame.
    float graphX(double t) const { return graph_.x(t); }
    float graphY(double cm) const { return graph_.y(cm); }

private:
    void refresh();

    Medium medium_;
    MotionRecord record_;
    double clock_ = 0;
    bool shown_ = false;
    bool drawn_ = false;  // something of them may be visible

    // The instruments, in the order their controls stack, the first lowest.
    instrument_kit::Kit kit_;
    Chronophotograph chrono_;
    Ruler ruler_;
    Cursors cursors_;
    LambdaMark lambda_;
    Marks marks_;
    Graph graph_;
    Readout readout_;
    ChronoLegend legend_;
    Help help_;
    ClockRate clockRate_;
    Stopwatch stopwatch_;

    // What the hand holds.
    enum class Held { Nothing, Ruler, Cursor0, Cursor1, Graph, Readout };
    Held held_ = Held::Nothing;
    float pressX_ = 0, pressY_ = 0, grabX_ = 0;
    bool moved_ = false;
};

}  // namespace ondes
