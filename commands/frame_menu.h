/** \file frame_menu.h
 *  \brief What the menu of a frame of markers offers on both front ends: the names its
 *  pictures and data files are saved under, and the chronophotograph's choices.
 */
#pragma once

#include <string>
#include <vector>

namespace ondes {

/// "propagation - t = 1,25": the screen's caption and its clock, three decimals at most,
/// with the French decimal comma; no "/", which a file name cannot hold.
std::string pictureName(const std::string& caption, double clock);

/// One choice of the chronophotograph: that many earlier instants, `interval` seconds apart.
struct ChronoChoice {
    int instants = 0;  ///< 0: none
    double interval = 0;
    std::string text;  ///< as the menu shows it
    /// Whether it is the setting now.
    bool current(int instantsNow, double intervalNow) const {
        return instantsNow == instants && (instants == 0 || intervalNow == interval);
    }
};

/// None, then 2 to 8 instants 0,25 to 1 s apart, in the menu's order.
const std::vector<ChronoChoice>& chronoChoices();

}  // namespace ondes
