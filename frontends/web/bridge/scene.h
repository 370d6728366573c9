/** \file scene.h
 *  \brief A form as the page builds it: its controls, their kinds, boxes, captions, colours,
 *  fonts and tab order, as JSON once when it is shown; then, after each event, the state
 *  that may change (boxes, visibility, values) as plain integers.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace ondes::web {

/// The form's design as a JSON object, its size the display's when it is maximized. Boxes are in whole logical pixels, relative to the
/// control's container; a control's container is the index of that frame, -1 for the form.
std::string describe(const Form& form, int id, Size display);

/// For every control the page shows as an element (frame, button, option, scroll bar, label),
/// eleven integers: index, x, y, w, h, visible, value (an option's 0 or 1, the bar's value, a
/// label's caption revision), and where it is shown at most, relative to its container as
/// the box is: x, y, w, h, a width of 0 for no limit.
void state(const Form& form, std::vector<std::int32_t>& out);

/// Moves whenever something `state` reports may have changed.
std::uint64_t stateRevision(const Form& form);

/// The elements' state of one form as the page last took it: its revision moves only when
/// that state really changed, so that a step which only moves markers (and so the paint
/// revision of a frame holding labels) costs the page nothing.
class ElementState {
public:
    /// The state's own revision, looked at afresh when `stateRevision` moved.
    std::uint64_t revision(const Form& form);
    const std::vector<std::int32_t>& values() const { return values_; }

private:
    std::uint64_t seen_ = 0, revision_ = 0;
    bool taken_ = false;
    std::vector<std::int32_t> values_, fresh_;
};

}  // namespace ondes::web
