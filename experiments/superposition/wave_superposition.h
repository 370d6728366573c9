/** \file wave_superposition.h
 *  \brief `sup_ondes` and `sup_ondes2`: two sinusoidal waves of the same wavelength, period and
 *  amplitude travel in opposite directions along a medium two wavelengths long, and their sum
 *  is a standing wave, its nodes on markers 10, 30, 50, 70, its antinodes on 0, 20, ..., 80.
 *  On `sup_ondes` both waves fill the medium from the first step; on `sup_ondes2` they set out
 *  from the two ends at time 0 and build the standing wave where they overlap.
 *
 *  A grid shows the rest level, one and two wave amplitudes either side, and the quarter
 *  wavelengths; the sum's node and antinode markers are drawn with a thick outline.
 */
#pragma once

#include <array>
#include <memory>

#include "experiments/protocol/view_selector.h"

namespace ondes {

/// What tells the two screens apart.
struct WaveSuperpositionDesign {
    const char* name;
    const char* caption;
    bool fronts;          ///< the waves set out from the ends instead of filling the medium
    float margin;         ///< twips above the grid: amplitude = Frame1.Height / 2 - margin
    bool linesOnCentres;  ///< the vertical grid lines pass through the markers' centres, else their left edges
    Rect frame2;
    float option3Width;
    CommandRowDesign row;
};

inline constexpr WaveSuperpositionDesign sup_ondes_design{
    "sup_ondes", "superposition ondes transversales", false, 200, true, {4800, 6120, 6975, 1095}, 2400,
    {.depart = {120, 7320, 1215, 735}, .arret = {1680, 7320, 1455, 735}, .pasapas = {3480, 7320, 1935, 735},
     .fin = {5760, 7320, 1695, 735}, .label = {120, 6360, 975, 375}, .speedBar = {1080, 6360, 3495, 495},
     .max = 100, .largeChange = 5}};
inline constexpr WaveSuperpositionDesign sup_ondes2_design{
    "sup_ondes2", "Ebranlement et superposition de deux ondes", true, 100, false, {5040, 6120, 6735, 1095}, 2300,
    {.depart = {240, 7320, 1215, 735}, .arret = {2040, 7320, 1455, 735}, .pasapas = {3720, 7320, 1935, 735},
     .fin = {6240, 7320, 1695, 735}, .label = {120, 6480, 975, 375}, .speedBar = {1320, 6480, 3615, 495},
     .max = 100, .largeChange = 1}};

class WaveSuperposition final : public SuperpositionScreen {
public:
    WaveSuperposition(Toolkit& toolkit, const WaveSuperpositionDesign& design);
    static std::unique_ptr<Form> make_sup_ondes(Toolkit& tk) { return std::make_unique<WaveSuperposition>(tk, sup_ondes_design); }
    static std::unique_ptr<Form> make_sup_ondes2(Toolkit& tk) { return std::make_unique<WaveSuperposition>(tk, sup_ondes2_design); }

    ControlArray<Line> Line2;  // 1 to 8: the quarter wavelengths
    ControlArray<Line> Line4;  // 0 to 4: the rest level, one and two wave amplitudes either side

    double clock() const override { return sim_time; }
    Medium medium() const override;
    float amplitude_twips() const { return amplitude; }

private:
    void init_scene() override;
    void advance_step() override;

    const WaveSuperpositionDesign& d_;
    float wavelength = 0;     // twips, whole
    double frame_width = 0;   // twips: the right end of the medium, where wave 2 is referred
    float amplitude = 0;      // twips: the sum's; each wave has half of it
    std::int16_t period = 0;  // clock units
    std::array<float, 101> marker_x1{}, marker_x2{}, marker_x3{};
    float sim_time = 0;
    float time_step = 0;
};

}  // namespace ondes
