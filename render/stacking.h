/** \file stacking.h
 *  \brief How the controls of one container stand over one another, the same on every front
 *  end: its windowless controls (shapes, lines and labels alike) in design order, each over
 *  those before it; over all of them, its controls with a window of their own (frames,
 *  buttons, options, scroll bars), in design order too. A front end draws in this order, a
 *  picture of a frame too, and the pointer goes to what stands topmost under it.
 */
#pragma once

#include <functional>
#include <vector>

#include "toolkit/form.h"

namespace ondes {

/// The windowless controls of `container` (nullptr: the form itself), bottom to top.
std::vector<const Control*> windowlessIn(const Form& form, const Frame* container);

/// The controls of `container` that have a window, bottom to top: all over its windowless ones.
std::vector<const Control*> windowedIn(const Form& form, const Frame* container);

/// Whether `c` shows at (x, y) twips in its container: visible, within its box (a line within
/// its half width and a pixel of its segment), and within its clip where it has one.
bool showsAt(const Control& c, float x, float y);

/// Whether `upper` stands over `lower` where both show, by the rule above; `lower` too if
/// they are one. Controls of different containers: the one whose container is later in the
/// form's stack (a control of the form stands under every frame and what a frame holds).
bool standsOver(const Form& form, const Control& upper, const Control& lower);

/// The control of `container` that shows topmost at (x, y) twips in it, among those `accept`
/// takes (all, without one); nullptr where none does.
const Control* topmostAt(const Form& form, const Frame* container, float x, float y,
                         const std::function<bool(const Control&)>& accept = {});

}  // namespace ondes
