/** \file form1.h
 *  \brief "propagation": a sinusoidal transverse wave travels along a string of 81 particles.
 *  Two red particles and two yellow ones, one wavelength apart, show which move together.
 */
#pragma once

#include <array>
#include <memory>

#include "experiments/protocol/experiment_screen.h"

namespace ondes {

class Form1 final : public ExperimentScreen {
public:
    explicit Form1(Toolkit& toolkit);
    static std::unique_ptr<Form> make(Toolkit& toolkit) { return std::make_unique<Form1>(toolkit); }

    ControlArray<Shape> Shape1;  // 0 to 80 driven, 81 left as designed
    ControlArray<Line> Line1;    // 0 and 2 in the frame (red), 1 on the form
    ControlArray<Line> Line3;    // yellow, in the frame
    Line* Line2 = nullptr;       // on the form, under the frame
    Label* Label1 = nullptr;     // lambda, on the form, under the frame
    Label* Label2 = nullptr;
    CommandButton* cmd_depart = nullptr;
    CommandButton* cmd_arret = nullptr;
    CommandButton* cmd_pasapas = nullptr;
    CommandButton* Cmd_menu = nullptr;

    double clock() const override { return sim_time; }
    Medium medium() const override;

private:
    void init_scene() override;
    void advance_step() override;

    void Cmd_depart_Click() { resume(); }  // goes on from the current clock: no rebuild
    void Cmd_arret_Click() { stop(); }
    void Cmd_pasapas_Click() { single_step(); }
    void Timer1_Timer() { timer_tick(); }
    void Cmd_menu_Click() { back_to_menu(); }

    float wavelength = 0;  // twips
    float amplitude = 0;   // twips
    std::array<float, 101> marker_x{};
    double sim_time = 0;   // clock units
    double time_step = 0;  // clock units per step
};

}  // namespace ondes
