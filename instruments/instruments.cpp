#include "instruments.h"

#include <algorithm>
#include <cmath>

#include "render/stacking.h"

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

void Instruments::mediumChanged(const Medium& medium) {
    medium_ = medium;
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
                          .legend = chrono_.instants() > 0});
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
        // What the pointer is over takes it, the topmost first, as the form stacks what it
        // draws: a marker over the readout's or the graph's box, the graph over a cursor.
        // Each instrument's own reach decides whether it is under the pointer (a cursor's is
        // wider than its line, for a finger); the form's one stacking rule, which of them.
        struct Hit {
            const Control* control;
            Held held;
        };
        std::optional<Hit> top;
        auto consider = [&](const Control& c, Held held) {
            if (!top || !standsOver(kit_.form, *top->control, c)) top = Hit{&c, held};
        };
        if (ruler_.contains(x, y)) consider(ruler_.body(), Held::Ruler);
        if (graph_.contains(x, y)) consider(graph_.body(), Held::Graph);
        if (readout_.contains(x, y)) consider(readout_.box(), Held::Readout);
        if (const int k = cursors_.near(x); k >= 0) consider(cursors_.line(k), k == 0 ? Held::Cursor0 : Held::Cursor1);
        const auto particle = Marks::particleAt(medium_, x, y);
        if (particle) consider((*medium_.chains[static_cast<std::size_t>(particle->chain)].markers)(particle->index), Held::Nothing);
        if (!top) return;
        held_ = top->held;
        switch (held_) {
            case Held::Cursor0: grabX_ = x - cursors_.x(0); break;
            case Held::Cursor1: grabX_ = x - cursors_.x(1); break;
            case Held::Ruler: ruler_.grab(x, y); break;
            case Held::Graph: graph_.grab(x, y); break;
            case Held::Readout: readout_.grab(x, y); break;
            case Held::Nothing: toggleMark(*particle); break;
        }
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
        case Held::Readout: readout_.dragTo(x, y); break;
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
        const double span = std::max({chrono_.reach() + 0.5, graphSpan + 1, 2 * medium_.period + 1,
                                      medium_.crossing + 2 * medium_.period + 1});
        record_.record(medium_, clock_, span);
        marks_.follow(record_);
    }
    chrono_.place(medium_, record_, clock_);
    lambda_.place(shown_, medium_);
    // The readout's box, first: the ruler keeps above it until moved.
    const bool boxed = shown_ || chrono_.instants() > 0;
    readout_.place(boxed, boxed ? readout() : std::string(), ChronoLegend::lines(chrono_.instants()));
    legend_.place(chrono_, boxed, readout_.box().left(), readout_.extraTop(), Readout::lineHeight);
    ruler_.keepAbove(readout_.box().top());
    ruler_.place(shown_);
    cursors_.place(shown_);
    marks_.place(shown_, medium_);
    graph_.place(shown_, record_, marks_.marks(), clock_);
    clockRate_.place(shown_);
}

}  // namespace ondes
