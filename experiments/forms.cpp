/*
 * Pairs each form's name with the function that makes it, so that a form can be loaded by name.
 */
#include "forms.h"

#include "experiments/laboratory/laboratory.h"
#include "experiments/propagation/form1.h"
#include "experiments/propagation/form2.h"
#include "experiments/propagation/form3.h"
#include "experiments/reflection/reflection_screen.h"
#include "experiments/superposition/signal_superposition.h"
#include "experiments/superposition/wave_superposition.h"
#include "menu.h"

namespace ondes {

// The strings must match the names used elsewhere, as in load("menu") or the "labo" that
// Laboratory gives its base. One class may serve two names through separate functions, as
// SignalSuperposition does.
std::vector<FormEntry> programForms() {
    return {
        {"menu", &menu::make},
        {"Form1", &Form1::make},
        {"Form2", &Form2::make},
        {"Form3", &Form3::make},
        {"Form4", &SignalSuperposition::make_Form4},
        {"Form5", &ReflectionScreen::make_Form5},
        {"Form6", &ReflectionScreen::make_Form6},
        {"sup_signal", &SignalSuperposition::make_sup_signal},
        {"sup_ondes", &WaveSuperposition::make_sup_ondes},
        {"sup_ondes2", &WaveSuperposition::make_sup_ondes2},
        {"labo", &Laboratory::make},
    };
}

}  // namespace ondes
