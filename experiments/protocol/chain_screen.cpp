/*
 * Creates the controls that the derived screens have in common, taking their places and the speed
 * bar's range from a CommandRowDesign and tying each button and the timer to a handler of the
 * class.
 */
#include "chain_screen.h"

namespace ondes {

void ChainScreen::command_row(const CommandRowDesign& d) {
    depart_cmd = &commandButton("depart_cmd", d.depart, "départ", fonts::sansBold12, [this] { depart_cmd_Click(); });
    arret_cmd = &commandButton("arret_cmd", d.arret, "arrêt", fonts::sansBold12, [this] { arret_cmd_Click(); });
    Cmd_pasapas = &commandButton("Cmd_pasàpas", d.pasapas, "Pas à pas", fonts::sansBold12, [this] { Cmd_pasapas_Click(); });
    fin_cmd = &commandButton("fin_cmd", d.fin, "Retour au menu", fonts::sansBold12, [this] { fin_cmd_Click(); });
    // Value 4 gives 4 / 500 = 0.008 clock units a step until the bar is moved.
    HScroll1 = &scrollBar("HScroll1", {.at = d.speedBar, .max = d.max, .largeChange = d.largeChange, .value = 4});
    Label2 = &label("Label2", {.at = d.label, .caption = "vitesse", .backColor = d.labelBack, .font = fonts::sansBold12});
    Line1.add(1, line("Line1", {.y2 = 6360, .borderColor = colours::red}));
    Timer1 = &timer("Timer1", {.enabled = false, .interval = 1}, [this] { Timer1_Timer(); });
}

}  // namespace ondes
