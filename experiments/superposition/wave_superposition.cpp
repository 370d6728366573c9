#include "wave_superposition.h"

#include <cmath>

namespace ondes {

using namespace colours;

WaveSuperposition::WaveSuperposition(Toolkit& toolkit, const WaveSuperpositionDesign& design)
    : SuperpositionScreen(toolkit, design.name, {.caption = design.caption, .backColor = lightGrey}), d_(design) {
    marker_frame({100, 0, 11760, 6135});
    // The grid first, so that the markers stand over it. init_scene places every line.
    for (int i = 1; i <= 8; ++i) Line2.add(i, line("Line2", {}, Frame1));
    for (int i = 0; i <= 4; ++i) Line4.add(i, line("Line4", {}, Frame1));
    marker_chain(Shape1, "Shape1", 81, {}, {{0, {.at = {720, 2760, 135, 135}, .shape = 3, .backStyle = 1, .backColor = mediumGreen}}});
    marker_chain(Shape2, "Shape2", 80, {}, {{0, {.at = {360, 3240, 135, 135}, .shape = 3}}});
    const ShapeDesign sum{.shape = 2, .backStyle = 1, .backColor = magenta};
    ShapeDesign first = sum;
    first.at = {960, 3600, 135, 135};
    marker_chain(Shape3, "Shape3", 80, sum, {{0, first}});
    view_selector(d_.frame2, d_.option3Width);
    command_row(d_.row);
}

void WaveSuperposition::init_scene() {
    wavelength = std::floor(Frame1->width() / 2);
    frame_width = Frame1->width();
    amplitude = Frame1->height() / 2 - d_.margin;
    period = 5;
    // The marker whose size places the rows and the grid.
    const Shape& sized = Shape1(d_.fronts ? 1 : 0);
    for (int i = 0; i <= 80; ++i) {
        marker_x1[i] = static_cast<float>(i) * (wavelength / 40);
        marker_x2[i] = static_cast<float>(i) * (wavelength / 40);
        marker_x3[i] = static_cast<float>(i) * (wavelength / 40);
        // Filling the medium, the waves start flat on their common rest line; setting out from
        // the ends, the chains start a half marker apart, each on its own row.
        const double top = amplitude + d_.margin;
        const double h1 = sized.height();
        struct {
            Shape& s;
            float left;
            Colour colour;
            double top;
        } rows[] = {{Shape1(i), marker_x1[i], green, d_.fronts ? amplitude : top},
                    {Shape2(i), marker_x2[i], yellow, d_.fronts ? amplitude + h1 / 2 : top},
                    {Shape3(i), marker_x3[i], magenta, d_.fronts ? amplitude + h1 : top}};
        for (auto& r : rows) {
            r.s.setLeft(r.left);
            fill(r.s, r.colour);
            r.s.setTop(r.top);
            r.s.setShape(3);
        }
    }
    for (int i = 0; i <= 4; ++i) {
        Line& l = Line4(i);
        const double y = d_.margin + (i * static_cast<double>(amplitude)) / 2 + sized.height() / 2;
        l.setY1(y);
        l.setY2(y);
        l.setX1(0);
        l.setX2(Frame1->width());
    }
    for (int i = 1; i <= 8; ++i) {
        Line& l = Line2(i);
        const double x = i * (wavelength / 4) + (d_.linesOnCentres ? sized.width() / 2 : 0);
        l.setX1(x);
        l.setX2(x);
        l.setY1(sized.height() / 2 + d_.margin);
        l.setY2(d_.margin + 2 * static_cast<double>(amplitude) + sized.height() / 2);
    }
    for (int i : {10, 30, 50, 70, 20, 40, 60, 80}) Shape3(i).setBorderWidth(3);  // nodes, then antinodes
    for (int i : {20, 40, 60, 80}) Shape3(i).setShape(5);
    sim_time = 0;
    size_to_display();
    time_step = speed_single();
    show_form();
}

Medium WaveSuperposition::medium() const {
    // Wave 1 rests half a marker below the sum, wave 2 as far above, where they set out from the ends.
    auto level = [this](double offset) {
        return [this, offset](int) { return amplitude + d_.margin + (d_.fronts ? offset * Shape1(0).height() / 2.0 : 0.0); };
    };
    return {.chains = {{&Shape1, 0, 80, level(+1)}, {&Shape2, 0, 80, level(-1)}, {&Shape3, 0, 80, level(0)}},
            .wavelength = wavelength, .period = double(period)};
}

void WaveSuperposition::advance_step() {
    sim_time += time_step;
    time_step = speed_single();
    const double t = sim_time, T = period, lambda = wavelength, A = amplitude;
    const double half = d_.fronts ? Shape1(0).height() / 2.0 : 0;  // wave 1 rests below the sum, wave 2 above
    for (int i = 0; i <= 80; ++i) {
        const double x1 = marker_x1[i], x2 = marker_x2[i];
        // Wave 1, referred to the left end; a marker its front has not reached rests.
        if (d_.fronts && x1 > t * (lambda / T)) {
            Shape1(i).setTop(A + d_.margin + half);
        } else {
            const double s1 = std::sin(6.28 * (t / T - x1 / lambda));
            Shape1(i).setTop((-A / 2) * s1 + A + d_.margin + half);
        }
        // Wave 2, referred to the right end, so that both ends move alike.
        if (d_.fronts && x2 < frame_width - (lambda * t) / T) {
            Shape2(i).setTop(A + d_.margin - half);
        } else {
            const double s2 = std::sin(6.28 * ((t / T - frame_width / lambda) + x2 / lambda));
            Shape2(i).setTop((-A / 2) * s2 + A + d_.margin - half);
        }
        const float both = Shape2(i).top() + Shape1(i).top();
        Shape3(i).setTop((both - A) - d_.margin);
    }
}

}  // namespace ondes
