/** \file headless.h
 *  \brief A presenter with no window: a display of a given size and nothing shown. Lets the
 *  tests and benchmarks drive forms through the same toolkit the program uses.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit.h"

namespace ondes {

class HeadlessPresenter final : public Presenter {
public:
    explicit HeadlessPresenter(Size display = {12000, 9000}) : display_(display) {}
    Size display() const override { return display_; }
    void setDisplay(Size s) { display_ = s; }
    // Showing brings a window to the front; unloading takes it away.
    void shown(Form& f) override {
        std::erase(stack_, f.name());
        stack_.push_back(f.name());
    }
    void unloading(Form& f) override { std::erase(stack_, f.name()); }
    /// The name of the form in front, empty when none is shown.
    std::string front() const { return stack_.empty() ? std::string() : stack_.back(); }

private:
    Size display_;
    std::vector<std::string> stack_;  // back to front
};

}  // namespace ondes
