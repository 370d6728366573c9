// A screen driven on the headless toolkit as a pupil drives it: opened from the menu, by its
// buttons, its options, its speed bar and the timer's ticks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/forms.h"
#include "experiments/menu.h"
#include "experiments/protocol/chain_screen.h"
#include "toolkit/headless.h"

namespace ondes {

/// The menu entry that opens each screen.
inline std::string menuEntryOf(std::string_view screen) {
    const std::string_view entry = menuEntryFor(screen);
    if (entry.empty()) throw std::invalid_argument("no menu entry for " + std::string(screen));
    return std::string(entry);
}

struct ScreenSession {
    HeadlessPresenter presenter;
    Toolkit tk{programForms(), presenter};
    double now = 0;  // ms on the toolkit's clock

    ScreenSession() { tk.start("menu"); }

    static Control& control(const Form& f, std::string_view name) {
        if (Control* c = f.findControl(name)) return *c;
        throw std::invalid_argument("no control " + std::string(name) + " on " + f.name());
    }
    /// Chooses the screen's entry in the menu; the screen comes up loaded and in front. The
    /// laboratory, which has no entry, the menu opens as its own menu does.
    template <class F>
    F& open(std::string_view screen) {
        auto& m = dynamic_cast<menu&>(*tk.find("menu"));
        if (screen == laboratoryScreen) {
            tk.act(m, [&] { m.open(screen); });
        } else {
            tk.click(control(m, menuEntryOf(screen)));
        }
        auto* f = dynamic_cast<F*>(tk.find(screen));
        if (!f) throw std::runtime_error("not opened: " + std::string(screen));
        return *f;
    }
    void press(Control& c) { tk.click(c); }
    void press(Control* c) { tk.click(*c); }
    /// One frame of the timer clock: a running screen steps once.
    void tick(int n = 1) {
        for (int k = 0; k < n; ++k) tk.tick(now += 1000.0 / 60);
    }
};

/// One of the three-chain screens, opened from the menu.
template <class F>
struct ChainSession : ScreenSession {
    F* f;
    explicit ChainSession(std::string_view screen) : f(&open<F>(screen)) {}

    /// "Pas à pas", n times.
    void step(int n = 1) {
        for (int k = 0; k < n; ++k) press(f->Cmd_pasapas);
    }
    /// Restarts at a speed ("départ" reads it) and stops: the next step uses it.
    void restartAt(int value) {
        f->speedBar().setValue(value);
        press(f->depart_cmd);
        press(f->arret_cmd);
    }
    /// "départ" at speed 50, run until the clock has passed `after`; then for `ticks` more ticks
    /// the clock goes on and every marker of the three chains stays on its chain's line.
    void expectStillOnceRunPast(float after, int ticks, const std::array<float, 3>& lines) {
        f->speedBar().setValue(50);
        press(f->depart_cmd);
        while (f->clock() <= after) tick();
        for (int n = 0; n < ticks; ++n) {
            const float t = f->clock();
            tick();
            EXPECT_GT(f->clock(), t);
            for (int i = 0; i <= 80; ++i) {
                ASSERT_EQ(f->Shape1(i).top(), lines[0]) << i;
                ASSERT_EQ(f->Shape2(i).top(), lines[1]) << i;
                ASSERT_EQ(f->Shape3(i).top(), lines[2]) << i;
            }
        }
    }
    /// Leaves the screen and opens it afresh.
    void reopen() {
        const std::string name = f->name();
        press(f->fin_cmd);
        f = &open<F>(name);
    }
};

/// The Tops of elements 0 to 80 of a chain.
inline std::vector<float> tops(const ControlArray<Shape>& chain) {
    std::vector<float> v;
    for (int i = 0; i <= 80; ++i) v.push_back(chain(i).top());
    return v;
}

}  // namespace ondes
