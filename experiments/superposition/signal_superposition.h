/** \file signal_superposition.h
 *  \brief `sup_signal` and `Form4`: two half-sine pulses enter from the two ends of a string,
 *  cross in the middle and leave at the opposite ends; the magenta chain shows their sum.
 *  On `sup_signal` both are crests and add up to twice the height; on `Form4` the second is a
 *  trough and where they coincide the string is flat.
 *
 *  The sum chain keeps one baseline, a little above the two signal chains' rest line, where
 *  no pulse covers a marker and where one does: a sum drawn with a jump at each pulse's edge
 *  would show a tear that the string does not have.
 */
#pragma once

#include <array>
#include <memory>

#include "experiments/protocol/view_selector.h"

namespace ondes {

/// What tells the two screens apart.
struct SignalSuperpositionDesign {
    const char* name;
    const char* caption;
    int restAmplitudes;    ///< the rest line is this many amplitudes + 500 below the frame's top
    int signal2Direction;  ///< -1: signal 2 lifts its markers, +1: it lowers them
    float sumOffset;       ///< how far above the rest line the sum chain stands, twips
    Colour labelBack;
};

inline constexpr SignalSuperpositionDesign sup_signal_design{
    "sup_signal", "Superposition de 2 signaux", 2, -1, 80, colours::lightGrey};
inline constexpr SignalSuperpositionDesign Form4_design{
    "Form4", "superposition destructive", 1, +1, 50, colours::lightOrange};

class SignalSuperposition final : public SuperpositionScreen {
public:
    SignalSuperposition(Toolkit& toolkit, const SignalSuperpositionDesign& design);
    static std::unique_ptr<Form> make_sup_signal(Toolkit& tk) { return std::make_unique<SignalSuperposition>(tk, sup_signal_design); }
    static std::unique_ptr<Form> make_Form4(Toolkit& tk) { return std::make_unique<SignalSuperposition>(tk, Form4_design); }

    double clock() const override { return sim_time; }
    Medium medium() const override;
    /// Top of a signal marker that no pulse covers.
    double rest_line() const { return d_.restAmplitudes * static_cast<double>(amplitude) + 500; }

private:
    void init_scene() override;
    void advance_step() override;

    const SignalSuperpositionDesign& d_;
    float wavelength = 0;     // twips, whole
    double frame_width = 0;   // twips: the right end of the medium
    float amplitude = 0;      // twips
    std::int16_t period = 0;  // clock units
    std::array<float, 101> marker_x1{}, marker_x2{}, marker_x3{};
    float sim_time = 0;
    float time_step = 0;
};

}  // namespace ondes
