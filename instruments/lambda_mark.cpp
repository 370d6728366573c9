/*
 * Draws a level line between the centres of two particles of the first chain, with an upright bar
 * at each end and the length in centimetres above it.
 */
#include "lambda_mark.h"

#include <cmath>

#include "readout.h"

namespace ondes {

using namespace instrument_kit;

LambdaMark::LambdaMark(Kit& kit) {
    line_ = &kit.line({.borderColor = colours::red, .borderWidth = 2});
    for (Line*& e : ends_) e = &kit.line({.borderColor = colours::red, .borderWidth = 2});
    label_ = &kit.seeThroughLabel({.at = {0, 30, 2200, 270}, .foreColor = colours::red, .font = lambdaFont});
}

void LambdaMark::place(bool shown, const Medium& medium) {
    // A negative lambdaFrom stands for no pair; the return below keeps it from being used as an
    // index.
    const bool on = shown && medium.lambdaFrom >= 0;
    setShownIf(*line_, on);
    for (Line* e : ends_) setShownIf(*e, on);
    setShownIf(*label_, on);
    if (!on) return;
    const MediumChain& c = medium.chains.front();
    const float x1 = static_cast<float>(Medium::centre(c, medium.lambdaFrom));
    const float x2 = static_cast<float>(Medium::centre(c, medium.lambdaTo));
    constexpr float y = 360;
    line_->setX1(x1), line_->setY1(y), line_->setX2(x2), line_->setY2(y);
    const float ends[2] = {x1, x2};
    for (std::size_t k = 0; k < 2; ++k) {
        ends_[k]->setX1(ends[k]), ends_[k]->setX2(ends[k]);
        ends_[k]->setY1(y - 90), ends_[k]->setY2(y + 90);
    }
    // The absolute value lets lambdaTo lie to the left of lambdaFrom. Centres 2835 twips apart
    // give 2835 / (1440 / 2.54), about 5 cm.
    label_->setCaption("λ = " + frenchNumber(std::fabs(x2 - x1) / twipsPerCm, 2) + " cm");
    label_->setLeft((x1 + x2) / 2 - 700);
}

}  // namespace ondes
