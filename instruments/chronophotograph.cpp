/*
 * Keeps a fixed grid of grey markers, one row per instant and one column per marker of the
 * followed chain, made once and hidden. Setting the count and interval recolours the rows in use;
 * placing then moves and shows them from the motion record. The legend reads the same count,
 * interval and greys, so it has to be placed again after they change.
 */
#include "chronophotograph.h"

#include <algorithm>

#include "readout.h"

namespace ondes {

using namespace instrument_kit;

Chronophotograph::Chronophotograph(Kit& kit, const Medium& medium) {
    // The newest over the older ones: the oldest made first, each just under the chains.
    const Control* under = &(*medium.chains.front().markers)(0);
    // The columns are made for the chain followed now. ghost() finds one by i - first, so that
    // chain's range must stay within the one seen here.
    const MediumChain& followed = medium.followed();
    // Sized before the loop because the rows are filled from the last index down to 0.
    ghosts_.resize(maxInstants);
    for (int k = maxInstants - 1; k >= 0; --k) {
        std::vector<Shape*>& row = ghosts_[static_cast<std::size_t>(k)];
        for (int i = followed.first; i <= followed.last; ++i) {
            Shape& g = kit.form.addShape("mesure_chrono", {.backStyle = 1, .backColor = silver, .borderColor = silver}, &kit.frame, under);
            g.setVisible(false);
            g.setClip(kit.inner);
            row.push_back(&g);
        }
    }
    // What the instruments put under the wave goes under these too.
    kit.chains = &lowest();
}

void Chronophotograph::set(int instants, double interval) {
    instants_ = std::clamp(instants, 0, maxInstants);
    // An interval of 0 or less keeps the previous one; at 0 every instant would fall on the clock
    // itself.
    if (interval > 0) interval_ = interval;
    // Rows beyond the count keep their old grey, since place() hides them.
    for (int k = 0; k < instants_; ++k) {
        const Colour c = shade(k, instants_);
        for (Shape* g : ghosts_[static_cast<std::size_t>(k)]) {
            // Back and border are always set together, so testing the back is enough.
            if (g->backColor() != c) g->setBackColor(c), g->setBorderColor(c);
        }
    }
}

Colour Chronophotograph::shade(int k, int instants) {
    // Dark enough to tell from the frame's light cyan at the oldest, light enough to leave the
    // live chain in front at the newest.
    constexpr int newest = 0x70, oldest = 0xD8;
    // Four instants give 112, 146, 181 and 216, rounded down. A single instant takes the darkest
    // grey, which also avoids dividing by 0.
    const int level = instants > 1 ? newest + (oldest - newest) * k / (instants - 1) : newest;
    const auto l = static_cast<Colour>(level);
    return l | l << 8 | l << 16;
}

// Instant 0 is already one interval back, hence k + 1: at 0.25 s apart, k = 1 gives 0,50 and then
// 0,5.
std::string Chronophotograph::name(int k) const {
    // Two decimals at most, no trailing zeros: "t − 0,25 s", "t − 1,5 s", "t − 2 s".
    std::string v = frenchNumber((k + 1) * interval_, 2);
    while (v.back() == '0') v.pop_back();
    // A whole value arrives here as "2,". The comma is also what keeps the loop above from eating
    // the zeros of 10.
    if (v.back() == ',') v.pop_back();
    return "t \u2212 " + v + " s";
}

ChronoLegend::ChronoLegend(Kit& kit) {
    for (int k = 0; k < Chronophotograph::maxInstants; ++k) {
        swatches_.push_back(&kit.shape("mesure_chrono_teinte", {.at = {0, 0, 150, 150}, .backStyle = 1}));
        names_.push_back(&kit.seeThroughLabel({.at = {0, 0, 1700, 240}, .font = readoutFont}));
    }
}

void ChronoLegend::place(const Chronophotograph& chrono, bool shown, float left, float first, float lineHeight) {
    // When not shown, the count is 0 and the loop hides every swatch and name.
    const int n = shown ? chrono.instants() : 0;
    const Rect readout{left, 0, 0, 0};
    for (int k = 0; k < Chronophotograph::maxInstants; ++k) {
        const bool on = k < n;
        setShownIf(*swatches_[static_cast<std::size_t>(k)], on);
        setShownIf(*names_[static_cast<std::size_t>(k)], on);
        if (!on) continue;
        // Column k % 4, line k / 4: k = 5 stands 2120 twips from the left, one line down.
        const float x = readout.left + 120 + static_cast<float>(k % perLine) * 2000;
        const float y = first + static_cast<float>(k / perLine) * lineHeight;
        Shape& s = *swatches_[static_cast<std::size_t>(k)];
        const Colour c = Chronophotograph::shade(k, n);
        if (s.backColor() != c) s.setBackColor(c), s.setBorderColor(c);
        // Centres the swatch in its line: 150 high in a line of 240, it starts 45 below y.
        s.setLeft(x), s.setTop(y + (lineHeight - s.height()) / 2);
        Label& l = *names_[static_cast<std::size_t>(k)];
        l.setCaption(chrono.name(k));
        l.setLeft(x + 240), l.setTop(y);
    }
}

// Takes i as the chain's own marker number: with first = 3, marker 5 is column 2.
Shape& Chronophotograph::ghost(int instant, int i, const Medium& medium) const {
    return *ghosts_[static_cast<std::size_t>(instant)][static_cast<std::size_t>(i - medium.followed().first)];
}

void Chronophotograph::place(const Medium& medium, const MotionRecord& record, double clock) {
    const MediumChain& f = medium.followed();
    for (int k = 0; k < maxInstants; ++k) {
        const MotionRecord::Sample* s = nullptr;
        // Stays null for a row not in use or an empty record, and a null sample hides the whole
        // row below.
        if (k < instants_ && !record.empty()) s = record.near(clock - (k + 1) * interval_);
        for (int i = f.first; i <= f.last; ++i) {
            Shape& g = ghost(k, i, medium);
            const Shape& live = (*f.markers)(i);
            // A marker hidden in the live chain has its ghosts hidden too, at every instant.
            const bool on = s && live.visible();
            if (on) {
                if (g.left() != record.left(*s, i)) g.setLeft(record.left(*s, i));
                if (g.top() != record.top(*s, i)) g.setTop(record.top(*s, i));
                // Only the place comes from the past; size and shape are the live marker's present
                // ones.
                if (g.width() != live.width()) g.setWidth(live.width());
                if (g.height() != live.height()) g.setHeight(live.height());
                if (g.shape() != live.shape()) g.setShape(live.shape());
            }
            setShownIf(g, on);
        }
    }
}

}  // namespace ondes
