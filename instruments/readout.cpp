/*
 * Composes the measurement text and lays it out as a label over a white box. text() gathers the
 * lines, taking the numbers from measures(), and place() counts those lines to size both controls
 * upward from bottom_. grab() and dragTo() change only stored positions, so a drag shows at the
 * next place(). extraTop() and the drag limits read the controls as place() last left them.
 */
#include "readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ondes {

using namespace instrument_kit;

std::string spreadsheetNumber(double v, int decimals) {
    // A value that would round to zero becomes zero first: -0.004 at 2 decimals is below the 0.005
    // threshold and gives "0,00".
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;  // no "-0,00"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    std::string s = buffer;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string frenchNumber(double v, int decimals) {
    std::string s = spreadsheetNumber(v, decimals);
    if (!s.empty() && s.front() == '-') s.replace(0, 1, "\u2212");
    return s;
}

Readout::Readout(Kit& kit) : frame_(kit.frame), bottom_(kit.frame.height() - 60) {
    box_ = &kit.shapeUnderChains("mesure_lecture", {.at = {left_, bottom_ - lineHeight, width, lineHeight}, .backStyle = 1,
                                                    .backColor = colours::white, .borderColor = colours::white});
    label_ = &kit.seeThroughLabel({.at = {left_, bottom_ - lineHeight, width, lineHeight}, .font = readoutFont});
}

void Readout::place(bool shown, const std::string& text, int extraLines) {
    setShownIf(*box_, shown);
    setShownIf(*label_, shown);
    if (!shown) return;
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    label_->setCaption(text);
    // Its words from the box's top down; the extra lines under them; a margin at the bottom.
    const float h = static_cast<float>(lines) * lineHeight + 15;
    // With two text lines and three extra ones, h = 2 * 240 + 15 = 495 and whole = 495 + 3 * 240 +
    // 15 = 1230. The bottom edge is the anchor, so added lines push the top up.
    const float whole = h + static_cast<float>(extraLines) * lineHeight + 15;
    const float top = bottom_ - whole;
    if (label_->height() != h) label_->setHeight(h);
    if (box_->height() != whole) box_->setHeight(whole);
    if (label_->top() != top || label_->left() != left_) label_->setTop(top), label_->setLeft(left_);
    if (box_->top() != top || box_->left() != left_) box_->setTop(top), box_->setLeft(left_);
}

float Readout::extraTop() const { return label_->top() + label_->height(); }

bool Readout::contains(float x, float y) const { return box_->visible() && instrument_kit::contains(box_->rect(), x, y); }

void Readout::grab(float x, float y) {
    grabX_ = x - left_;
    // Measured from the bottom edge, which place() holds still, so text that gains a line during a
    // drag does not make the box jump.
    grabY_ = y - bottom_;
}

void Readout::dragTo(float x, float y) {
    const float h = box_->height();
    // 600 twips stay within reach on each side: left_ goes down to -8400 + 600 = -7800, and
    // bottom_ may pass the frame's foot until the box's top is 600 above it.
    left_ = std::clamp(x - grabX_, -width + 600, frame_.width() - 600);
    bottom_ = std::clamp(y - grabY_, 600.0f, frame_.height() + h - 600);
}

// Needs a non-null v.medium; text() calls it only when v.measures is set, so a legend alone needs
// no medium.
std::string Readout::measures(const Values& v) {
    const Medium& medium = *v.medium;
    const std::string gap = "     ";
    std::string first = "t = " + frenchNumber(v.clock, 2) + " s";
    const double lambdaCm = medium.wavelength / twipsPerCm, celerity = medium.celerity() / twipsPerCm;
    if (medium.periodic) {
        first += gap + "λ = " + frenchNumber(lambdaCm, 2) + " cm" + gap + "T = " + frenchNumber(medium.period, 2) + " s" + gap +
                 "v = λ / T = " + frenchNumber(celerity, 2) + " cm/s";
    } else {
        first += gap + "longueur de l'ébranlement = " + frenchNumber(lambdaCm / 2, 2) + " cm" + gap + "v = " + frenchNumber(celerity, 2) + " cm/s";
    }
    // A stopwatch not yet started reads as 0,00 s.
    std::string second = "curseurs\u00A0: Δx = " + frenchNumber(v.cursorsCm, 2) + " cm" + gap + "chronomètre\u00A0: Δt = " +
                         frenchNumber(v.stopwatch.value_or(0), 2) + " s" + (v.stopwatchRunning ? " …" : "");
    std::string out = first + "\n" + second;
    if (v.marks.size() == 1) {
        out += "\nM\u00A0: particule " + std::to_string(v.marks[0].index) + " (cliquez sur une seconde particule\u00A0: N)";
    } else if (v.marks.size() == 2) {
        out += "\nM (" + std::to_string(v.marks[0].index) + ") et N (" + std::to_string(v.marks[1].index) + ")\u00A0: ";
        // The order of the tests decides the wording: a standing wave hides any delay, a delay
        // needs its celerity to be shown, and superposition is reported only without them. An
        // empty pair means the marks are on different chains.
        if (const auto& p = v.pair) {
            out += "d = " + frenchNumber(p->distanceCm, 2) + " cm";
            // The longer sayings on a line of their own, within the readout's width.
            if (p->standing) {
                using Phase = DelayMeter::Reading::Phase;
                if (*p->standing == Phase::Same) out += gap + "en phase";
                if (*p->standing == Phase::Opposite) out += gap + "en opposition de phase";
                out += "\nonde stationnaire\u00A0: pas de propagation";
            } else if (p->delay && p->celerityCmPerS) {
                out += gap + "τ = " + frenchNumber(std::fabs(*p->delay), 2) + " s" + gap + "v = d / τ = " + frenchNumber(*p->celerityCmPerS, 2) + " cm/s";
            } else if (p->superposed) {
                out += "\nτ\u00A0: non mesurable, deux ondes se superposent entre M et N";
            } else {
                out += gap + "τ\u00A0: en attente du passage de l'onde";
            }
        } else {
            out += "sur deux chaînes différentes";
        }
    }
    return out;
}

std::string Readout::text(const Values& v) {
    std::string out = v.measures ? measures(v) : std::string();
    if (v.legend) {
        // The greys themselves are drawn on the box's lines below.
        if (!out.empty()) out += "\n";
        // Kept as the last line, so that the extra lines of the box fall directly beneath this
        // title.
        out += "chronophotographie, du plus récent (le plus foncé) au plus ancien\u00A0:";
    }
    return out;
}

}  // namespace ondes
