#include "graph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "readout.h"

namespace ondes {

using namespace instrument_kit;

namespace {

constexpr float width = 4800, height = 2400;
constexpr float plotLeft = 480, plotRight = 150, plotTop = 240, plotBottom = 300;  // margins

}  // namespace

Graph::Graph(Kit& kit, bool alongChain) : frame_(kit.frame) {
    left_ = kit.frame.width() - width - 60;
    // Its box and grid under the wave, which shows over them; its curves and words over it.
    body_ = &kit.shapeUnderChains("mesure_graphique", {.backStyle = 1, .backColor = colours::white});
    for (int k = 0; k < 11 + 5; ++k) grid_.push_back(&kit.lineUnderChains({.borderColor = gridColour}));
    for (std::size_t c = 0; c < 2; ++c) {
        for (int k = 0; k < segments; ++k) curves_[c].push_back(&kit.line({.borderColor = c == 0 ? markM : markN, .borderWidth = 2}));
    }
    const std::string quantity = alongChain ? "dx (cm)" : "y (cm)";  // dx along the medium, as the data name it
    labels_.push_back(&kit.seeThroughLabel({.at = {0, 0, 900, 220}, .caption = quantity, .font = smallFont}));
    // The range's two ends, narrow enough to stay left of the plot; the time at its two ends.
    for (float w : {420.0f, 420.0f, 900.0f, 900.0f}) labels_.push_back(&kit.seeThroughLabel({.at = {0, 0, w, 200}, .font = smallFont}));
    labels_.push_back(&kit.seeThroughLabel({.at = {0, 0, 400, 220}, .caption = "M", .foreColor = markM, .font = readoutFont}));
    labels_.push_back(&kit.seeThroughLabel({.at = {0, 0, 400, 220}, .caption = "N", .foreColor = markN, .font = readoutFont}));
}

void Graph::reset(double clock) {
    start_ = clock;
    range_ = 0.5;
    forget();
}

void Graph::forget() {
    rangeSeen_ = 0;
    curvesBasis_.reset();
}

bool Graph::contains(float x, float y) const {
    return body_->visible() && x >= left_ && x <= left_ + width && y >= top_ && y <= top_ + height;
}

void Graph::grab(float x, float y) {
    grabX_ = x - left_;
    grabY_ = y - top_;
}

void Graph::dragTo(float x, float y) {
    left_ = std::clamp(x - grabX_, -width + 600, frame_.width() - 600);
    top_ = std::clamp(y - grabY_, -height + 600, frame_.height() - 600);
}

float Graph::x(double t) const {
    const double w = width - plotLeft - plotRight;
    return static_cast<float>(left_ + plotLeft + (t - start_) / span * w);
}

float Graph::y(double cm) const {
    const double h = height - plotTop - plotBottom;
    return static_cast<float>(top_ + plotTop + h / 2 - cm / range_ * h / 2);
}

void Graph::place(bool shown, const MotionRecord& record, const std::vector<Marks::Mark>& marks, double clock) {
    const bool on = shown && !marks.empty();
    setShownIf(*body_, on);
    for (Line* g : grid_) setShownIf(*g, on);
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        // The last two are the legends, M's and N's: one for each mark.
        setShownIf(*labels_[k], on && (k < labels_.size() - 2 || k - (labels_.size() - 2) < marks.size()));
    }
    if (!on) {
        for (auto& curve : curves_) {
            for (Line* s : curve) setShownIf(*s, false);
        }
        curvesBasis_.reset();
        return;
    }
    // Half a graph further on when the clock reaches its right edge: most steps then redraw
    // only the newest segment.
    if (clock > start_ + span) start_ += std::ceil((clock - start_ - span) / (span / 2)) * (span / 2);
    if (clock < start_) start_ = clock;
    // The range grows to the largest displacement seen, by half centimetres. The samples it has
    // seen are the oldest ones; those recorded since are the last of the record, all of it
    // after a reset.
    const std::size_t unseen = record.recorded() < rangeSeen_ ? record.size() : std::min(record.size(), record.recorded() - rangeSeen_);
    for (const Marks::Mark& m : marks) {
        for (std::size_t k = record.size() - unseen; k < record.size(); ++k) {
            const double cm = std::fabs(record.displacement(record.sample(k), m.chain, m.index)) / twipsPerCm;
            if (cm > range_) range_ = std::ceil(cm * 2) / 2;
        }
    }
    rangeSeen_ = record.recorded();
    // The frame, grid and labels change only with the graph's place, its start and its range.
    const CurvesBasis basis{start_, range_, left_, top_};
    const bool moved = !curvesBasis_ || *curvesBasis_ != basis;
    if (moved) placeFrame();
    // A segment is complete once the clock has passed its right end; the samples nearest its two
    // ends are then known for good, as long as the record reaches back past its left end (the
    // oldest samples go). So a step draws the segments it completes, and those the record's
    // start has passed, unless the graph moved, panned, rescaled or went back in time.
    const bool whole = moved || clock < curvesClock_ || record.empty();
    curvesBasis_ = basis;
    curvesClock_ = clock;
    int from = 0;
    if (!whole) {
        const double oldest = record.sample(0).t;
        for (int k = 0; k < curvesSettled_ && segmentStart(k) < oldest; ++k) {
            for (std::size_t c = 0; c < 2; ++c) drawSegment(c, k, record, marks, clock);
        }
        from = curvesSettled_;
    }
    int complete = 0;
    while (complete < segments && segmentStart(complete + 1) <= clock + 1e-9) ++complete;
    // Past the complete ones, the segments are hidden: all of them when drawn whole, and none
    // has been shown since.
    const int to = whole ? segments : complete;
    for (int k = from; k < to; ++k) {
        for (std::size_t c = 0; c < 2; ++c) drawSegment(c, k, record, marks, clock);
    }
    curvesSettled_ = complete;
}

