/** \file web_presenter.h
 *  \brief Shows the toolkit's forms in a browser page: keeps which forms are loaded and which
 *  one is in front, each under a number the page knows it by, and for each container (a frame
 *  or the form itself) what it draws and what changed there since the page last painted it.
 *  The page asks after every event; the presenter itself draws nothing.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "frontends/web/compositor/compositor.h"
#include "frontends/web/compositor/paint_list.h"
#include "scene.h"
#include "render/change_tracker.h"
#include "toolkit/toolkit.h"

namespace ondes::web {

/// The design's display: 800 x 600 logical pixels, which the page then scales to its tab.
inline constexpr Size designDisplay{12000, 9000};

/// What a container draws on its canvas, and what changed there since the last look.
struct Container {
    Container(const Form& form, const Frame* f, std::vector<const Control*> d)
        : form(form), frame(f), drawn(std::move(d)), labels(labelIndex(form)), changes(drawn) {}
    const Form& form;
    const Frame* frame;  ///< nullptr: the form itself
    /// Its windowless controls, labels among them, in the order they stand (render/stacking.h).
    std::vector<const Control*> drawn;
    LabelIndex labels;
    /// Those of `drawn` that show now. A screen holds many hidden shapes (its instruments'),
    /// and looking at each of them at every step took half the drawing list's time.
    const std::vector<const Control*>& showing();
    ChangeTracker changes;
    Compositor raster;               ///< its canvas in memory, where the page repaints it so
    std::vector<std::int32_t> ops;   ///< the drawing `raster` last repainted

private:
    std::vector<const Control*> showing_;
    std::uint64_t showingAt_ = ~std::uint64_t{0};  // the form's visibility revision then; none yet
};

class WebPresenter final : public Presenter {
public:
    Size display() const override { return designDisplay; }
    Edition edition() const override { return Edition::Page; }
    void loaded(Form& form) override;
    void shown(Form& form) override;
    void unloading(Form& form) override;

    /// The number of the form in front; 0 when none is shown.
    int front() const;
    /// The loaded form of that number; nullptr for any other.
    Form* form(int id) const;
    /// The number of a loaded form; 0 for any other.
    int idOf(const Form& form) const;
    /// The container of a loaded form: the frame at that index of its controls, or the form
    /// itself for -1; nullptr for anything else.
    Container* container(int id, int index);
    /// The pixels the canvases in memory of all loaded forms hold.
    std::size_t rasterPixels() const;
    /// The elements' state of a loaded form, as the page last took it; nullptr for any other.
    ElementState* elements(int id);

private:
    struct Entry {
        int id;
        Form* form;
        std::vector<std::unique_ptr<Container>> containers;  // made when first asked for
        std::vector<int> indices;                            // of each, in the form's controls
        ElementState elements;
    };
    Entry* entry(int id);
    std::vector<Entry> loaded_;
    std::vector<int> stack_;  // shown forms, back to front
};

}  // namespace ondes::web
