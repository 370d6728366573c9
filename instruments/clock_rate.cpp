#include "clock_rate.h"

#include <algorithm>

#include "drawing_kit.h"
#include "readout.h"

namespace ondes {

using namespace instrument_kit;

ClockRate::ClockRate(Form& form, const Frame& frame, const HScrollBar& speedBar) : speedBar_(speedBar) {
    // Beside the speed bar, or under it where a frame of the form stands beside it (a frame
    // would cover a label of the form).
    // Under it, as wide as the room before that frame.
    constexpr float width = 4200;  // "ralenti : 12,00 s simulée par seconde réelle" and a margin
    Rect at{speedBar.left() + speedBar.width() + 90, speedBar.top() + 60, width, 300};
    auto meets = [](const Rect& a, const Rect& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
    };
    auto frames = [&](const Rect& r) {
        const BoxControl* met = nullptr;
        for (auto& c : form.controls()) {
            if (c->kind() == Kind::Frame && c->container() == nullptr && c.get() != &frame && meets(r, static_cast<const BoxControl&>(*c).rect())) {
                met = static_cast<const BoxControl*>(c.get());
            }
        }
        return met;
    };
    if (const BoxControl* beside = frames(at)) {
        at = {speedBar.left(), speedBar.top() + speedBar.height() + 15, std::min(width, beside->left() - 60 - speedBar.left()), 280};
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
    return "ralenti\u00A0: " + frenchNumber(factor, 2) + " s simulée par seconde réelle";
}

}  // namespace ondes
