/** \file frame_menu.h
 *  \brief The menu of a frame of markers, described once for both front ends: its entries,
 *  their checks and shortcuts, and what each does. A front end renders the description and
 *  hands back what was chosen; the screen's own entries (the measures, the chronophotograph,
 *  the help) run here, and what only a front end can do (a clipboard, a file, its enlarging)
 *  is its own, with what the menu took when it opened: the picture's name, the markers'
 *  table, M's and N's motion. The front end takes the frame's picture at that moment too. The
 *  animation goes on under the menu.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_table.h"

namespace ondes {

class Form;
class Toolkit;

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

/// What an entry does. Numbered as the page knows them.
enum class FrameAction : int {
    copyPicture = 0,       ///< the front end's: the picture taken as the menu opened, to the clipboard
    savePicture = 1,       ///< the front end's: that picture to a file, under pictureName()
    measures = 2,          ///< the instruments switched, here
    chronophotograph = 3,  ///< the chronophotograph's choice `choice`, here; its entry holds them
    help = 4,              ///< the help on the keys and the mouse, here
    copyData = 5,          ///< the front end's: dataText() to the clipboard
    exportData = 6,        ///< the front end's: dataCsv() to a file, under pictureName() and ".csv"
    enlarge = 7,           ///< the front end's: the whole program to fill its monitor
    normalSize = 8,        ///< the front end's: back to the designs' size
    pauseOrResume = 9,     ///< here: stopped when running, resumed where it stood when stopped
    laboratory = 10,       ///< the laboratory opened in place of the screen, as the menu opens it, here
    exportMarks = 11,      ///< the front end's: marksCsv() to a file, under marksName() and ".csv"
};

struct FrameMenuEntry {
    std::string text{};      ///< as shown, in French
    FrameAction action{};
    std::string shortcut{};  ///< its key, as "Ctrl+C", "M", "F1", "Ctrl+0"; empty: none
    bool checkable = false, checked = false, enabled = true;
    bool separatorBefore = false;
    int choice = -1;                      ///< a chronophotograph's choice, in chronoChoices()
    std::vector<FrameMenuEntry> entries{};  ///< a submenu's
};

/// What a front end can do besides what the screen does, which its menu offers.
struct FrameMenuOffers {
    bool copyPicture = true;  ///< a clipboard that takes pictures
    bool copyText = true;     ///< a clipboard that takes text
    /// The program's own enlarging for a projector (the desktop's): whether it fills its
    /// monitor now, whether that monitor is larger than the designs, and its scale now.
    bool enlarging = false;
    bool fitted = false, canFit = false;
    double scale = 1;
};

class FrameMenu {
public:
    /// The menu of a frame of markers of `form`, as it opens now.
    FrameMenu(Toolkit& toolkit, Form& form, const FrameMenuOffers& offers);

    const std::vector<FrameMenuEntry>& entries() const { return entries_; }
    /// The entry of that shortcut, through the submenus; nullptr for none.
    const FrameMenuEntry* entryFor(const std::string& shortcut) const;
    /// The screen's caption and its clock when the menu opened, which its files are named after.
    const std::string& pictureName() const { return name_; }
    /// The markers' table when the menu opened: tab-separated, and as CSV (data_table.h).
    const std::string& dataText() const { return tab_; }
    const std::string& dataCsv() const { return csv_; }
    /// With particles marked, "Exporter y(t) de M et N…" ("de M…" for one, "dx(t)" where the
    /// motion is along the chain) saves their displacements step by step as the menu opened, as
    /// --suivre gives followed markers (data_table.h's marksTable): this, as CSV; empty with no
    /// mark. Written out only when asked: a long record makes a table of megabytes.
    std::string marksCsv() const;
    /// The name that table is saved under: pictureName() and " - y(t)" (or " - dx(t)").
    const std::string& marksName() const { return marksName_; }

    /// Does the screen's part of an entry, as an event of the toolkit, if the screen is still
    /// there: the measures switched from what they were when the menu opened, a
    /// chronophotograph chosen, the help shown, the laboratory opened. Any other entry is the
    /// front end's to do.
    void choose(const FrameMenuEntry& entry);

private:
    Toolkit& toolkit_;
    std::uint64_t serial_;  // the form's load: it may go, and another come at its address
    std::vector<FrameMenuEntry> entries_;
    std::string name_, tab_, csv_, marksName_;
    DataTable marks_;
};

}  // namespace ondes
