/** \file experiment_screen.h
 *  \brief The protocol every experiment screen shares: load, start, stop, single step, timer
 *  tick, speed and the way back to the menu. Each screen supplies init_scene (the picture at
 *  time 0) and advance_step (one clock increment), and names its handlers as its design does.
 */
#pragma once

#include "form.h"

namespace ondes {

class ExperimentScreen : public Form {
public:
    using Form::Form;

    /// Runs init_scene: the picture at time 0, the clock reset, the window sized, the speed read.
    void Form_Load() override { init_scene(); }

    Frame& frame1() const { return *Frame1; }
    HScrollBar& speedBar() const { return *HScroll1; }
    Timer& timer1() const { return *Timer1; }

protected:
    virtual void init_scene() = 0;
    virtual void advance_step() = 0;

    // The common handlers, which each screen's named handlers call.
    /// "départ": the timer on, then the picture rebuilt from time 0.
    void start() {
        Timer1->setEnabled(true);
        init_scene();
    }
    /// "départ" of a screen that resumes where it stood instead of rebuilding.
    void resume() { Timer1->setEnabled(true); }
    /// "arrêt": the picture stays as it is.
    void stop() { Timer1->setEnabled(false); }
    /// "pas à pas": stopped, and moved by exactly one step.
    void single_step() {
        Timer1->setEnabled(false);
        advance_step();
    }
    void timer_tick() { advance_step(); }
    /// "Retour au menu": this screen goes, with its timer and all its state; the menu comes
    /// (loaded only if it is not loaded yet) and is brought to the front.
    void back_to_menu();

    /// The window covers the display: Height, Width, then Top and Left at 0. Controls keep
    /// their design positions.
    void size_to_display();
    /// The clock increment set by the speed bar: Value / 500 clock units per step.
    double speed() const { return HScroll1->value() / 500.0; }

    // Every screen has these three; its layout creates them.
    Frame* Frame1 = nullptr;
    HScrollBar* HScroll1 = nullptr;
    Timer* Timer1 = nullptr;
};

}  // namespace ondes
