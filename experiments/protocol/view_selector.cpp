/*
 * Builds the five options and carries out their choice. view_selector ties each option to its
 * handler; a click passes one row of views to apply, which shows or hides whole chains and moves
 * nothing.
 */
#include "view_selector.h"

namespace ondes {

using namespace colours;

void SuperpositionScreen::view_selector(Rect frame2, float option3Width) {
    const Font font{"MS Sans Serif", 9.75f, true};
    Frame2 = &frame("Frame2", {.at = frame2, .caption = "Visualiser", .backColor = lightGrey, .font = font});
    auto choice = [&](const char* name, Rect at, const char* caption, Colour fore, bool selected, void (SuperpositionScreen::*handler)()) {
        // The click lambda copies handler, because that parameter is gone by the time an option is
        // clicked; font is needed only during this call, so choice may capture it by reference.
        return &option(name, {.at = at, .caption = caption, .backColor = lightGrey, .foreColor = fore, .font = font, .value = selected},
                       [this, handler] { (this->*handler)(); }, Frame2);
    };
    Option1 = choice("Option1", {360, 360, 1095, 195}, "Onde 1", darkGreen, false, &SuperpositionScreen::Option1_Click);
    Option2 = choice("Option2", {360, 600, 1215, 375}, "Onde 2", darkYellow, false, &SuperpositionScreen::Option2_Click);
    Option3 = choice("Option3", {4320, 240, option3Width, 255}, "Onde 1 et onde 2", windowText, false, &SuperpositionScreen::Option3_Click);
    Option4 = choice("Option4", {2160, 240, 1935, 255}, "Superposition", purple, false, &SuperpositionScreen::Option4_Click);
    Option5 = choice("Option5", {2160, 600, 4095, 375}, "Onde 1 + onde 2 + superposition", windowText, true,
                     &SuperpositionScreen::Option5_Click);
}

void SuperpositionScreen::apply(const View& v) {
    for (int i = 0; i <= 80; ++i) {
        // A click sets all three flags, so the result does not depend on the view before.
        Shape1(i).setVisible(v.wave1);
        Shape2(i).setVisible(v.wave2);
        Shape3(i).setVisible(v.sum);
    }
}

}  // namespace ondes
