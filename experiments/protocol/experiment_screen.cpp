/*
 * Carries a screen from loading to unloading and turns key, pointer and speed-bar events into
 * clock steps or calls on the instruments. completeLayout needs Frame1 and HScroll1 and has to
 * come before Form_Load. After that, scene_reset passes on a rebuilt scene and stepped a clock
 * step, which keeps the instruments on the same clock as the picture. Methods that test
 * instruments_ may be called while it is still null; they then leave the instruments out or return
 * an empty answer.
 */
#include "experiment_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/toolkit.h"

namespace ondes {

namespace {

std::string measuresSetting(const Form& f) { return "mesures:" + f.name(); }

}  // namespace

void ExperimentScreen::completeLayout() {
    // medium() is read here before init_scene has given its lengths their values; the chains it
    // names already exist, and scene_reset hands over the full medium on load.
    instruments_ = std::make_unique<Instruments>(*this, *Frame1, *HScroll1, medium(), toolkit().edition());
}

void ExperimentScreen::Form_Load() {
    init_scene();
    scene_reset();
    if (toolkit().setting(measuresSetting(*this))) instruments_->setShown(true);
}

void ExperimentScreen::scene_reset() {
    if (instruments_) instruments_->sceneReset(medium(), clock());
}

void ExperimentScreen::stepped() {
    if (instruments_) instruments_->stepped(clock());
}

void ExperimentScreen::scrolled(const HScrollBar& bar) {
    if (instruments_ && &bar == HScroll1) instruments_->speedChanged();
}

void ExperimentScreen::setMeasuresShown(bool on) {
    toolkit().setSetting(measuresSetting(*this), on ? 1 : 0);
    if (instruments_) instruments_->setShown(on);
}

bool ExperimentScreen::measuresShown() const { return instruments_ && instruments_->shown(); }

void ExperimentScreen::showHelp() {
    if (instruments_) instruments_->setHelpShown(true);
}

ExperimentScreen::Chronophotograph ExperimentScreen::chronophotograph() const {
    if (!instruments_) return {};
    return {instruments_->chronoInstants(), instruments_->chronoInterval()};
}

void ExperimentScreen::setChronophotograph(int instants, double interval) {
    if (instruments_) instruments_->setChronophotograph(instants, interval);
}

void ExperimentScreen::toggleMark(int particle) {
    if (!instruments_) return;
    const Medium m = medium();
    // The followed chain is the last one in the medium: index 0 on Form2, which has a single
    // chain, and 2 on a reflection screen, where it is the sum.
    instruments_->toggleMark({static_cast<int>(m.chains.size()) - 1, particle});
}

CommandButton* ExperimentScreen::command(std::initializer_list<const char*> names) const {
    for (const char* name : names) {
        if (Control* c = findControl(name); c && c->kind() == Kind::CommandButton) return static_cast<CommandButton*>(c);
    }
    return nullptr;
}

namespace {

// Runs the button's own handler, so a key does what a click does. The result tells whether the
// button exists, even when it has no handler.
bool press(CommandButton* b) {
    if (b && b->onClick()) b->onClick()();
    return b != nullptr;
}

}  // namespace

void ExperimentScreen::pauseOrResume() {
    if (Timer1->enabled()) {
        press(command({"cmd_arret", "arret_cmd"}));
    } else {
        resume();
    }
}

int ExperimentScreen::visibleStepCount() const {
    const double step = speed();
    if (step <= 0) return 1;  // the clock stands: one press, as the button
    const Medium m = medium();
    const double span = m.periodic ? m.period / 20 : 0.25;
    // With a period of 5 the span is 0.25; at 0.008 a step that is 31.25, rounded to 31 steps. The
    // lower bound of 1 covers a step more than twice as long as the span, which would round to 0.
    return std::max(1, static_cast<int>(std::lround(span / step)));
}

void ExperimentScreen::visibleStep() {
    for (int n = visibleStepCount(); n > 0; --n) press(stepButton());
}

bool ExperimentScreen::keyDown(Key k) {
    if (!instruments_) return false;
    switch (k) {
        case Key::M: setMeasuresShown(!instruments_->shown()); return true;
        case Key::F1: instruments_->setHelpShown(!instruments_->helpShown()); return true;
        case Key::Escape:
            // Escape counts as handled only when there was help to close.
            if (!instruments_->helpShown()) return false;
            instruments_->setHelpShown(false);
            return true;
        // A presenter's remote: its "next" key makes a step pupils see (a press of "pas à pas"
        // moves a particle by about 2 pixels), with Shift a single one; its "black screen" key
        // stops and goes on, so that a teacher may pause to explain.
        case Key::PageDown:
            if (!stepButton()) return false;
            visibleStep();
            return true;
        case Key::ShiftPageDown: return press(stepButton());
        case Key::B:
        case Key::Period: pauseOrResume(); return true;
        // Its "previous" key works the stopwatch, which the measures show.
        case Key::PageUp:
            if (!instruments_->shown()) setMeasuresShown(true);
            instruments_->stopwatchPress();
            return true;
    }
    return false;
}

void ExperimentScreen::pointer(const Frame& frame, PointerAction action, float x, float y) {
    if (instruments_ && &frame == Frame1) instruments_->pointer(action, x, y);
}

void ExperimentScreen::back_to_menu() {
    Toolkit& tk = toolkit();  // the form goes with unload; the toolkit stays
    tk.unload(*this);
    tk.show(tk.load("menu"));
}

void ExperimentScreen::size_to_display() {
    const Size display = toolkit().display();
    setHeight(display.height);
    setWidth(display.width);
    setTop(0);
    setLeft(0);
}

void ExperimentScreen::show_form() { toolkit().show(this); }

void ExperimentScreen::marker_chain(ControlArray<Shape>& chain, const std::string& name, int last,
                                    const ShapeDesign& others, std::initializer_list<std::pair<int, ShapeDesign>> special) {
    for (int i = 0; i <= last; ++i) {
        const ShapeDesign* d = &others;
        for (const auto& [index, design] : special) {
            // There is no break: if special names an index twice the later entry wins, and an
            // index above last has no effect.
            if (index == i) d = &design;
        }
        chain.add(i, shape(name, *d, Frame1));
    }
}

}  // namespace ondes
