/*
 * Turns the state of a form at one moment into a list of menu entries, and later turns a chosen
 * entry into a call on the screen. The constructor does the reading: the name, the tables, the
 * check marks and the enabled flags are taken there, so an open menu keeps describing one instant
 * while the screen runs on. Of the form itself it keeps the serial number, by which choose() looks
 * it up again before acting. chronoChoices() links the two ends: the constructor stores an index
 * into it in each submenu entry, and choose() reads that index back.
 */
#include "frame_menu.h"

#include <algorithm>
#include <cstdio>

#include "data_table.h"
#include "experiments/menu.h"
#include "experiments/protocol/experiment_screen.h"
#include "toolkit/toolkit.h"

namespace ondes {

// A clock of 1.25 is printed as "1.250", trimmed to "1.25" and written "1,25"; a clock of 0 goes
// from "0.000" through "0." to "0".
std::string pictureName(const std::string& caption, double clock) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", clock);
    // The three printed decimals matter to the trimming: the point stops the loop, so zeros of the
    // whole part survive, and 10 gives "10." and then "10".
    std::string t = buf;
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    std::replace(t.begin(), t.end(), '.', ',');  // the French decimal comma
    std::string name = caption + " - t = " + t;
    // Done on the assembled name, so that a slash coming from the caption is replaced too.
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

// The list is built on the first call and then shared, so an index into it keeps its meaning.
// Index 0 is "none"; after it come three intervals for each number of instants, so 4 instants at
// 0.5 s is 1 + 3 + 1 = 5.
const std::vector<ChronoChoice>& chronoChoices() {
    static const std::vector<ChronoChoice> choices = [] {
        struct Interval {
            double seconds;
            const char* text;  // with the decimal comma
        };
        std::vector<ChronoChoice> c{{0, 0, "Aucune"}};
        for (int k : {2, 4, 6, 8}) {
            for (const Interval dt : {Interval{0.25, "0,25"}, Interval{0.5, "0,5"}, Interval{1.0, "1"}}) {
                // The literal is split after \xA9 because the "c" that follows is itself a
                // hexadecimal digit and would be read as part of the escape. The "e" of "données"
                // below needs the same split.
                c.push_back({k, dt.seconds, std::to_string(k) + " instants, " + dt.text + " s d'\xC3\xA9" "cart"});
            }
        }
        return c;
    }();
    return choices;
}

FrameMenu::FrameMenu(Toolkit& toolkit, Form& form, const FrameMenuOffers& offers)
    : toolkit_(toolkit), serial_(form.serial()) {
    // A form that is no ExperimentScreen gets the picture entries and perhaps the enlarging ones,
    // and its name carries a clock of 0.
    const auto* screen = dynamic_cast<const ExperimentScreen*>(&form);
    // The ondes:: is needed: inside the class, the member pictureName() hides the free function.
    name_ = ondes::pictureName(form.caption(), screen ? screen->clock() : 0);
    entries_.push_back({.text = "Copier l'image", .action = FrameAction::copyPicture, .shortcut = "Ctrl+C", .enabled = offers.copyPicture});
    entries_.push_back({.text = "Enregistrer l'image\xE2\x80\xA6", .action = FrameAction::savePicture, .shortcut = "Ctrl+S"});
    if (screen) {
        const DataTable table = markerTable(*screen);
        tab_ = tabText(table);
        csv_ = csvText(table);
        // The keys beside them are the screen's own, shown as a reminder.
        entries_.push_back({.text = "Mesures", .action = FrameAction::measures, .shortcut = "M", .checkable = true,
                            .checked = screen->measuresShown(), .separatorBefore = true});
        FrameMenuEntry chrono{.text = "Chronophotographie", .action = FrameAction::chronophotograph};
        // The check compares intervals exactly, which works for 0.25, 0.5 and 1 because a double
        // holds them without rounding. A setting that is not in the list leaves the whole submenu
        // unchecked.
        const ExperimentScreen::Chronophotograph now = screen->chronophotograph();
        const auto& choices = chronoChoices();
        for (std::size_t i = 0; i < choices.size(); ++i) {
            chrono.entries.push_back({.text = choices[i].text, .action = FrameAction::chronophotograph, .checkable = true,
                                      .checked = choices[i].current(now.instants, now.interval), .choice = static_cast<int>(i)});
        }
        entries_.push_back(std::move(chrono));
        entries_.push_back({.text = "Touches et souris", .action = FrameAction::help, .shortcut = "F1"});
        // What the presenter's B does, for a teacher at the mouse.
        entries_.push_back({.text = "Reprendre", .action = FrameAction::pauseOrResume, .shortcut = "B"});
        entries_.push_back({.text = "Copier les donn\xC3\xA9" "es", .action = FrameAction::copyData, .enabled = offers.copyText,
                            .separatorBefore = true});
        entries_.push_back({.text = "Exporter les donn\xC3\xA9" "es\xE2\x80\xA6", .action = FrameAction::exportData});
        // What --suivre gives, for a teacher with no command line in class: only once there is
        // a motion to follow.
        marks_ = marksTable(*screen);
        if (!marks_.header.empty()) {
            const std::string curve = screen->medium().alongChain ? "dx(t)" : "y(t)";
            const std::string who = screen->instruments().marks().size() > 1 ? "M et N" : "M";
            marksName_ = name_ + " - " + curve;
            entries_.push_back({.text = "Exporter " + curve + " de " + who + "\xE2\x80\xA6", .action = FrameAction::exportMarks});
        }
        // The laboratory's way in from any experiment; on the laboratory itself it would open
        // what is already there.
        if (form.name() != laboratoryScreen) {
            entries_.push_back({.text = "Laboratoire", .action = FrameAction::laboratory, .separatorBefore = true});
        }
    }
    if (offers.enlarging) {
        // What F11 does; Ctrl + 0 for the designs' size from a step of Ctrl + plus.
        bool first = true;
        if (!offers.fitted) {
            entries_.push_back({.text = "Agrandir pour le vid\xC3\xA9oprojecteur", .action = FrameAction::enlarge, .shortcut = "F11",
                                .enabled = offers.canFit, .separatorBefore = true});
            first = false;
        }
        // The separator goes before whichever enlarging entry comes first. Unfitted at scale 1.25,
        // both entries appear and this one has no separator and Ctrl+0; fitted at scale 1.5, it
        // stands alone, with the separator and F11.
        if (offers.scale != 1) {
            entries_.push_back({.text = "Taille normale", .action = FrameAction::normalSize, .shortcut = offers.fitted ? "F11" : "Ctrl+0",
                                .separatorBefore = first});
        }
    }
}

std::string FrameMenu::marksCsv() const { return marks_.header.empty() ? std::string() : csvText(marks_); }

// The match is exact, and an entry is tried before its submenu. Disabled entries are returned as
// well, as choose() tests the flag itself. The pointer leads into entries_, so it must not outlive
// this menu.
const FrameMenuEntry* FrameMenu::entryFor(const std::string& shortcut) const {
    for (const FrameMenuEntry& e : entries_) {
        if (e.shortcut == shortcut) return &e;
        for (const FrameMenuEntry& s : e.entries) {
            if (s.shortcut == shortcut) return &s;
        }
    }
    return nullptr;
}

void FrameMenu::choose(const FrameMenuEntry& entry) {
    // The screen may have gone while the menu was open.
    auto* screen = dynamic_cast<ExperimentScreen*>(toolkit_.loadedForm(serial_));
    if (!screen || !entry.enabled) return;
    switch (entry.action) {
        case FrameAction::measures:
            // The new state comes from the entry's check, not from the screen: if the measures
            // were switched while the menu was open, this still sets the opposite of what the menu
            // showed.
            toolkit_.act(*screen, [screen, on = !entry.checked] { screen->setMeasuresShown(on); });
            break;
        case FrameAction::chronophotograph:
            // The entry that holds the submenu has the same action but keeps choice at -1, so
            // choosing it changes nothing.
            if (entry.choice >= 0 && static_cast<std::size_t>(entry.choice) < chronoChoices().size()) {
                const ChronoChoice& c = chronoChoices()[static_cast<std::size_t>(entry.choice)];
                toolkit_.act(*screen, [screen, c] { screen->setChronophotograph(c.instants, c.interval); });
            }
            break;
        case FrameAction::help: toolkit_.act(*screen, [screen] { screen->showHelp(); }); break;
        case FrameAction::pauseOrResume: toolkit_.act(*screen, [screen] { screen->pauseOrResume(); }); break;
        case FrameAction::laboratory:
            // As the menu's entries open a screen: this one goes and the menu, beneath it,
            // stays loaded for "Retour au menu".
            toolkit_.act(*screen, [this] {
                if (auto* m = dynamic_cast<menu*>(toolkit_.load("menu"))) m->open(laboratoryScreen);
            });
            break;
        default: break;
    }
}

}  // namespace ondes
