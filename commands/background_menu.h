/** \file background_menu.h
 *  \brief The context menu of a form's background, described once for both front ends as the
 *  frame's menu is (frame_menu.h), and rendered by the same means: on the menu, "Laboratoire",
 *  the screen no entry of the menu's design opens. No other form has one, so a right click
 *  on their backgrounds, and on any control, stays what it was.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "frame_menu.h"

namespace ondes {

class BackgroundMenu {
public:
    /// The menu of `form`'s background, as it opens now.
    BackgroundMenu(Toolkit& toolkit, Form& form);

    /// Its entries; none where the form's background has no menu.
    const std::vector<FrameMenuEntry>& entries() const { return entries_; }
    /// Does what the entry does, as an event of the toolkit, if the form is still there.
    void choose(const FrameMenuEntry& entry);

private:
    Toolkit& toolkit_;
    std::uint64_t serial_;  // the form's load: it may go, and another come at its address
    std::vector<FrameMenuEntry> entries_;
};

}  // namespace ondes
