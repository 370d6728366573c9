/** \file chain_screen.h
 *  \brief What the six reflection and superposition screens share: a frame holding three
 *  chains of markers (Shape1 0 to 81, Shape2 and Shape3 0 to 80), the row of commands
 *  "départ", "arrêt", "Pas à pas", "Retour au menu", the speed label and bar, the red line
 *  along the window's left edge, and a timer that starts disabled.
 *
 *  Each screen places these from its own layout table, in design order, and writes its own
 *  init_scene and advance_step.
 */
#pragma once

#include "experiment_screen.h"

namespace ondes {

/// Where a screen puts its commands and its speed setting.
struct CommandRowDesign {
    Rect depart, arret, pasapas, fin;
    Rect label;
    Colour labelBack = colours::lightGrey;
    Rect speedBar;
    int max = 50;
    int largeChange = 1;
};

class ChainScreen : public ExperimentScreen {
public:
    using ExperimentScreen::ExperimentScreen;

    ControlArray<Shape> Shape1, Shape2, Shape3;
    ControlArray<Line> Line1;  // 1, along the window's left edge
    Label* Label2 = nullptr;
    CommandButton* depart_cmd = nullptr;
    CommandButton* arret_cmd = nullptr;
    CommandButton* Cmd_pasapas = nullptr;
    CommandButton* fin_cmd = nullptr;

protected:
    /// Frame1, light cyan, which holds the chains.
    void marker_frame(Rect at) { Frame1 = &frame("Frame1", {.at = at, .backColor = colours::lightCyan}); }
    /// The four buttons (light orange, "MS Sans Serif" 12 bold), the speed bar and its label,
    /// Line1(1) and Timer1.
    void command_row(const CommandRowDesign& d);

    void depart_cmd_Click() { start(); }
    void arret_cmd_Click() { stop(); }
    void Cmd_pasapas_Click() { single_step(); }
    void Timer1_Timer() { timer_tick(); }
    void fin_cmd_Click() { back_to_menu(); }
};

}  // namespace ondes
