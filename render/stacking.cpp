/*
 * Orders and hit-tests the controls of a form. One scan filters the form's control list by
 * container and by having a window or not, keeping list order; the drawing lists, the levels and
 * the topmost search are built on it and so agree with one another. Nothing is cached: the form is
 * scanned again at each call, and the pointers returned point to controls the form owns.
 */
#include "stacking.h"

#include <algorithm>
#include <cmath>

#include "pixels.h"

namespace ondes {

namespace {

std::vector<const Control*> inContainer(const Form& form, const Frame* container, bool windowless) {
    std::vector<const Control*> out;
    for (const auto& c : form.controls()) {
        if (c->container() == container && c->kind() != Kind::Timer && c->windowless() == windowless) out.push_back(c.get());
    }
    return out;
}

bool within(const Rect& r, float x, float y) { return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height; }

// Where `c` stands among the controls of its container, bottom to top; -1 for none (a timer).
int levelIn(const Form& form, const Control& c) {
    // The count runs on from the windowless pass into the windowed one: after 3 windowless
    // controls, the first windowed one is at level 3.
    int at = 0;
    for (bool windowless : {true, false}) {
        for (const Control* k : inContainer(form, c.container(), windowless)) {
            if (k == &c) return at;
            ++at;
        }
    }
    return -1;
}

}  // namespace

std::vector<const Control*> windowlessIn(const Form& form, const Frame* container) { return inContainer(form, container, true); }

std::vector<const Control*> windowedIn(const Form& form, const Frame* container) { return inContainer(form, container, false); }

bool showsAt(const Control& c, float x, float y) {
    if (!c.visible() || c.kind() == Kind::Timer) return false;
    // A clip without a positive width and height hides nothing.
    if (const Rect& clip = c.clip(); clip.width > 0 && clip.height > 0 && !within(clip, x, y)) return false;
    if (c.kind() != Kind::Line) return within(static_cast<const BoxControl&>(c).rect(), x, y);
    const auto& l = static_cast<const Line&>(c);
    const double dx = l.x2() - l.x1(), dy = l.y2() - l.y1(), length2 = dx * dx + dy * dy;
    // The nearest point of the segment, 0 at its first end and 1 at its second; a line of no
    // length keeps 0 instead of dividing by zero.
    const double t = length2 > 0 ? std::clamp(((x - l.x1()) * dx + (y - l.y1()) * dy) / length2, 0.0, 1.0) : 0;
    // A border of 0 or 1 gives (0.5 + 1) * 15 = 22.5 twips.
    const double reach = (std::max(1, l.borderWidth()) / 2.0 + 1) * PixelScale::designTwipsPerPixel;
    return std::hypot(x - l.x1() - t * dx, y - l.y1() - t * dy) <= reach;
}

bool standsOver(const Form& form, const Control& upper, const Control& lower) {
    if (&upper == &lower) return true;
    // The chains of containers from the form down, to the first place they part.
    auto chain = [](const Control& c) {
        std::vector<const Control*> out{&c};
        while (out.back()->container()) out.push_back(out.back()->container());
        return std::vector<const Control*>(out.rbegin(), out.rend());
    };
    const auto a = chain(upper), b = chain(lower);
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    if (k == a.size()) return false;  // `lower` is inside `upper`: it draws over it
    if (k == b.size()) return true;
    // The chains agree up to k, so these two share a container and their levels compare.
    return levelIn(form, *a[k]) > levelIn(form, *b[k]);
}

const Control* topmostAt(const Form& form, const Frame* container, float x, float y,
                         const std::function<bool(const Control&)>& accept) {
    for (bool windowless : {false, true}) {
        const std::vector<const Control*> stacked = inContainer(form, container, windowless);
        for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
            if (showsAt(**it, x, y) && (!accept || accept(**it))) return *it;
        }
    }
    return nullptr;
}

}  // namespace ondes
