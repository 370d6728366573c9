#include "cursors.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "medium/medium.h"

namespace ondes {

using namespace instrument_kit;

namespace {

constexpr float grabDistance = 120;  // how near a cursor a press takes it, twips

}  // namespace

Cursors::Cursors(Kit& kit) : frame_(kit.frame) {
    // Both left of the graph's first place (the frame's top right), their names under the
    // wavelength's mark: no label over another.
    x_ = {kit.frame.width() * 0.3f, kit.frame.width() * 0.55f};
    for (std::size_t k = 0; k < 2; ++k) {
        // Under the wave, which they must not hide, and under the boxes that may be taken over them.
        lines_[k] = &kit.lineUnderChains({.borderColor = cursorColour, .borderWidth = 2});
        names_[k] = &kit.seeThroughLabel({.at = {0, nameTop, 200, 240}, .caption = std::to_string(k + 1), .foreColor = cursorColour, .font = readoutFont});
    }
}

void Cursors::set(int k, float x) { x_[static_cast<std::size_t>(k)] = std::clamp(x, 0.0f, frame_.width()); }

double Cursors::distanceCm() const { return std::fabs(x_[1] - x_[0]) / twipsPerCm; }

int Cursors::near(float x) const {
    for (std::size_t k = 0; k < 2; ++k) {
        if (std::fabs(x - x_[k]) <= grabDistance) return static_cast<int>(k);
    }
    return -1;
}

void Cursors::place(bool shown) {
    for (std::size_t k = 0; k < 2; ++k) {
        setShownIf(*lines_[k], shown);
        setShownIf(*names_[k], shown);
        if (!shown) continue;
        Line& l = *lines_[k];
        l.setX1(x_[k]), l.setX2(x_[k]);
        l.setY1(0), l.setY2(frame_.height());
        names_[k]->setLeft(x_[k] + 45);
    }
}

}  // namespace ondes