void Graph::placeFrame() {
    body_->setLeft(left_), body_->setTop(top_);
    body_->setWidth(width), body_->setHeight(height);
    const float x0 = left_ + plotLeft, x1 = left_ + width - plotRight;
    const float y0 = top_ + plotTop, y1 = top_ + height - plotBottom;
    for (int k = 0; k <= 10; ++k) {  // a second apart
        Line& g = *grid_[static_cast<std::size_t>(k)];
        const float x = x0 + (x1 - x0) * static_cast<float>(k) / 10;
        g.setX1(x), g.setX2(x), g.setY1(y0), g.setY2(y1);
    }
    for (int k = 0; k <= 4; ++k) {  // -range to +range, by halves
        Line& g = *grid_[static_cast<std::size_t>(11 + k)];
        const float y = y0 + (y1 - y0) * static_cast<float>(k) / 4;
        g.setX1(x0), g.setX2(x1), g.setY1(y), g.setY2(y);
        g.setBorderColor(k == 2 ? colours::grey : gridColour);
    }
    Label& title = *labels_[0];
    title.setLeft(left_ + 2500), title.setTop(top_ + 10);
    Label& top = *labels_[1];
    top.setCaption(frenchNumber(range_, 1)), top.setLeft(left_ + 40), top.setTop(y0 - 100);
    Label& bottom = *labels_[2];
    bottom.setCaption(frenchNumber(-range_, 1)), bottom.setLeft(left_ + 40), bottom.setTop(y1 - 100);
    Label& start = *labels_[3];
    // The times below the range's lower end, which reaches 100 twips under the plot.
    start.setCaption(frenchNumber(start_, 1) + " s"), start.setLeft(x0 - 100), start.setTop(y1 + 100);
    Label& end = *labels_[4];
    end.setCaption("t = " + frenchNumber(start_ + span, 1) + " s"), end.setLeft(x1 - 850), end.setTop(y1 + 100);
    for (std::size_t k = 0; k < 2; ++k) {
        Label& legend = *labels_[5 + k];
        legend.setLeft(left_ + 1200 + 500 * static_cast<float>(k)), legend.setTop(top_ + 10);
    }
}

void Graph::drawSegment(std::size_t c, int k, const MotionRecord& record, const std::vector<Marks::Mark>& marks, double clock) {
    Line& s = *curves_[c][static_cast<std::size_t>(k)];
    const double ta = segmentStart(k), tb = segmentStart(k + 1);
    const MotionRecord::Sample* a = c < marks.size() && tb <= clock + 1e-9 ? record.near(ta) : nullptr;
    const MotionRecord::Sample* b = a ? record.near(tb) : nullptr;
    const bool segment = a && b && a != b;
    setShownIf(s, segment);
    if (!segment) return;
    const Marks::Mark& m = marks[c];
    s.setX1(x(a->t)), s.setY1(y(record.displacement(*a, m.chain, m.index) / twipsPerCm));
    s.setX2(x(b->t)), s.setY2(y(record.displacement(*b, m.chain, m.index) / twipsPerCm));
}

double Graph::segmentStart(int k) const { return start_ + span * k / segments; }

}  // namespace ondes
