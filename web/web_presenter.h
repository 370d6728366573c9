/** \file web_presenter.h
 *  \brief Shows the toolkit's forms in a browser page: keeps which forms are loaded and which
 *  one is in front, each under a number the page knows it by. The page asks, after every
 *  event, what changed; the presenter itself draws nothing.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "screen/toolkit.h"

namespace ondes::web {

/// The design's display: 800 x 600 logical pixels, which the page then scales to its tab.
inline constexpr Size designDisplay{12000, 9000};

class WebPresenter final : public Presenter {
public:
    Size display() const override { return designDisplay; }
    void loaded(Form& form) override;
    void shown(Form& form) override;
    void unloading(Form& form) override;

    /// The number of the form in front; 0 when none is shown.
    int front() const;
    /// The loaded form of that number; nullptr for any other.
    Form* form(int id) const;
    /// The number of a loaded form; 0 for any other.
    int idOf(const Form& form) const;

private:
    struct Entry {
        int id;
        Form* form;
    };
    std::vector<Entry> loaded_;
    std::vector<int> stack_;  // shown forms, back to front
};

}  // namespace ondes::web
