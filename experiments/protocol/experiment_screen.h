/** \file experiment_screen.h
 *  \brief The protocol every experiment screen shares: load, start, stop, single step, timer
 *  tick, speed and the way back to the menu. Each screen supplies init_scene (the picture at
 *  time 0) and advance_step (one clock increment), and names its handlers as its design does.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "toolkit/form.h"
#include "instruments/instruments.h"
#include "medium/medium.h"

namespace ondes {

/// The typefaces of the screens' designs.
namespace fonts {
inline const Font sansBold12{"MS Sans Serif", 12, true};
inline const Font sans12{"MS Sans Serif", 12, false};
inline const Font sans13_5{"MS Sans Serif", 13.5f, false};
}  // namespace fonts

class ExperimentScreen : public Form {
public:
    using Form::Form;

    /// Runs init_scene: the picture at time 0, the clock reset, the window sized, the speed read.
    void Form_Load() override;
    /// Adds the measuring instruments, hidden, over the design's controls.
    void completeLayout() override;
    /// M, F1, Escape, Page Down (with Shift or not), Page Up, B and "." (see the help the F1
    /// key shows).
    bool keyDown(Key k) override;
    void pointer(const Frame& frame, PointerAction action, float x, float y) override;
    /// The instruments' clock readout follows the speed bar, also while stopped.
    void scrolled(const HScrollBar& bar) override;

    /// The simulation clock, sim_time, in clock units.
    virtual double clock() const = 0;
    /// The medium as the instruments and the data see it. Valid once init_scene has run; its
    /// chains exist from the layout on.
    virtual Medium medium() const = 0;

    // ---- The instruments' one way in, for the front ends and the commands ----
    // What a menu entry, a key or an option asks of them; the caller runs each change as an
    // event (Toolkit::act), so that what it changes is shown.
    bool measuresShown() const;
    /// Switches the instruments on or off, a choice the toolkit keeps for this screen.
    void setMeasuresShown(bool on);
    /// The help on the instruments' keys and mouse.
    void showHelp();
    /// The chronophotograph: `instants` earlier places (0: none), `interval` seconds apart.
    struct Chronophotograph {
        int instants = 0;
        double interval = 0;
    };
    Chronophotograph chronophotograph() const;
    void setChronophotograph(int instants, double interval);
    /// Marks or unmarks a particle of the followed chain, as a click on it does.
    void toggleMark(int particle);
    /// The instruments themselves, for the tests and measurements that read their controls.
    Instruments& instruments() const { return *instruments_; }
    /// The screen's "pas à pas" button.
    CommandButton* stepButton() const { return command({"cmd_pasàpas", "Cmd_pasàpas"}); }
    /// Stops the animation where it is when it runs; when stopped, goes on from there, without
    /// the rebuild "départ" makes on most screens. What a presenter's B key does.
    void pauseOrResume();
    /// How many steps a step pupils can see makes at the current speed: a twentieth of the
    /// period (0,25 s on the pulse screens), to the nearest whole number of steps, at least one.
    int visibleStepCount() const;
    /// That many presses of "pas à pas": what the presenter's Page Down does.
    void visibleStep();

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
        scene_reset();
    }
    /// "départ" of a screen that resumes where it stood instead of rebuilding.
    void resume() { Timer1->setEnabled(true); }
    /// "arrêt": the picture stays as it is.
    void stop() { Timer1->setEnabled(false); }
    /// "pas à pas": stopped, and moved by exactly one step.
    void single_step() {
        Timer1->setEnabled(false);
        advance_step();
        stepped();
    }
    void timer_tick() {
        advance_step();
        stepped();
    }
    /// "Retour au menu": this screen goes, with its timer and all its state; the menu comes
    /// (loaded only if it is not loaded yet) and is brought to the front.
    void back_to_menu();

    /// The window covers the display: Height, Width, then Top and Left at 0. Controls keep
    /// their design positions.
    void size_to_display();
    /// A button of the screen's row of commands: every one has a light orange face.
    CommandButton& commandButton(std::string name, Rect at, std::string caption, const Font& font,
                                 std::function<void()> onClick) {
        return button(std::move(name), {.at = at, .caption = std::move(caption), .backColor = colours::lightOrange, .font = font},
                      std::move(onClick));
    }
    /// The clock increment set by the speed bar: Value / 500 clock units per step.
    double speed() const { return HScroll1->value() / 500.0; }
    /// The same increment for the screens that keep their clock in single precision.
    float speed_single() const { return static_cast<float>(speed()); }
    /// Shows the form: brings a screen that is already visible to the front, and makes one
    /// that is being loaded visible before the menu asks for it.
    void show_form();
    /// Makes a marker a filled dot: its BackColor, then BackStyle opaque, so the colour shows.
    static void fill(Shape& s, Colour colour) {
        s.setBackColor(colour);
        s.setBackStyle(1);
    }
    /// Elements 0 to `last` of a chain of markers in Frame1: every one as `others`, but those
    /// the design places or styles on their own.
    void marker_chain(ControlArray<Shape>& chain, const std::string& name, int last, const ShapeDesign& others,
                      std::initializer_list<std::pair<int, ShapeDesign>> special = {});

    /// Tells the instruments that the scene was rebuilt at time 0, or stepped.
    void scene_reset();
    void stepped();
    /// The instruments once the layout is complete; nullptr while the design is being built.
    Instruments* instrumentsIfAny() const { return instruments_.get(); }

    // Every screen has these three; its layout creates them.
    Frame* Frame1 = nullptr;
    HScrollBar* HScroll1 = nullptr;
    Timer* Timer1 = nullptr;

private:
    /// The screen's own command button of one of these names, as its design names it.
    CommandButton* command(std::initializer_list<const char*> names) const;
    std::unique_ptr<Instruments> instruments_;
};

}  // namespace ondes
