/** \file instruments.h
 *  \brief Measuring in class, drawn over a screen's frame as controls of its own: the clock and
 *  the wave's quantities, the lambda mark, a graduated ruler, two cursors, a stopwatch, two
 *  marked particles with their distance, delay and celerity, their y(t) graph, and the
 *  chronophotograph. All hidden until switched on, so that a screen shows its design exactly.
 *
 *  Units: centimetres of the design (1440 / 2.54 twips) and seconds of the screen's clock.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "delay_meter.h"
#include "toolkit/form.h"
#include "medium/medium.h"
#include "motion_record.h"

namespace ondes {

/// A number the French way: a decimal comma, `decimals` places.
std::string frenchNumber(double v, int decimals);

class Instruments {
public:
    static constexpr int maxInstants = 8;  ///< chronophotograph instants at most
    static constexpr int graphSegments = 120;
    static constexpr double graphSpan = 10;  ///< seconds of clock across the y(t) graph
    static constexpr double rulerLengthAcross = 20, rulerLengthUp = 11;  ///< cm, horizontal and upright

    /// Adds its controls to `form`: the chronophotograph's under the first chain, the rest over
    /// everything, and the speed factor beside `speedBar`. The medium's chains must exist.
    Instruments(Form& form, Frame& frame, const HScrollBar& speedBar, const Medium& layout);

    /// The scene was rebuilt at clock 0 (load, "départ"): the medium's values are read again, the
    /// record, the stopwatch and the graph start afresh.
    void sceneReset(const Medium& medium, double clock);
    /// A step was made; the clock now reads `clock`.
    void stepped(double clock);
    /// The speed bar moved: the clock's rate it shows changes with it.
    void speedChanged();

    // ---- Switching ----
    bool shown() const { return shown_; }
    void setShown(bool on);
    /// The chronophotograph: `instants` earlier places of the followed chain, `interval`
    /// seconds apart; 0 instants for none. Shown with or without the other instruments.
    void setChronophotograph(int instants, double interval);
    int chronoInstants() const { return chronoInstants_; }
    double chronoInterval() const { return chronoInterval_; }
    bool helpShown() const;
    void setHelpShown(bool on);
    /// Whether the device has a touch screen, as its front end tells: the help then names the
    /// long press beside the right click. For every screen, from its next help on.
    static void setTouchScreen(bool on);

    // ---- The user's hand ----
    void pointer(PointerAction action, float x, float y);
    /// The stopwatch's button: starts it, stops it, starts it again.
    void stopwatchPress();

    // ---- Readings, as shown ----
    double clock() const { return clock_; }
    /// The cursors' places (twips from the frame's left edge) and the distance between them in cm.
    float cursorX(int k) const;
    double cursorDistanceCm() const;
    void setCursor(int k, float x);
    /// The ruler: its top left corner in twips, upright or not.
    float rulerLeft() const;
    float rulerTop() const;
    bool rulerUpright() const { return rulerUpright_; }
    /// The stopwatch's reading in seconds of the clock; empty before its first start.
    std::optional<double> stopwatch() const;
    bool stopwatchRunning() const { return stopwatchRunning_; }
    /// The marked particles, as (chain, index), first M then N.
    struct Mark {
        int chain = -1, index = -1;
        bool operator==(const Mark&) const = default;
    };
    const std::vector<Mark>& marks() const { return marks_; }
    /// Marks or unmarks a particle, as a click on it does; a third mark replaces the oldest.
    void toggleMark(Mark m);
    /// With two marks on one chain: their distance in cm, the delay in s and d / delay in cm/s.
    struct PairReading {
        double distanceCm = 0;
        std::optional<double> delay;
        std::optional<double> celerityCmPerS;
    };
    std::optional<PairReading> pair() const;
    /// The readout's lines, as shown in the frame.
    std::string readout() const;
    std::string speedFactorText() const;
    const MotionRecord& record() const { return record_; }
    const Medium& medium() const { return medium_; }

    // ---- The controls, for those who check them ----
    Label& readoutLabel() const { return *readout_; }
    Label& speedFactorLabel() const { return *speedFactor_; }
    Label& helpLabel() const { return *help_; }
    Line& cursorLine(int k) const { return *cursors_[static_cast<std::size_t>(k)]; }
    const std::vector<Line*>& rulerTicks() const { return ticks_; }
    const std::vector<Label*>& rulerNumbers() const { return numbers_; }
    Shape& rulerBody() const { return *rulerBody_; }
    Shape& ring(int k) const { return *rings_[static_cast<std::size_t>(k)]; }
    Shape& ghost(int instant, int i) const;
    Line& lambdaLine() const { return *lambdaLine_; }
    Label& lambdaLabel() const { return *lambdaLabel_; }
    Shape& graphBody() const { return *graphBody_; }
    Line& curveSegment(int curve, int k) const { return *curves_[static_cast<std::size_t>(curve)][static_cast<std::size_t>(k)]; }
    /// The graph's clock at its left edge, and its range of displacement (cm) either side of 0.
    double graphStart() const { return graphStart_; }
    double graphRangeCm() const { return graphRange_; }
    /// Where a displacement (cm) at clock t is drawn on the graph, twips in the frame.
    float graphX(double t) const;
    float graphY(double cm) const;

private:
    void refresh();
    void placeRuler();
    void placeCursors();
    void placeRings();
    void placeGraph();
    void placeGraphFrame();
    void placeGhosts();
    void placeLambda();
    void showAll();
    bool inGraph(float x, float y) const;

    Form& form_;
    Frame& frame_;
    const HScrollBar& speedBar_;
    Medium medium_;
    MotionRecord record_;
    double clock_ = 0;
    bool shown_ = false;
    bool drawn_ = false;  // something of them may be visible

    // Controls.
    std::vector<std::vector<Shape*>> ghosts_;  // [instant][marker of the followed chain]
    Line* lambdaLine_ = nullptr;
    std::array<Line*, 2> lambdaEnds_{};
    Label* lambdaLabel_ = nullptr;
    Shape* rulerBody_ = nullptr;
    std::vector<Line*> ticks_;
    std::vector<Label*> numbers_;
    std::array<Line*, 2> cursors_{};
    std::array<Label*, 2> cursorNames_{};
    std::array<Shape*, 2> rings_{};
    std::array<Label*, 2> ringNames_{};
    Shape* graphBody_ = nullptr;
    std::vector<Line*> graphGrid_;
    std::array<std::vector<Line*>, 2> curves_;
    std::vector<Label*> graphLabels_;  // title, top value, bottom value, start, end, legend
    Label* readout_ = nullptr;
    Label* help_ = nullptr;
    Label* speedFactor_ = nullptr;

    // State.
    float rulerX_ = 60, rulerY_ = 0;
    bool rulerUpright_ = false;
    std::array<float, 2> cursorX_{};
    float graphLeft_ = 0, graphTop_ = 60;
    double graphStart_ = 0, graphRange_ = 1;
    std::vector<Mark> marks_;
    std::optional<double> stopwatchStart_, stopwatchStop_;
    bool stopwatchRunning_ = false;
    int chronoInstants_ = 0;
    double chronoInterval_ = 0.5;
    // The graph reads only what is new to it. Its range has seen the samples recorded before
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
    void forgetGraph();
    void drawSegment(std::size_t curve, int k);
    double segmentStart(int k) const;
    mutable DelayMeter delayMeter_;  // reads only what was recorded since the pair's last reading

    // What the hand holds.
    enum class Held { Nothing, Ruler, Cursor0, Cursor1, Graph };
    Held held_ = Held::Nothing;
    float grabX_ = 0, grabY_ = 0, pressX_ = 0, pressY_ = 0;
    bool moved_ = false;
};

}  // namespace ondes
