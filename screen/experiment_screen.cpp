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

}  // namespace ondes
