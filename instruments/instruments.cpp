#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace ondes {

namespace {

constexpr float clickSlack = 45;  // a press that moves less is a click

}  // namespace

Instruments::Instruments(Form& form, Frame& frame, const HScrollBar& speedBar, const Medium& layout, Edition edition)
    : medium_(layout),
      kit_(form, frame),
      chrono_(kit_, layout),
      ruler_(kit_),
      cursors_(kit_),
      lambda_(kit_),
      marks_(kit_),
      graph_(kit_, layout.alongChain),
      readout_(kit_),
      legend_(kit_),
      help_(kit_, edition),
      clockRate_(form, frame, speedBar) {}

// ---- Switching ----

void Instruments::setShown(bool on) {
    shown_ = on;
    refresh();
}

void Instruments::setChronophotograph(int instants, double interval) {
    chrono_.set(instants, interval);
    refresh();
}

void Instruments::sceneReset(const Medium& medium, double clock) {
    medium_ = medium;
    clock_ = clock;
    record_.reset(medium_);
    stopwatch_.reset();
    graph_.reset(clock);
    refresh();
}

void Instruments::stepped(double clock) {
    clock_ = clock;
    refresh();
}

void Instruments::speedChanged() {
    if (shown_) clockRate_.label().setCaption(clockRate_.text());
}

// ---- Readings ----

void Instruments::setCursor(int k, float x) {
    cursors_.set(k, x);
    refresh();
}

void Instruments::stopwatchPress() {
    stopwatch_.press(clock_);
    refresh();
}

void Instruments::toggleMark(Mark m) {
    marks_.toggle(m);
    graph_.forget();
    refresh();
}

std::string Instruments::readout() const {
    return Readout::text({.clock = clock_,
                          .medium = &medium_,
                          .cursorsCm = cursors_.distanceCm(),
                          .stopwatch = stopwatch(),
                          .stopwatchRunning = stopwatch_.running(),
                          .marks = marks_.marks(),
                          .pair = pair(),
                          .measures = shown_,
                          .legendLines = ChronoLegend::lines(chrono_.instants())});
}

// ---- The user's hand ----

void Instruments::pointer(PointerAction action, float x, float y) {
    if (action == PointerAction::Press) {
        if (help_.shown()) {
            help_.setShown(false);
            return;
        }
        if (!shown_) return;
        held_ = Held::Nothing;
        moved_ = false;
        pressX_ = x;
        pressY_ = y;
        if (const int k = cursors_.near(x); k >= 0) {
            held_ = k == 0 ? Held::Cursor0 : Held::Cursor1;
            grabX_ = x - cursors_.x(k);
            return;
        }
        if (ruler_.contains(x, y)) {
            held_ = Held::Ruler;
            ruler_.grab(x, y);
            return;
        }
        if (graph_.contains(x, y)) {
            held_ = Held::Graph;
            graph_.grab(x, y);
            return;
        }
        if (const auto m = Marks::particleAt(medium_, x, y)) toggleMark(*m);
        return;
    }
    if (held_ == Held::Nothing) return;
    if (std::fabs(x - pressX_) > clickSlack || std::fabs(y - pressY_) > clickSlack) moved_ = true;
    switch (held_) {
        case Held::Cursor0: cursors_.set(0, x - grabX_); break;
        case Held::Cursor1: cursors_.set(1, x - grabX_); break;
        case Held::Ruler:
            if (moved_) ruler_.dragTo(x, y);
            break;
        case Held::Graph: graph_.dragTo(x, y); break;
        case Held::Nothing: break;
    }
    if (action == PointerAction::Release) {
        if (held_ == Held::Ruler && !moved_) ruler_.turnAbout(pressX_, pressY_);
        held_ = Held::Nothing;
    }
    refresh();
}

// ---- Drawing, by writing the controls ----

void Instruments::refresh() {
    // Off, a step costs nothing more than this: everything was hidden once.
    const bool on = shown_ || chrono_.instants() > 0;
    if (!on && !drawn_) return;
    drawn_ = on;
    if (on) {
        // What the record must reach back to: the chronophotograph's earliest instant, the graph.
        const double span = std::max({chrono_.reach() + 0.5, graphSpan + 1, 2 * medium_.period + 1});
        record_.record(medium_, clock_, span);
        marks_.follow(record_);
    }
    chrono_.place(medium_, record_, clock_);
    lambda_.place(shown_, medium_);
    ruler_.place(shown_);
    cursors_.place(shown_);
    marks_.place(shown_, medium_);
    graph_.place(shown_, record_, marks_.marks(), clock_);
    // The readout shows the chronophotograph's legend too, also on its own.
    const bool boxed = shown_ || chrono_.instants() > 0;
    readout_.place(boxed, boxed ? readout() : std::string());
    legend_.place(chrono_, readout_.label().rect(), Readout::lineHeight);
    clockRate_.place(shown_);
}

}  // namespace ondes
