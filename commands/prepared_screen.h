/** \file prepared_screen.h
 *  \brief A screen opened from its menu entry and set up as the command line asks: the speed
 *  bar at a value, a view chosen, "pas à pas" pressed a number of times. Shared by every
 *  command that works on a screen without showing it.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/laboratory/laboratory.h"
#include "experiments/protocol/experiment_screen.h"
#include "toolkit/toolkit.h"

namespace ondes {

struct ScreenSettings {
    /// The most presses of "pas à pas" a command makes: over two hours of the clock at 60
    /// steps a second, more than any lesson shows.
    static constexpr int maxSteps = 1'000'000;
    int steps = 0;              ///< presses of "pas à pas", 0 to maxSteps
    std::optional<int> speed;   ///< the speed bar's value; the design's when absent
    int view = 0;               ///< 1 to 5 on the superposition screens; 0 leaves the design's
    bool measures = false;      ///< the instruments shown
    int chronoInstants = 0;     ///< the chronophotograph's instants; 0 for none
    double chronoInterval = 0.5;  ///< seconds of the clock between them
    std::vector<int> marks{};   ///< particles of the followed chain marked, M then N
    LabSettings lab{};          ///< the laboratory's source, string and ends; for `labo` only
};

/// The names a screen may be given by: the nine experiment screens and the laboratory, comma-separated.
std::string screenNames();

/// Loads the menu and chooses the screen's entry, as a pupil does. The screen, or nullptr for
/// a name that is no screen.
ExperimentScreen* openFromMenu(Toolkit& toolkit, std::string_view screen);

/// Checks the settings against the screen (the speed within its bar, a view on a screen that
/// has views, the marked particles among those it drives): empty when they fit, else what is
/// wrong, "French / English".
std::string checkSettings(const ExperimentScreen& screen, const ScreenSettings& settings);

/// Checks the settings, then applies them: the instruments before the steps, so that they
/// follow them. Empty when done, else what is wrong, with nothing applied.
std::string applySettings(Toolkit& toolkit, ExperimentScreen& screen, const ScreenSettings& settings);

}  // namespace ondes
