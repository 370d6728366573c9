/*
 * Puts the help text together for the edition and for whether the device has a touch screen, and
 * shows it in one label centred in the frame. The touch flag is shared by all Help objects, so a
 * change to it reaches a label the next time setShown turns that help on, when the caption is
 * compared and rewritten if it differs.
 */
#include "help.h"

#include <algorithm>

namespace ondes {

using namespace instrument_kit;

namespace {

bool touchScreen = false;

}  // namespace

std::string Help::text(Edition edition) { return text(edition, touchScreen); }

std::string Help::text(Edition edition, bool touch) {
    std::string t =
        "Touches et souris\n"
        "M\u00A0: afficher ou masquer les mesures\n"
        "Page suivante\u00A0: avancer d'un vingtième de période (0,25\u00A0s pour un ébranlement)\n"
        "Maj + Page suivante\u00A0: un seul pas, comme «\u00A0pas à pas\u00A0»\n"
        "Page précédente\u00A0: chronomètre (départ, arrêt)\n"
        "B ou «\u00A0.\u00A0»\u00A0: arrêter l'animation, puis la reprendre où elle en était\n"
        "F1\u00A0: cette aide\u00A0; Échap ou un clic\u00A0: la fermer\n"
        "Ctrl+C\u00A0: copier l'image du cadre\u00A0; Ctrl+S\u00A0: l'enregistrer\n";
    if (edition == Edition::Desktop) {
        t += "F11\u00A0: agrandir pour le vidéoprojecteur, ou revenir\n"
             "Ctrl + plus, Ctrl + moins\u00A0: agrandir, réduire\u00A0; Ctrl + 0\u00A0: taille normale\n";
    } else {
        t += "Double-clic hors du dessin\u00A0: plein écran, ou revenir\n";
    }
    t += "Glisser la règle, les curseurs 1 et 2, le graphique ou les mesures pour les déplacer\u00A0;\n"
         "un clic sur la règle la tourne d'un quart de tour.\n"
         "Un clic sur une particule la marque (M, puis N)\u00A0; un second clic sur elle retire la marque.\n";
    // The laboratory's ways in, the edition's own last: the command line, or the page's address.
    t += "Laboratoire\u00A0: menu du cadre, clic droit";
    t += touch ? " ou appui long" : "";
    t += " sur le fond du menu, ou ";
    t += edition == Edition::Desktop ? "«\u00A0ondes labo\u00A0».\n" : touch ? "«\u00A0#labo\u00A0».\n" : "l'adresse «\u00A0#labo\u00A0».\n";
    // The long press where the device has a touch screen, as its front end tells.
    t += touch ? "Clic droit ou appui long sur le cadre\u00A0: " : "Clic droit sur le cadre\u00A0: ";
    t += "mesures, chronophotographie, images, données.";
    return t;
}

// The box gets its height once, here; setShown may change the caption later but not the size. This
// holds because the touch variants change words within a line and add no line break. A variant
// with more lines would need the box resized too.
Help::Help(Kit& kit, Edition edition) : edition_(edition) {
    const std::string caption = text(edition);
    // The last line ends without a line break, hence the 1. The desktop text has 14 breaks, so 15
    // lines and a height of 15 * 228 + 120 = 3540.
    const float lines = static_cast<float>(1 + std::count(caption.begin(), caption.end(), '\n'));
    const float fw = kit.frame.width(), fh = kit.frame.height();
    const float w = 8400, h = lines * 228 + 120;  // a line of the help's font, and margins
    label_ = &kit.label({.at = {(fw - w) / 2, (fh - h) / 2, w, h}, .caption = caption, .backColor = colours::lightOrange, .font = helpFont});
}

void Help::setShown(bool on) {
    if (on && label_->caption() != text(edition_)) label_->setCaption(text(edition_));
    setShownIf(*label_, on);
}

void Help::setTouchScreen(bool on) { touchScreen = on; }

}  // namespace ondes
