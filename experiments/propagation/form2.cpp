/*
 * Shows a wave entering a string at rest: 81 dots keep their horizontal places and move only up
 * and down. init_scene spaces them over two wavelengths and sets the clock to 0. Each advance_step
 * then moves the clock and puts each dot either on the rest line or on the sine, according to
 * front(). The button and timer handlers reach advance_step through the base class.
 */
#include "form2.h"

#include <cmath>

namespace ondes {

using namespace colours;

Form2::Form2(Toolkit& toolkit) : ExperimentScreen(toolkit, "Form2", {.caption = "ébranlement", .backColor = lightGrey}) {
    Frame1 = &frame("Frame1", {.at = {120, 120, 11760, 6255}, .backColor = lightCyan});
    for (int i = 0; i <= 81; ++i) {
        ShapeDesign d;
        if (i == 0) d = {.at = {720, 2760, 135, 135}, .backStyle = 1, .backColor = mediumGreen};
        Shape1.add(i, shape("Shape1", d, Frame1));
    }
    cmd_depart = &commandButton("cmd_depart", {720, 7320, 1215, 735}, "Départ", fonts::sansBold12, [this] { Cmd_depart_Click(); });
    cmd_arret = &commandButton("cmd_arret", {2760, 7320, 1455, 735}, "Arrêt", fonts::sansBold12, [this] { Cmd_arret_Click(); });
    Cmd_pasapas = &commandButton("Cmd_pasàpas", {5280, 7320, 2055, 735}, "Pas à Pas", fonts::sansBold12, [this] { Cmd_pasapas_Click(); });
    cmd_menu = &commandButton("cmd_menu", {9600, 7320, 1575, 735}, "Retour au menu", fonts::sansBold12, [this] { Cmd_menu_Click(); });
    Label2 = &label("Label2", {.at = {480, 6720, 975, 375}, .caption = "vitesse", .backColor = lightGrey,
                               .font = fonts::sans12});
    HScroll1 = &scrollBar("HScroll1", {.at = {2040, 6600, 3495, 495}, .max = 50, .largeChange = 1, .value = 4});
    Line1.add(1, line("Line1", {.y2 = 6360, .borderColor = red}));
    Timer1 = &timer("Timer1", {.enabled = false, .interval = 1}, [this] { Timer1_Timer(); });
}

void Form2::init_scene() {
    wavelength = std::floor(Frame1->width() / 2);
    amplitude = Frame1->height() / 2 - 500;
    period = 5;
    for (int i = 0; i <= 80; ++i) {
        Shape& s = Shape1(i);
        marker_x[i] = wavelength / 40 * static_cast<float>(i);
        s.setLeft(marker_x[i]);
        fill(s, green);
        s.setTop(amplitude);
    }
    // Coloured after the loop, whose fill would turn them green again. The two are 40 spacings of
    // wavelength / 40 apart, one full wavelength, so they move together once the front has passed
    // both.
    Shape1(6).setBackColor(red);
    Shape1(46).setBackColor(red);
    sim_time = 0;
    size_to_display();
    time_step = speed();
}

Medium Form2::medium() const {
    return {.chains = {{&Shape1, 0, 80, [this](int) { return amplitude + 500.0; }}}, .wavelength = wavelength, .period = double(period)};
}

void Form2::advance_step() {
    // The only screen that reads the speed first: a new speed acts on this very step.
    time_step = speed();
    sim_time += time_step;
    const double reached = front();
    for (int i = 0; i <= 80; ++i) {
        if (marker_x[i] > reached) {
            Shape1(i).setTop(amplitude + 500);  // not reached yet: on the rest line
        } else {
            // The quarter turn of 3.14 / 2 makes the cosine a negated sine, near 0 where marker_x
            // equals the front, so a dot leaves the rest line without a jump. At sim_time 1.25 dot
            // 0 has cos(3.14), about -1, and stands at Top 500, its highest point.
            Shape1(i).setTop(amplitude * std::cos(6.28 * (sim_time / 5 - marker_x[i] / static_cast<double>(wavelength)) + 3.14 / 2) +
                             amplitude + 500);
        }
    }
}

}  // namespace ondes
