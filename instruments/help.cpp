#include "help.h"

namespace ondes {

using namespace instrument_kit;

namespace {

// The help's last line tells how to open the frame's menu: also by a long press where the
// device has a touch screen.
const char* const helpText =
    "Touches et souris\n"
    "M : afficher ou masquer les mesures\n"
    "Page suivante : pas à pas\n"
    "Page précédente : chronomètre (départ, arrêt)\n"
    "B ou « . » : départ ou arrêt de l'animation\n"
    "F1 : cette aide ; Échap ou un clic : la fermer\n"
    "Glisser la règle, les curseurs 1 et 2 ou le graphique pour les déplacer ;\n"
    "un clic sur la règle la tourne d'un quart de tour.\n"
    "Un clic sur une particule la marque (M, puis N) ; un second clic l'efface.\n";
const char* const menuByMouse = "Clic droit sur le cadre : mesures, chronophotographie, images, données.";
const char* const menuByTouch = "Clic droit ou appui long sur le cadre : mesures, chronophotographie, images, données.";

bool touchScreen = false;

std::string helpCaption() { return std::string(helpText) + (touchScreen ? menuByTouch : menuByMouse); }

}  // namespace

Help::Help(Kit& kit) {
    const float fw = kit.frame.width(), fh = kit.frame.height();
    label_ = &kit.label({.at = {(fw - 8200) / 2, (fh - 2700) / 2, 8200, 2700}, .caption = helpCaption(), .backColor = colours::lightOrange, .font = helpFont});
}

void Help::setShown(bool on) {
    if (on && label_->caption() != helpCaption()) label_->setCaption(helpCaption());
    setShownIf(*label_, on);
}

void Help::setTouchScreen(bool on) { touchScreen = on; }

}  // namespace ondes
