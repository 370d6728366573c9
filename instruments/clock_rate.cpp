#include "clock_rate.h"

#include "drawing_kit.h"
#include "readout.h"

namespace ondes {

using namespace instrument_kit;

ClockRate::ClockRate(Form& form, const Frame& frame, const HScrollBar& speedBar) : speedBar_(speedBar) {
    // Beside the speed bar, or under it where a frame of the form stands beside it (a frame
    // would cover a label of the form).
    Rect at{speedBar.left() + speedBar.width() + 90, speedBar.top() + 60, 3000, 300};
    auto meets = [](const Rect& a, const Rect& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
    };
    for (auto& c : form.controls()) {
        if (c->kind() == Kind::Frame && c->container() == nullptr && c.get() != &frame &&
            meets(at, static_cast<const BoxControl&>(*c).rect())) {
            at = {speedBar.left(), speedBar.top() + speedBar.height() + 15, speedBar.width(), 280};
        }
    }
    label_ = &form.addLabel("mesure_horloge", {.at = at, .backColor = form.backColor(), .font = smallFont}, nullptr);
    label_->setVisible(false);
}

void ClockRate::place(bool shown) {
    setShownIf(*label_, shown);
    if (shown) label_->setCaption(text());
}

std::string ClockRate::text() const {
    // A step a frame, 60 frames a second: the clock runs Value / 500 * 60 times as fast as time.
    const double factor = speedBar_.value() / 500.0 * 60;
    if (factor == 0) return "horloge arrêtée (vitesse 0)";
    return "horloge : " + frenchNumber(factor, 2) + " s par seconde";
}

}  // namespace ondes
