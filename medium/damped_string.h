/** \file damped_string.h
 *  \brief A string of particles, transverse, that follows the wave equation with damping
 *
 *      ∂²y/∂t² + 2γ ∂y/∂t = v² ∂²y/∂x²
 *
 *  integrated at the Courant number 1: a sub-step of Δt = Δx / v, whatever the clock's own
 *  step, so that without damping the scheme y(i, n+1) = y(i+1, n) + y(i-1, n) - y(i, n-1)
 *  carries any pulse one particle a sub-step with no distortion and keeps the energy. Its
 *  damping coefficients are those that make every oscillation of the lattice decay by exactly
 *  e^(-γΔt) a sub-step, so that a wave decays as e^(-γt) however long the sub-step is.
 *
 *  Particle 0 is the source end: it follows the displacement it is given. The other end is
 *  fixed, free (no force on it) or open (the wave leaves and nothing comes back). Between two
 *  sub-steps the particles are shown where they stand at the clock's time, interpolated.
 *  Lengths in cm, times in s of the screen's clock.
 */
#pragma once

#include <functional>
#include <vector>

namespace ondes {

enum class FarEnd { Fixed, Free, Open };

class DampedString {
public:
    /// `segments` spaces of `spacing` cm: particles 0 to `segments`, at rest, at time 0.
    DampedString(int segments, double spacing, double celerity);

    int segments() const { return segments_; }
    double spacing() const { return spacing_; }
    double length() const { return segments_ * spacing_; }
    double celerity() const { return celerity_; }
    double damping() const { return damping_; }
    FarEnd farEnd() const { return farEnd_; }
    /// The sub-step, Δx / v.
    double subStep() const { return spacing_ / celerity_; }

    /// From now on. The particles keep their places and velocities.
    void setCelerity(double v);
    void setDamping(double gamma);
    void setFarEnd(FarEnd end);

    /// Every particle at rest on its line, the clock at 0.
    void reset();
    /// The displacement of the source end at a time, asked for at sub-step times in order.
    using Source = std::function<double(double t)>;
    /// Takes the sub-steps that reach time t (not before the time reached so far).
    void advanceTo(double t, const Source& source);

    /// The time advanced to, and particle i's displacement then (cm, upward).
    double time() const { return time_; }
    double displacement(int i) const;

    // The lattice itself: its last two sub-steps, for those who check the scheme.
    double latticeTime() const { return base_ + static_cast<double>(count_) * subStep(); }
    const std::vector<double>& latticeNow() const { return now_; }
    const std::vector<double>& latticeBefore() const { return before_; }

private:
    void coefficients();
    void subStepOnce(const Source& source);

    int segments_;
    double spacing_, celerity_;
    double damping_ = 0;
    FarEnd farEnd_ = FarEnd::Fixed;
    double keep_ = 1, pull_ = 1, decay_ = 1;  // the scheme's coefficients, from γΔt
    std::vector<double> before_, now_, next_;  // sub-steps n-1, n, n+1
    double base_ = 0;        // lattice time of sub-step 0 since Δt last changed
    long long count_ = 0;    // sub-steps since then
    double time_ = 0;
};

}  // namespace ondes
