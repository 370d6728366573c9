/*
 * Computes the displacement of the string's driven end, one moment per call of at(). New settings
 * wait in separate members, except the period, which acts at once. Each call advances the
 * oscillation, tests whether the end is at rest, lets takeOver() adopt what is waiting if so, and
 * then works out the value. Between restarts the times must not go backwards, because the phase is
 * summed from time differences.
 */
#include "string_source.h"

#include <cmath>
#include <numbers>

namespace ondes {

namespace {

constexpr double turn = 2 * std::numbers::pi;

}  // namespace

void StringSource::setOscillator(double amplitude, double period) {
    chosenAmplitude_ = amplitude;
    period_ = period;  // at once: the phase goes on from where it is
}

void StringSource::setPulse(double amplitude, double duration, int direction) {
    nextAmplitude_ = amplitude;
    nextDuration_ = duration;
    nextDirection_ = direction < 0 ? -1 : 1;
}

void StringSource::setKind(SourceKind kind) {
    chosenKind_ = kind;
    pulseWanted_ = kind == SourceKind::Pulse;
}

void StringSource::sendPulse() {
    if (chosenKind_ == SourceKind::Pulse) pulseWanted_ = true;
}

void StringSource::restart() {
    last_ = 0;
    lastValue_ = 0;
    phase_ = 0;
    pulsing_ = false;
    kind_ = chosenKind_;
    amplitude_ = chosenAmplitude_;
    // An earlier pulse has used up its request, so it is raised again for takeOver(0) to launch a
    // pulse at time 0.
    if (kind_ == SourceKind::Pulse) pulseWanted_ = true;
    takeOver(0);
}

void StringSource::takeOver(double t) {
    const bool same = kind_ == chosenKind_;
    kind_ = chosenKind_;
    switch (kind_) {
        case SourceKind::Oscillator:
            // From rest, a new oscillation starts upward; one that goes on keeps its phase, which
            // is where the end passes through rest.
            if (!same || amplitude_ == 0) phase_ = 0;
            amplitude_ = chosenAmplitude_;
            break;
        case SourceKind::Pulse:
            if (pulseWanted_) {
                pulsing_ = true;
                pulseWanted_ = false;
                pulseStart_ = t;
                pulseAmplitude_ = nextAmplitude_;
                pulseDuration_ = nextDuration_;
                pulseDirection_ = nextDirection_;
            }
            break;
        case SourceKind::Hand: hand_ = lastValue_; break;  // the hand takes the end where it stands
    }
}

double StringSource::at(double t) {
    const double dt = t - last_;
    last_ = t;
    bool atRest = true;
    switch (kind_) {
        case SourceKind::Oscillator: {
            const double before = std::sin(phase_);
            // Summing increments keeps the curve continuous when the period changes: with dt = 0.5
            // s the phase grows by π/4 per call at 4 s, and by π/2 at 2 s.
            phase_ = std::fmod(phase_ + turn * dt / period_, turn);
            // Samples seldom land exactly on zero, so a change of sign counts too: from 0.9π to
            // 1.2π the sines are 0.31 and -0.59, and their product is negative.
            atRest = amplitude_ == 0 || lastValue_ == 0 || before * std::sin(phase_) <= 0;
            break;
        }
        case SourceKind::Pulse: atRest = !pulseUnderWay(t); break;
        case SourceKind::Hand: break;
    }
    // New pulse settings are no change by themselves; they are read when the next wanted pulse
    // starts.
    const bool change = chosenKind_ != kind_ || (kind_ == SourceKind::Oscillator && chosenAmplitude_ != amplitude_) ||
                        (kind_ == SourceKind::Pulse && pulseWanted_);
    if (atRest && change) takeOver(t);
    double value = 0;
    switch (kind_) {
        case SourceKind::Oscillator: value = amplitude_ * std::sin(phase_); break;
        case SourceKind::Pulse:
            if (pulseUnderWay(t)) {
                value = pulseDirection_ * pulseAmplitude_ * std::sin(std::numbers::pi * (t - pulseStart_) / pulseDuration_);
            } else {
                pulsing_ = false;
            }
            break;
        case SourceKind::Hand: value = hand_; break;
    }
    lastValue_ = value;
    return value;
}

}  // namespace ondes
