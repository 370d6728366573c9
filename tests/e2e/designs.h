// Where the designs put what the end-to-end tests click: the menu's entries and each
// screen's "départ" and "Retour au menu", in twips of the windows' client areas.
#pragma once

#include <cmath>

namespace ondes::e2e {

inline int pxOf(double twips) { return static_cast<int>(std::lround(twips / 15)); }

// The menu's entries: Top and Height inside its frame (at 720, 360), and text colour.
struct Entry {
    const char* caption;
    double top, height;
    unsigned colour;
};
inline const Entry entries[] = {
    {"Choisir une option", 360, 375, 0x00808080},
    {"Ebranlement", 840, 375, 0x00FF0000},
    {"Propagation d'une onde transversale", 1440, 375, 0x00FF0000},
    {"Propagation d'une onde longitudinale", 1920, 675, 0x00FF0000},
    {"Réfexion d'un ébranlement sur une extrémité fixe", 2880, 255, 0x00FF0000},
    {"Réflexion d'un signal sur une extrémité libre", 3480, 315, 0x00FF0000},
    {"Ebranlement de 2 signaux sinusoïdaux et superposition", 3960, 615, 0x00FF0000},
    {"Superposition constructive de 2 signaux", 4680, 375, 0x00FF0000},
    {"Superposition destructive de 2 signaux", 5280, 435, 0x00FF0000},
    {"Superposition de deux ondes sinusoïdales transversales", 5760, 735, 0x00FF0000},
    {"Sortie du programme", 6480, 435, 0x00800080},
};

/// The centre of a menu entry, in the menu's client area.
inline double entryX() { return 720 + 480 + 900; }
inline double entryY(const Entry& e) { return 360 + e.top + e.height / 2; }

struct ScreenDesign {
    const char* title;
    int entry;                  // its row in `entries`
    double departLeft, departWidth;
    double retourLeft, retourWidth;
    double frameLeft;           // Frame1's Left; its Top is 0 or 120
};
inline constexpr double buttonTop = 7320, buttonHeight = 735;

inline const ScreenDesign screens[] = {
    {"ébranlement", 1, 720, 1215, 9600, 1575, 120},
    {"propagation", 2, 600, 1215, 9360, 2055, 100},
    {"Ondes longitudinales", 3, 120, 1215, 5760, 1695, 120},
    {"Réflexion sur une extrémité fixe", 4, 120, 1215, 6120, 1215, 100},
    {"Réflexion sur une extrémité libre", 5, 120, 1215, 6120, 1215, 120},
    {"Ebranlement et superposition de deux ondes", 6, 240, 1215, 6240, 1695, 100},
    {"Superposition de 2 signaux", 7, 120, 1215, 6120, 1215, 100},
    {"superposition destructive", 8, 120, 1215, 6120, 1215, 100},
    {"superposition ondes transversales", 9, 120, 1215, 5760, 1695, 100},
};

}  // namespace ondes::e2e
