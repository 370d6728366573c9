#include "damped_string.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ondes {

DampedString::DampedString(int segments, double spacing, double celerity)
    : segments_(segments), spacing_(spacing), celerity_(celerity) {
    const auto n = static_cast<std::size_t>(segments) + 1;
    before_.assign(n, 0);
    now_.assign(n, 0);
    next_.assign(n, 0);
    coefficients();
}

void DampedString::coefficients() {
    // An oscillation of the lattice is a pair of roots of g² - 2 pull cos(kΔx) g + keep = 0, whose
    // product is keep: with keep = e^(-2γΔt) each decays by e^(-γΔt) a sub-step, exactly. pull
    // keeps the scheme consistent with the equation, whose damping it then reads as
    // tanh(γΔt) / Δt: γ as the sub-step shrinks.
    decay_ = std::exp(-damping_ * subStep());
    keep_ = decay_ * decay_;
    pull_ = (1 + keep_) / 2;
}

void DampedString::setCelerity(double v) {
    if (v == celerity_) return;
    const double ratio = (spacing_ / v) / subStep();
    base_ = latticeTime();
    count_ = 0;
    celerity_ = v;
    // The sub-step before is taken again at the new spacing in time, on the line from it to
    // now: every particle keeps its velocity, and what is shown between the two stays as it was.
    for (std::size_t i = 0; i < now_.size(); ++i) before_[i] = now_[i] - ratio * (now_[i] - before_[i]);
    coefficients();
}

void DampedString::setDamping(double gamma) {
    damping_ = gamma;
    coefficients();
}

void DampedString::setFarEnd(FarEnd end) { farEnd_ = end; }

void DampedString::reset() {
    std::fill(before_.begin(), before_.end(), 0.0);
    std::fill(now_.begin(), now_.end(), 0.0);
    base_ = 0;
    count_ = 0;
    time_ = 0;
}

void DampedString::subStepOnce(const Source& source) {
    const std::size_t last = static_cast<std::size_t>(segments_);
    ++count_;
    next_[0] = source(latticeTime());
    for (std::size_t i = 1; i < last; ++i) next_[i] = pull_ * (now_[i + 1] + now_[i - 1]) - keep_ * before_[i];
    switch (farEnd_) {
        case FarEnd::Fixed: next_[last] = 0; break;
        // No force at the end: its neighbour beyond would stand where the one before it does.
        case FarEnd::Free: next_[last] = pull_ * 2 * now_[last - 1] - keep_ * before_[last]; break;
        // What reaches the end goes on as if the string did: at the Courant number 1 the end
        // takes its neighbour's place of a sub-step before, so nothing is sent back.
        case FarEnd::Open: next_[last] = decay_ * now_[last - 1]; break;
    }
    std::swap(before_, now_);
    std::swap(now_, next_);
}

void DampedString::advanceTo(double t, const Source& source) {
    if (t < time_) return;
    // Within a billionth of a sub-step the lattice is there: no sub-step for rounding alone.
    const double slack = 1e-9 * subStep();
    while (latticeTime() < t - slack) subStepOnce(source);
    time_ = t;
}

double DampedString::displacement(int i) const {
    const auto k = static_cast<std::size_t>(i);
    const double behind = (latticeTime() - time_) / subStep();  // 0 to 1 sub-step
    if (behind <= 0) return now_[k];
    return now_[k] - behind * (now_[k] - before_[k]);
}

}  // namespace ondes
