/** \file headless.h
 *  \brief A presenter with no window: a display of a given size and nothing shown. Lets the
 *  tests and benchmarks drive forms through the same toolkit the program uses.
 */
#pragma once

#include "toolkit.h"

namespace ondes {

class HeadlessPresenter final : public Presenter {
public:
    explicit HeadlessPresenter(Size display = {12000, 9000}) : display_(display) {}
    Size display() const override { return display_; }
    void setDisplay(Size s) { display_ = s; }
    void settled() override { ++events_; }
    int events() const { return events_; }

private:
    Size display_;
    int events_ = 0;
};

}  // namespace ondes
