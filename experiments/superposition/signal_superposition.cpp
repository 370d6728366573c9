/*
 * Moves two half-sine pulses across a frame from opposite ends and shows their sum on a third
 * chain of markers. The constructor only lays out the controls; init_scene derives the wavelength,
 * the amplitude and the marker positions from the frame's size, and medium and advance_step rely
 * on those values. Each step sets a marker's top in the first two chains and then reads both back
 * to place the third, so the sum must come last.
 */
#include "signal_superposition.h"

#include <cmath>

namespace ondes {

using namespace colours;

SignalSuperposition::SignalSuperposition(Toolkit& toolkit, const SignalSuperpositionDesign& design)
    : SuperpositionScreen(toolkit, design.name, {.caption = design.caption, .backColor = lightGrey}), d_(design) {
    marker_frame({100, 0, 11760, 6135});
    marker_chain(Shape1, "Shape1", 81, {}, {{0, {.at = {720, 2760, 135, 135}, .backStyle = 1, .backColor = mediumGreen}}});
    marker_chain(Shape2, "Shape2", 80, {}, {{0, {.at = {360, 3240, 135, 135}}}});
    const ShapeDesign sum{.shape = 2, .backStyle = 1, .backColor = magenta};
    ShapeDesign first = sum;
    first.at = {960, 3600, 135, 135};
    marker_chain(Shape3, "Shape3", 80, sum, {{0, first}});
    view_selector({5040, 6120, 6735, 1095}, 2200);
    command_row({.depart = {120, 7320, 1215, 735},
                 .arret = {1920, 7320, 1455, 735},
                 .pasapas = {3840, 7320, 1815, 735},
                 .fin = {6120, 7320, 1215, 735},
                 .label = {0, 6240, 975, 375},
                 .labelBack = d_.labelBack,
                 .speedBar = {1080, 6240, 3855, 495}});
}

void SignalSuperposition::init_scene() {
    // Kept whole, so with a width of 11760 it is 5880: markers stand 147 twips apart and marker 80
    // falls on the frame's right end.
    wavelength = std::floor(Frame1->width() / 2);
    frame_width = Frame1->width();
    // The 500 is the gap above the highest pulse. With a height of 6135 the amplitude is 2567.5;
    // two amplitudes of rest put the line at 5635, and a double crest still tops out at 500.
    amplitude = Frame1->height() / 2 - 500;
    period = 5;
    const double rest = rest_line();
    for (int i = 0; i <= 80; ++i) {
        marker_x1[i] = static_cast<float>(i) * (wavelength / 40);
        marker_x2[i] = static_cast<float>(i) * (wavelength / 40);
        marker_x3[i] = static_cast<float>(i) * (wavelength / 40);
        // Three rows 20 twips apart, so that each chain shows before the pulses come.
        Shape& s1 = Shape1(i);
        s1.setLeft(marker_x1[i]);
        fill(s1, green);
        s1.setTop(rest + 20);
        Shape& s2 = Shape2(i);
        s2.setLeft(marker_x2[i]);
        fill(s2, yellow);
        s2.setTop(rest - 20);
        Shape& s3 = Shape3(i);
        s3.setLeft(marker_x3[i]);
        fill(s3, magenta);
        s3.setTop(rest);
    }
    sim_time = 0;
    size_to_display();
    // Needed before the first step, because advance_step adds time_step to the clock before it
    // reads the speed again.
    time_step = speed_single();
    show_form();
}

Medium SignalSuperposition::medium() const {
    auto rest = [this](int) { return rest_line(); };
    return {.chains = {{&Shape1, 0, 80, rest}, {&Shape2, 0, 80, rest}, {&Shape3, 0, 80, [this](int) { return rest_line() - d_.sumOffset; }}},
            .periodic = false, .wavelength = wavelength, .period = double(period)};
}

void SignalSuperposition::advance_step() {
    sim_time += time_step;
    time_step = speed_single();
    const double rest = rest_line();
    const double speed = static_cast<double>(wavelength) / period;  // twips per clock unit
    const double p1 = sim_time * speed;                // front of signal 1, moving right
    const double p2 = frame_width - sim_time * speed;  // front of signal 2, moving left
    const double h = wavelength / 2.0;                 // length of a pulse
    for (int i = 0; i <= 80; ++i) {
        const double x1 = marker_x1[i], x2 = marker_x2[i];
        bool in_signal1 = false, in_signal2 = false;
        // The phase is 0 at the front p1 and half a turn at p1 - h, so the sine is about 0 at both
        // edges and the pulse joins the rest line without a jump.
        if (p1 - h <= x1 && x1 <= p1) {
            Shape1(i).setTop(rest - amplitude * std::sin(6.28 * (sim_time / static_cast<double>(period) - x1 / wavelength)));
            in_signal1 = true;
        } else {
            Shape1(i).setTop(rest);
        }
        if (p2 <= x2 && x2 <= p2 + h) {
            Shape2(i).setTop(rest + d_.signal2Direction * amplitude *
                                        std::sin(6.28 * (sim_time / static_cast<double>(period) - frame_width / wavelength + x2 / wavelength)));
            in_signal2 = true;
        } else {
            Shape2(i).setTop(rest);
        }
        if (!in_signal1 && !in_signal2) {
            Shape3(i).setTop(rest - d_.sumOffset);
        } else {
            // The two displacements as the markers hold them.
            const float both = Shape2(i).top() + Shape1(i).top();
            // Both tops include the rest line, so one is taken off. On a rest line of 5635, two
            // crests at 3067.5 give 6135 - 5635 = 500, then 420 with an offset of 80.
            Shape3(i).setTop(both - rest - d_.sumOffset);
        }
    }
}

}  // namespace ondes
