/*
 * Sends a half-wavelength pulse to the right end of the chain and a reflected one back, with one
 * chain of markers for each pulse and a third for their sum. init_scene lines up the three chains
 * on shared abscissas; advance_step works out both leading edges from the clock, then sets the
 * markers index by index. The design chooses whether the end is held and which way the reflected
 * pulse points.
 */
#include "reflection_screen.h"

#include <cmath>

namespace ondes {

using namespace colours;

ReflectionScreen::ReflectionScreen(Toolkit& toolkit, const ReflectionDesign& design)
    : ChainScreen(toolkit, design.name, {.caption = design.caption, .backColor = lightGrey}), d_(design) {
    marker_frame({d_.frameLeft, 0, 11760, 6135});
    marker_chain(Shape1, "Shape1", 81, {});
    marker_chain(Shape2, "Shape2", 80, {});
    marker_chain(Shape3, "Shape3", 80, {.shape = 2});
    command_row({.depart = {120, 7320, 1215, 735},
                 .arret = {1920, 7320, 1455, 735},
                 .pasapas = {3840, 7320, 1815, 735},
                 .fin = {6120, 7320, 1215, 735},
                 .label = {0, 6240, 975, 375},
                 .speedBar = {1080, 6240, 3855, 495}});
}

void ReflectionScreen::init_scene() {
    wavelength = std::floor(Frame1->width() / 2);
    frame_width = Frame1->width();
    amplitude = Frame1->height() / 2 - 500;
    period = 5;
    for (int i = 0; i <= 80; ++i) {
        marker_x[i] = static_cast<float>(i) * (wavelength / 40);
        for (ControlArray<Shape>* chain : {&Shape1, &Shape2, &Shape3}) {
            Shape& s = (*chain)(i);
            s.setLeft(marker_x[i] - s.width() / 2);
            fill(s, magenta);
            s.setTop(rest_top());
        }
    }
    sim_time = 0;
    size_to_display();
    time_step = speed_single();
    show_form();
}

// periodic = false makes visibleStepCount use its fixed 0.25 instead of a fraction of the period.
Medium ReflectionScreen::medium() const {
    auto rest = [this](int) { return rest_top(); };
    return {.chains = {{&Shape1, 0, 80, rest}, {&Shape2, 0, 80, rest}, {&Shape3, 0, 80, rest}},
            .periodic = false, .wavelength = wavelength, .period = double(period)};
}

void ReflectionScreen::advance_step() {
    sim_time += time_step;
    time_step = speed_single();
    const double rest = rest_top();
    const double t = sim_time, T = period, lambda = wavelength;
    const double front = lambda / T * t;                       // leading edge of the incident pulse
    // With frame_width 11760, lambda 5880 and T 5, the incident edge reaches the right end at t =
    // 10 and the reflected edge starts there at that moment; earlier, back lies beyond the last
    // marker. It reaches the left end at t = 20.
    const double back = frame_width - lambda * (t - 2 * T) / T;  // leading edge of the reflected one
    for (int i = 0; i <= 80; ++i) {
        const double x = marker_x[i];
        bool in_incident = false, in_reflected = false;
        if (x <= front && x >= front - lambda / 2) {
            Shape1(i).setTop(rest - amplitude * std::sin(6.28 * (t / T - x / lambda)));
            in_incident = true;
            // Has to follow the displacement above: at i = 80 it undoes the value just written,
            // before Shape3 reads it.
            if (d_.endHeld) Shape1(80).setTop(rest);
        } else {
            Shape1(i).setTop(rest);
        }
        if (x >= back && x <= back + lambda / 2) {
            Shape2(i).setTop(rest + d_.reflectedDirection * amplitude *
                                        std::sin(6.28 * ((t - 2 * T) / T - frame_width / lambda + x / lambda)));
            in_reflected = true;
            if (d_.endHeld) Shape2(80).setTop(rest);
        } else {
            Shape2(i).setTop(rest);
        }
        if (!in_incident && !in_reflected) {
            Shape3(i).setTop(rest);
        } else {
            // Only the sum shows where a pulse has been, from now until the screen is unloaded.
            Shape1(i).setVisible(false);
            Shape2(i).setVisible(false);
            // Both tops contain the rest height, so one is taken off again. With rest 3000, tops
            // of 2900 and 3050 give 2950: 100 up and 50 down make 50 up.
            const float both = Shape2(i).top() + Shape1(i).top();
            Shape3(i).setTop(both - rest);
        }
    }
}

}  // namespace ondes
