/** \file clock_rate.h
 *  \brief How fast the screen's clock runs against real time, beside the speed bar (or under
 *  it, where a frame of the form stands beside it), following the bar.
 */
#pragma once

#include <string>

#include "toolkit/form.h"

namespace ondes {

class ClockRate {
public:
    ClockRate(Form& form, const Frame& frame, const HScrollBar& speedBar);
    void place(bool shown);
    std::string text() const;
    Label& label() const { return *label_; }

private:
    const HScrollBar& speedBar_;
    Label* label_ = nullptr;
};

}  // namespace ondes
