#include "background_menu.h"

#include <algorithm>

#include "experiments/menu.h"
#include "toolkit/toolkit.h"

namespace ondes {

BackgroundMenu::BackgroundMenu(Toolkit& toolkit, Form& form) : toolkit_(toolkit), form_(&form), serial_(form.serial()) {
    // The menu's pictures are its design's: the laboratory's way in from it is this menu alone.
    if (dynamic_cast<const menu*>(&form)) entries_.push_back({.text = "Laboratoire", .action = FrameAction::laboratory});
}

void BackgroundMenu::choose(const FrameMenuEntry& entry) {
    // The form may have gone while the menu was open.
    const auto loaded = std::find(toolkit_.loaded().begin(), toolkit_.loaded().end(), form_);
    if (loaded == toolkit_.loaded().end() || form_->serial() != serial_ || !entry.enabled) return;
    auto* m = dynamic_cast<menu*>(form_);
    if (m && entry.action == FrameAction::laboratory) toolkit_.act(*m, [m] { m->open(laboratoryScreen); });
}

}  // namespace ondes
