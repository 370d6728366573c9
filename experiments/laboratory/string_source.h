/** \file string_source.h
 *  \brief What moves the source end of the laboratory's string: an oscillator, a single pulse
 *  up or down, or the hand. The end is never made to jump by a setting: a new amplitude or a
 *  new kind of source takes over when the end passes through its rest position (at once when
 *  it stands there), a new period at once with the oscillation going on from its phase. Only
 *  the hand, let go for another source, leaves the end where the new source puts it.
 *
 *  Displacements in cm, upward; times in s of the screen's clock.
 */
#pragma once

namespace ondes {

enum class SourceKind { Oscillator, Pulse, Hand };

class StringSource {
public:
    /// The oscillator: amplitude A, period T (T > 0). y = A sin(2π t / T) from rest.
    void setOscillator(double amplitude, double period);
    /// The next pulse: half a sine of height `amplitude`, lasting `duration` (> 0), upward for
    /// direction +1, downward for -1. A pulse under way keeps its own.
    void setPulse(double amplitude, double duration, int direction);
    /// The kind of source, from the end's next pass through rest. A pulse source sends a pulse then.
    void setKind(SourceKind kind);
    /// One more pulse, once the end is back at rest; only for a pulse source.
    void sendPulse();
    /// Where the hand holds the end now.
    void setHand(double y) { hand_ = y; }

    /// Time 0, the end at rest: every setting taken, a pulse source's pulse leaving now.
    void restart();
    /// The end's displacement at time t, asked for in order of time from the last restart.
    double at(double t);

    SourceKind kind() const { return kind_; }          ///< the source moving the end now
    SourceKind chosen() const { return chosenKind_; }  ///< the one it will be
    double amplitude() const { return amplitude_; }    ///< the oscillator's, now
    double period() const { return period_; }
    bool pulseUnderWay(double t) const { return pulsing_ && t - pulseStart_ < pulseDuration_; }

private:
    /// The end is at rest: what was chosen takes over.
    void takeOver(double t);

    SourceKind kind_ = SourceKind::Oscillator, chosenKind_ = SourceKind::Oscillator;
    double amplitude_ = 0, chosenAmplitude_ = 0, period_ = 1;
    double phase_ = 0;  // radians
    double last_ = 0, lastValue_ = 0;
    bool pulseWanted_ = false, pulsing_ = false;
    double pulseStart_ = 0, pulseAmplitude_ = 0, pulseDuration_ = 1;
    double nextAmplitude_ = 0, nextDuration_ = 1;
    int pulseDirection_ = 1, nextDirection_ = 1;
    double hand_ = 0;
};

}  // namespace ondes
