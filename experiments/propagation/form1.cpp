/*
 * Draws a sinusoidal transverse wave on a row of markers and moves it one clock step at a time.
 * The constructor lays out the controls; init_scene() then derives the wavelength and the
 * amplitude from the frame's size, and both advance_step() and medium() rely on them, so it has to
 * run first. Markers keep their horizontal place and only their tops change. The button and timer
 * handlers leave starting, stopping and stepping to the base class.
 */
#include "form1.h"

#include <cmath>

namespace ondes {

using namespace colours;

Form1::Form1(Toolkit& toolkit) : ExperimentScreen(toolkit, "Form1", {.caption = "propagation", .backColor = lightGrey}) {
    Frame1 = &frame("Frame1", {.at = {100, 0, 11760, 6495}, .backColor = lightCyan});
    for (int i = 0; i <= 81; ++i) {
        ShapeDesign d;
        if (i == 0) d = {.at = {720, 2760, 135, 135}, .backStyle = 1, .backColor = mediumGreen};
        if (i == 26) d = {.at = {0, 0, 170, 170}, .borderWidth = 2};
        if (i == 66) {
            d = {.at = {0, 0, 180, 180}, .shape = 3, .backStyle = 1, .backColor = yellow,
                 .borderColor = black, .borderStyle = 6, .borderWidth = 2};
        }
        Shape1.add(i, shape("Shape1", d, Frame1));
    }
    Line1.add(0, line("Line1", {.x1 = 2640, .y1 = 120, .x2 = 2640, .y2 = 6480, .borderColor = red, .borderWidth = 2}, Frame1));
    Line1.add(2, line("Line1", {.y2 = 6360, .borderColor = red, .borderWidth = 2}, Frame1));
    Line3.add(0, line("Line3", {.x1 = 4800, .y1 = 120, .x2 = 4800, .y2 = 6480, .borderColor = yellow, .borderWidth = 3}, Frame1));
    Line3.add(1, line("Line3", {.y2 = 6360, .borderColor = yellow, .borderWidth = 3}, Frame1));
    Line1.add(1, line("Line1", {.y2 = 6360, .borderColor = red}));
    Line2 = &line("Line2", {.x1 = 2760, .y1 = 600, .x2 = 7560, .y2 = 600, .borderColor = red, .borderWidth = 4});
    Label1 = &label("Label1", {.at = {4800, 0, 375, 495}, .caption = "l", .foreColor = red,
                               .font = {"Symbol", 24, true, true}});
    cmd_depart = &commandButton("cmd_depart", {600, 7320, 1215, 735}, "départ", fonts::sansBold12, [this] { Cmd_depart_Click(); });
    cmd_arret = &commandButton("cmd_arret", {3240, 7320, 1575, 735}, "arrêt", fonts::sans13_5, [this] { Cmd_arret_Click(); });
    cmd_pasapas = &commandButton("cmd_pasàpas", {5880, 7320, 1575, 735}, "pas à pas", fonts::sans13_5, [this] { Cmd_pasapas_Click(); });
    Cmd_menu = &commandButton("Cmd_menu", {9360, 7320, 2055, 735}, "Retour au menu", fonts::sansBold12, [this] { Cmd_menu_Click(); });
    Label2 = &label("Label2", {.at = {1440, 6840, 975, 375}, .caption = "vitesse", .backColor = lightGrey, .font = fonts::sans12});
    HScroll1 = &scrollBar("HScroll1", {.at = {2640, 6720, 2655, 495}, .max = 50, .largeChange = 4, .value = 4});
    Timer1 = &timer("Timer1", {.enabled = true, .interval = 1}, [this] { Timer1_Timer(); });
}

void Form1::init_scene() {
    // Half the frame's width is one wavelength, so the row shows two. At the designed width of
    // 11760 that gives 5880 twips, and neighbouring markers stand 5880 / 40 = 147 apart.
    wavelength = std::floor(Frame1->width() / 2);
    // The 500 twips held back leave a margin above the crests. The rest line, amplitude + 500, is
    // therefore half the frame's height.
    amplitude = Frame1->height() / 2 - 500;
    for (int i = 0; i <= 80; ++i) {
        Shape& s = Shape1(i);
        s.setBorderColor(green);
        s.setBorderWidth(2);
        s.setHeight(135);
        s.setWidth(135);
        marker_x[i] = wavelength / 40 * static_cast<float>(i);
        s.setLeft(marker_x[i]);
        fill(s, green);
        s.setTop(amplitude);
    }
    // Recolouring has to come after the loop, which paints every marker green. Markers 6 and 46
    // are 40 places apart, at 882 and 6762 twips, exactly one wavelength; 26 and 66 are paired the
    // same way.
    Shape1(6).setBackColor(red);
    Shape1(46).setBackColor(red);
    for (int i : {26, 66}) {
        Shape1(i).setShape(3);
        Shape1(i).setBackColor(yellow);
    }

    // Vertical lines through the centres of the marked particles. The width of marker 6 serves
    // for marker 46 too; both are 135.
    const float w6 = Shape1(6).width(), w26 = Shape1(26).width(), w66 = Shape1(66).width();
    Line1(0).setX1(w6 / 2 + marker_x[6]);
    Line1(0).setX2(w6 / 2 + marker_x[6]);
    Line1(2).setX1(w6 / 2 + marker_x[46]);
    Line1(2).setX2(w6 / 2 + marker_x[46]);
    // The horizontal line joins the centres of the two red markers, so its length is the
    // wavelength itself.
    Line2->setX1(w6 / 2 + marker_x[6]);
    Line2->setX2(w6 / 2 + marker_x[46]);
    Line3(0).setX1(w26 / 2 + marker_x[26]);
    Line3(0).setX2(w26 / 2 + marker_x[26]);
    Line3(1).setX1(w66 / 2 + marker_x[66]);
    Line3(1).setX2(w66 / 2 + marker_x[66]);
    // The red lines run from the frame's top past its lower edge (the frame's width is larger
    // than its height) and are cut off there.
    for (int i : {0, 2}) {
        Line1(i).setY1(Frame1->top());
        Line1(i).setY2(Frame1->width() + Frame1->top());
    }

    sim_time = 0;
    size_to_display();
    time_step = speed();
    // The timer is designed as enabled; switching it off here keeps the new scene still until it
    // is started.
    Timer1->setEnabled(false);
}

Medium Form1::medium() const {
    // These figures repeat what is fixed elsewhere and must change with it: the period 5 is the
    // divisor of the clock in advance_step(), and 6 and 46 are the red markers. The rest line is
    // read through `this` at each call, so it follows a rebuilt scene.
    return {.chains = {{&Shape1, 0, 80, [this](int) { return amplitude + 500.0; }}},
            .wavelength = wavelength, .period = 5, .lambdaFrom = 6, .lambdaTo = 46};
}

void Form1::advance_step() {
    sim_time += time_step;
    // The speed is read after the clock has moved, so a new setting of the scroll bar counts from
    // the following step.
    time_step = speed();
    for (int i = 0; i <= 80; ++i) {
        // Tops grow downward, so a cosine of 1 is the lowest point. At clock 0 that is marker 0;
        // at 1.25, a quarter period later, marker 0 is near the rest line and marker 10, a quarter
        // wavelength along, is lowest: the wave travels to the right.
        Shape1(i).setTop(amplitude * std::cos(6.28 * (sim_time / 5 - marker_x[i] / static_cast<double>(wavelength))) +
                         amplitude + 500);
    }
}

}  // namespace ondes
