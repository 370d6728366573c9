/** \file reflection_screen.h
 *  \brief `Form5` and `Form6`: a half-sine crest leaves the left end of a string, runs to the
 *  right end and comes back. At the fixed end (`Form5`) it returns inverted, a trough, and the
 *  end marker never moves; at the free end (`Form6`) it returns upright and the end marker
 *  rises to twice the crest's height.
 *
 *  The incident pulse (Shape1), the reflected pulse (Shape2) and their sum (Shape3, circles)
 *  stand at the same places; once a pulse has reached a marker only the sum shows there.
 */
#pragma once

#include <array>
#include <memory>

#include "experiments/protocol/chain_screen.h"

namespace ondes {

/// What tells the two ends apart.
struct ReflectionDesign {
    const char* name;
    const char* caption;
    float frameLeft;
    int restAmplitudes;      ///< markers rest this many amplitudes + 500 below the frame's top
    int reflectedDirection;  ///< +1: the reflected pulse is a trough, -1: a crest
    bool endHeld;            ///< the end marker of each pulse chain is put back at rest
};

inline constexpr ReflectionDesign Form5_design{"Form5", "Réflexion sur une extrémité fixe", 100, 1, +1, true};
inline constexpr ReflectionDesign Form6_design{"Form6", "Réflexion sur une extrémité libre", 120, 2, -1, false};

class ReflectionScreen final : public ChainScreen {
public:
    ReflectionScreen(Toolkit& toolkit, const ReflectionDesign& design);
    static std::unique_ptr<Form> make_Form5(Toolkit& tk) { return std::make_unique<ReflectionScreen>(tk, Form5_design); }
    static std::unique_ptr<Form> make_Form6(Toolkit& tk) { return std::make_unique<ReflectionScreen>(tk, Form6_design); }

    double clock() const override { return sim_time; }
    Medium medium() const override;
    /// Top of a marker at rest.
    double rest_top() const { return d_.restAmplitudes * static_cast<double>(amplitude) + 500; }

private:
    void init_scene() override;
    void advance_step() override;

    const ReflectionDesign& d_;
    float wavelength = 0;     // twips, whole: twice the pulse's length
    float amplitude = 0;      // twips
    std::int16_t period = 0;  // clock units
    double frame_width = 0;   // twips: where the end is
    std::array<float, 101> marker_x{};  // centre of marker i, all three chains
    float sim_time = 0;
    float time_step = 0;
};

}  // namespace ondes
