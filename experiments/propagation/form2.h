/** \file form2.h
 *  \brief "ébranlement": the left end of a string at rest starts to oscillate, and the
 *  disturbance spreads to the right at constant speed; beyond its front the string stays at rest.
 */
#pragma once

#include <array>
#include <memory>

#include "experiments/protocol/experiment_screen.h"

namespace ondes {

class Form2 final : public ExperimentScreen {
public:
    explicit Form2(Toolkit& toolkit);
    static std::unique_ptr<Form> make(Toolkit& toolkit) { return std::make_unique<Form2>(toolkit); }

    ControlArray<Shape> Shape1;  // 0 to 80 driven, 81 left as designed
    ControlArray<Line> Line1;    // 1, along the window's left edge
    Label* Label2 = nullptr;
    CommandButton* cmd_depart = nullptr;
    CommandButton* cmd_arret = nullptr;
    CommandButton* Cmd_pasapas = nullptr;
    CommandButton* cmd_menu = nullptr;

    double clock() const override { return sim_time; }
    Medium medium() const override;
    /// How far the disturbance has travelled, in twips.
    double front() const { return sim_time * (wavelength / period); }

private:
    void init_scene() override;
    void advance_step() override;

    void Cmd_depart_Click() { start(); }
    void Cmd_arret_Click() { stop(); }
    void Cmd_pasapas_Click() { single_step(); }
    void Timer1_Timer() { timer_tick(); }
    void Cmd_menu_Click() { back_to_menu(); }

    float wavelength = 0;  // twips
    float amplitude = 0;   // twips
    std::int16_t period = 0;  // clock units
    std::array<float, 101> marker_x{};
    double sim_time = 0;
    double time_step = 0;
};

}  // namespace ondes
