#include "background_menu.h"

#include "experiments/menu.h"
#include "toolkit/toolkit.h"

namespace ondes {

BackgroundMenu::BackgroundMenu(Toolkit& toolkit, Form& form) : toolkit_(toolkit), serial_(form.serial()) {
    // The menu's pictures are its design's: the laboratory's way in from it is this menu alone.
    if (dynamic_cast<const menu*>(&form)) entries_.push_back({.text = "Laboratoire", .action = FrameAction::laboratory});
}

void BackgroundMenu::choose(const FrameMenuEntry& entry) {
    // The form may have gone while the menu was open.
    if (!entry.enabled) return;
    auto* m = dynamic_cast<menu*>(toolkit_.loadedForm(serial_));
    if (m && entry.action == FrameAction::laboratory) toolkit_.act(*m, [m] { m->open(laboratoryScreen); });
}

}  // namespace ondes
