/*
 * Draws a wave whose particles move along its own direction: 101 vertical bars swing about fixed
 * rest places. init_scene computes those places once in marker_x, and advance_step sets each
 * moving bar from its rest place and the clock, so a step does not depend on where the bar stood
 * before. The four reference lines are placed from the same wavelength as the bars, so a change to
 * one has to keep the other in step.
 */
#include "form3.h"

#include <cmath>

#include "toolkit/toolkit.h"

namespace ondes {

using namespace colours;

Form3::Form3(Toolkit& toolkit)
    : ExperimentScreen(toolkit, "Form3", {.caption = "Ondes longitudinales", .backColor = lightCyan}) {
    Frame1 = &frame("Frame1", {.at = {120, 120, 11760, 6135}, .backColor = lightCyan});
    // Lines first: a bar is drawn over a reference line where they cross.
    for (int i = 1; i <= 8; ++i) Line2.add(i, line("Line2", {.y2 = 5760}, Frame1));
    Line4.add(0, line("Line4", {.y1 = 3000, .x2 = 14520, .y2 = 3000}, Frame1));
    for (int i = 1; i <= 4; ++i) Line4.add(i, line("Line4", {.x2 = 14520}, Frame1));
    for (int i = 0; i <= 100; ++i) Shape1.add(i, shape("Shape1", {}, Frame1));
    for (int i = 0; i <= 100; ++i) Shape2.add(i, shape("Shape2", {}, Frame1));
    for (int i = 0; i <= 100; ++i) Shape3.add(i, shape("Shape3", {}, Frame1));
    Label2 = &label("Label2", {.at = {120, 6240, 975, 375}, .caption = "vitesse", .backColor = lightCyan, .font = fonts::sansBold12});
    HScroll1 = &scrollBar("HScroll1", {.at = {1320, 6240, 3255, 495}, .max = 100, .largeChange = 5, .value = 4});
    depart_cmd = &commandButton("depart_cmd", {120, 7320, 1215, 735}, "départ", fonts::sansBold12, [this] { depart_cmd_Click(); });
    arret_cmd = &commandButton("arret_cmd", {1680, 7320, 1455, 735}, "arrêt", fonts::sansBold12, [this] { arret_cmd_Click(); });
    Cmd_pasapas = &commandButton("Cmd_pasàpas", {3480, 7320, 1935, 735}, "Pas à pas", fonts::sansBold12, [this] { Cmd_pasapas_Click(); });
    fin_cmd = &commandButton("fin_cmd", {5760, 7320, 1695, 735}, "Retour au menu", fonts::sansBold12, [this] { fin_cmd_Click(); });
    Line1.add(1, line("Line1", {.y2 = 6360, .borderColor = lightPink}));
    Timer1 = &timer("Timer1", {.enabled = false, .interval = 1}, [this] { Timer1_Timer(); });
}

void Form3::init_scene() {
    wavelength = std::floor(Frame1->width() / 4);
    line_half_height = Frame1->height() / 2 - 200;
    period = 5;
    displacement_amplitude = wavelength / 15.0;
    for (int i = 0; i <= 100; ++i) {
        Shape& bar = Shape1(i);
        bar.setShape(0);
        bar.setBorderWidth(2);
        bar.setBorderColor(red);
        bar.setHeight(2000);
        bar.setWidth(2);
        // Spacing (wavelength + amplitude) / 25: bar 0 rests one amplitude left of the frame.
        marker_x[i] = static_cast<float>(4 * (wavelength + displacement_amplitude) / 100 * i - displacement_amplitude);
        // With a frame width of 11760 the wavelength is 2940 and the amplitude 196, so the bars
        // are 125.44 apart. Bar 25 then rests at 2940 and bar 100 at 12348; even 196 further left
        // it is still past the right edge, so the wave fills the frame to its end.
        bar.setLeft(marker_x[i]);
        bar.setTop(2200);
        fill(bar, green);
    }
    // Reference lines at the half-wavelength points, where the compressions stand at whole periods.
    for (int i = 1; i <= 4; ++i) {
        Line& l = Line2(i);
        l.setX1(-wavelength / 2 + wavelength * static_cast<float>(i));
        l.setX2(-wavelength / 2 + wavelength * static_cast<float>(i));
        l.setY1(200);
        // Ends at the frame height less 200, because line_half_height already leaves out that
        // margin once for each half.
        l.setY2(200 + 2 * line_half_height);
        l.setBorderWidth(4);
        l.setBorderColor(lightPink);
    }
    for (int i : {20, 50, 75}) Shape1(i).setBorderColor(green);  // layers to follow by eye
    sim_time = 0;
    size_to_display();
    time_step = speed_single();
    for (int i = 0; i <= 100; ++i) {
        Shape2(i).setVisible(false);
        Shape3(i).setVisible(false);
    }
    show_form();
}

// The rest function gives a Left for each bar, where Form2 gives one Top for its whole chain;
// alongChain goes with that.
Medium Form3::medium() const {
    return {.chains = {{&Shape1, 0, 100, [this](int i) { return double(marker_x[static_cast<std::size_t>(i)]); }}},
            .alongChain = true, .wavelength = wavelength, .period = double(period)};
}

void Form3::advance_step() {
    // The clock moves by the step read last time, so a new speed counts from the following step
    // on.
    sim_time += time_step;
    time_step = speed_single();
    for (int i = 1; i <= 100; ++i) {  // bar 0 stays put
        const double phase = 6.28 * (sim_time / static_cast<double>(period) - marker_x[i] / static_cast<double>(wavelength));
        // The minus sign is what puts compressions on the reference lines at whole periods: there
        // a bar just left of a half-wavelength point is displaced to the right, and one just right
        // of it to the left.
        Shape1(i).setLeft(marker_x[i] - displacement_amplitude * std::sin(phase));
    }
}

}  // namespace ondes
