/*
 * Carries out the steps experiment screens have in common, going through the toolkit to change or
 * size windows and building numbered rows of shapes inside Frame1.
 */
#include "experiment_screen.h"

#include "toolkit.h"

namespace ondes {

void ExperimentScreen::back_to_menu() {
    Toolkit& tk = toolkit();  // the form goes with unload; the toolkit stays
    tk.unload(*this);
    tk.show(tk.load("menu"));
}

void ExperimentScreen::size_to_display() {
    const Size display = toolkit().display();
    setHeight(display.height);
    setWidth(display.width);
    setTop(0);
    setLeft(0);
}

void ExperimentScreen::show_form() { toolkit().show(this); }

void ExperimentScreen::marker_chain(ControlArray<Shape>& chain, const std::string& name, int last,
                                    const ShapeDesign& others, std::initializer_list<std::pair<int, ShapeDesign>> special) {
    // `last` is included: 80 adds 81 shapes, 0 to 80.
    for (int i = 0; i <= last; ++i) {
        const ShapeDesign* d = &others;
        // The search does not stop at a match, so of two entries for one index the later wins.
        for (const auto& [index, design] : special) {
            if (index == i) d = &design;
        }
        chain.add(i, shape(name, *d, Frame1));
    }
}

}  // namespace ondes
