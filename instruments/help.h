/** \file help.h
 *  \brief What the F1 key shows over the frame: every key and what the hand can do.
 */
#pragma once

#include "drawing_kit.h"

namespace ondes {

class Help {
public:
    explicit Help(instrument_kit::Kit& kit);
    bool shown() const { return label_->visible(); }
    void setShown(bool on);
    static void setTouchScreen(bool on);
    Label& label() const { return *label_; }

private:
    Label* label_ = nullptr;
};

}  // namespace ondes
