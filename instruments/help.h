/** \file help.h
 *  \brief What the F1 key shows over the frame: every key the edition has and what the hand
 *  can do.
 */
#pragma once

#include <string>

#include "drawing_kit.h"
#include "toolkit/toolkit.h"

namespace ondes {

class Help {
public:
    Help(instrument_kit::Kit& kit, Edition edition);
    /// The help's lines, one per key or gesture; `touch`: the device has a touch screen, where
    /// a long press opens the frame's menu too.
    static std::string text(Edition edition, bool touch);
    /// The same, for the touch screen the front end told of.
    static std::string text(Edition edition);
    bool shown() const { return label_->visible(); }
    void setShown(bool on);
    /// Whether the device has a touch screen: from the next help on, for every screen.
    static void setTouchScreen(bool on);
    Label& label() const { return *label_; }

private:
    Label* label_ = nullptr;
    Edition edition_;
};

}  // namespace ondes
