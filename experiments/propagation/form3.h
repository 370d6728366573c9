/** \file form3.h
 *  \brief "Ondes longitudinales": 101 thin bars, the layers of a medium, swing left and right;
 *  compressions and rarefactions travel to the right, one wavelength per period.
 *
 *  Unlike its design, "Pas à pas" makes the timer's own step (bar 0 fixed, the timer's sign)
 *  rather than a step of the opposite sign that also moves bar 0: with the design's step the
 *  picture jumped by half a wavelength whenever a pupil switched between running and stepping,
 *  and the compressions left the reference lines they are drawn to show.
 */
#pragma once

#include <array>
#include <memory>

#include "experiments/protocol/experiment_screen.h"

namespace ondes {

class Form3 final : public ExperimentScreen {
public:
    explicit Form3(Toolkit& toolkit);
    static std::unique_ptr<Form> make(Toolkit& toolkit) { return std::make_unique<Form3>(toolkit); }

    ControlArray<Shape> Shape1;  // the layers, 0 to 100
    ControlArray<Shape> Shape2, Shape3;  // unused here: hidden
    ControlArray<Line> Line1;    // 1, along the window's left edge
    ControlArray<Line> Line2;    // 1 to 4 the reference lines; 5 to 8 along the frame's left edge
    ControlArray<Line> Line4;    // 0 across the bars; 1 to 4 along the frame's top
    Label* Label2 = nullptr;
    CommandButton* depart_cmd = nullptr;
    CommandButton* arret_cmd = nullptr;
    CommandButton* Cmd_pasapas = nullptr;
    CommandButton* fin_cmd = nullptr;

    double clock() const override { return sim_time; }
    Medium medium() const override;
    /// Where bar i rests (its left edge), twips.
    float restLeft(int i) const { return marker_x[i]; }

private:
    void init_scene() override;
    void advance_step() override;

    void depart_cmd_Click() { start(); }
    void arret_cmd_Click() { stop(); }
    // One step is the step the timer makes, so stepping and running show the same wave for
    // the same clock value.
    void Cmd_pasapas_Click() { single_step(); }
    void Timer1_Timer() { timer_tick(); }
    void fin_cmd_Click() { back_to_menu(); }

    float wavelength = 0;                // twips
    std::int16_t period = 0;             // clock units
    double displacement_amplitude = 0;   // twips
    float line_half_height = 0;          // twips
    std::array<float, 101> marker_x{};   // rest abscissa of each bar's left edge
    float sim_time = 0;
    float time_step = 0;
};

}  // namespace ondes
