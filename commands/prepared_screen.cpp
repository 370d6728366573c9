/*
 * Brings a screen to a wanted state by way of the toolkit's own clicks, scrolls and events, so
 * that the forms' handlers do the work. openFromMenu() supplies the screen that applySettings()
 * then takes. applySettings() begins with checkSettings(), so a refused value is reported before
 * any control moves. Results travel as text, where an empty string means success.
 */
#include "prepared_screen.h"

#include <algorithm>
#include <vector>

#include "experiments/menu.h"
#include "experiments/protocol/view_selector.h"

namespace ondes {

// The laboratory is added after the sort, so it closes the list whatever its name.
std::string screenNames() {
    std::vector<std::string_view> sorted(experimentScreens().begin(), experimentScreens().end());
    std::sort(sorted.begin(), sorted.end());
    sorted.push_back(laboratoryScreen);
    std::string names;
    for (std::string_view s : sorted) {
        if (!names.empty()) names += ", ";
        names += s;
    }
    return names;
}

// The name is tested before the toolkit starts, so an unknown one loads nothing. A screen with a
// menu entry is reached by clicking that control; the laboratory has none and goes through the
// menu's open(). Either way the result is looked up by name afterwards, and is null if the screen
// did not load.
ExperimentScreen* openFromMenu(Toolkit& toolkit, std::string_view screen) {
    const std::string_view entry = menuEntryFor(screen);
    if (entry.empty() && screen != laboratoryScreen) return nullptr;
    toolkit.start("menu");
    auto* menuForm = dynamic_cast<menu*>(toolkit.find("menu"));
    if (menuForm && entry.empty()) {
        // No entry of the design: the menu opens it as its own menu does.
        toolkit.act(*menuForm, [&] { menuForm->open(screen); });
        return dynamic_cast<ExperimentScreen*>(toolkit.find(std::string(screen)));
    }
    Control* option = menuForm ? menuForm->findControl(std::string(entry)) : nullptr;
    if (!option) return nullptr;
    toolkit.click(*option);
    return dynamic_cast<ExperimentScreen*>(toolkit.find(std::string(screen)));
}

std::string checkSettings(const ExperimentScreen& screen, const ScreenSettings& settings) {
    const HScrollBar& bar = screen.speedBar();
    if (settings.speed && (*settings.speed < bar.min() || *settings.speed > bar.max())) {
        return "vitesse " + std::to_string(*settings.speed) + " hors de l'intervalle " + std::to_string(bar.min()) + " à " +
               std::to_string(bar.max()) + " sur «\u00A0" + screen.name() + "\u00A0» / the speed is " + std::to_string(bar.min()) +
               " to " + std::to_string(bar.max()) + " on this screen";
    }
    // A view of 0 means "leave it", so it passes on any screen, and a non-zero one needs a
    // SuperpositionScreen.
    if (settings.view && !dynamic_cast<const SuperpositionScreen*>(&screen)) {
        return "l'écran «\u00A0" + screen.name() + "\u00A0» n'a pas de vues / this screen has no views";
    }
    if (settings.view < 0 || settings.view > 5) return "vue invalide (1 à 5) / the view is 1 to 5";
    if (settings.steps < 0 || settings.steps > ScreenSettings::maxSteps) {
        return "nombre de pas invalide (de 0 à " + std::to_string(ScreenSettings::maxSteps) + ") / the number of steps is 0 to " +
               std::to_string(ScreenSettings::maxSteps);
    }
    const Medium medium = screen.medium();
    // Both ends of the followed range are accepted.
    for (int i : settings.marks) {
        if (i < medium.followed().first || i > medium.followed().last) {
            return "particule " + std::to_string(i) + " hors de l'intervalle " + std::to_string(medium.followed().first) + " à " +
                   std::to_string(medium.followed().last) + " / the particles are " + std::to_string(medium.followed().first) +
                   " to " + std::to_string(medium.followed().last);
        }
    }
    const auto* laboratory = dynamic_cast<const Laboratory*>(&screen);
    if (settings.lab.any() && !laboratory) {
        return "l'écran «\u00A0" + screen.name() + "\u00A0» n'a pas ces réglages\u00A0; ils sont ceux de «\u00A0labo\u00A0» / these settings are the laboratory's";
    }
    if (laboratory && settings.lab.any()) return Laboratory::check(settings.lab);
    return {};
}

// The order counts. The laboratory comes first because its apply() ends by putting the string and
// the clock back to the start, which would undo any steps already made. The speed precedes the
// steps because each laboratory step adds speed() to the clock.
std::string applySettings(Toolkit& toolkit, ExperimentScreen& screen, const ScreenSettings& settings) {
    if (std::string why = checkSettings(screen, settings); !why.empty()) return why;
    if (auto* laboratory = dynamic_cast<Laboratory*>(&screen); laboratory && settings.lab.any()) {
        std::string why;
        toolkit.act(screen, [&] { why = laboratory->apply(settings.lab); });
        if (!why.empty()) return why;
    }
    if (settings.speed) toolkit.scroll(screen.speedBar(), *settings.speed);
    if (settings.measures) toolkit.act(screen, [&] { screen.setMeasuresShown(true); });
    // Marks show the instruments even when settings.measures is false.
    if (!settings.marks.empty()) {
        toolkit.act(screen, [&] {
            screen.setMeasuresShown(true);
            for (int i : settings.marks) screen.toggleMark(i);
        });
    }
    if (settings.chronoInstants) {
        toolkit.act(screen, [&] { screen.setChronophotograph(settings.chronoInstants, settings.chronoInterval); });
    }
    // View 3 clicks "Option3". The pointer is used unchecked, relying on checkSettings() having
    // limited views to 1 to 5 on a SuperpositionScreen.
    if (settings.view) toolkit.click(*screen.findControl("Option" + std::to_string(settings.view)));
    for (int n = 0; n < settings.steps; ++n) toolkit.click(*screen.stepButton());
    return {};
}

}  // namespace ondes
