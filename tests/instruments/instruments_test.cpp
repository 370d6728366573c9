// The measuring instruments on the headless toolkit: hidden by default, the quantities each
// screen shows, the ruler's ticks, the cursors, the stopwatch, two marked particles with the
// delay measured from their motion, the y(t) graph and the chronophotograph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "experiments/propagation/form1.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

// The controls the instruments add: every one whose name says so.
std::vector<const Control*> added(const Form& f) {
    std::vector<const Control*> out;
    for (auto& c : f.controls()) {
        if (c->name().starts_with("mesure_")) out.push_back(c.get());
    }
    return out;
}

struct Measures : ::testing::Test, ScreenSession {
    ExperimentScreen& openScreen(std::string_view name) { return open<ExperimentScreen>(name); }
    void step(ExperimentScreen& f, int n = 1) {
        for (int k = 0; k < n; ++k) press(f.stepButton());
    }
    /// Where marker i of a chain stands now: the middle of its box, in the frame.
    static std::pair<float, float> middle(const Shape& s) { return {s.left() + s.width() / 2, s.top() + s.height() / 2}; }
    void click(ExperimentScreen& f, float x, float y) {
        tk.pointer(f.frame1(), PointerAction::Press, x, y);
        tk.pointer(f.frame1(), PointerAction::Release, x, y);
    }
    void drag(ExperimentScreen& f, float x0, float y0, float x1, float y1) {
        tk.pointer(f.frame1(), PointerAction::Press, x0, y0);
        tk.pointer(f.frame1(), PointerAction::Move, (x0 + x1) / 2, (y0 + y1) / 2);
        tk.pointer(f.frame1(), PointerAction::Move, x1, y1);
        tk.pointer(f.frame1(), PointerAction::Release, x1, y1);
    }
    void mark(ExperimentScreen& f, int chain, int i) {
        const Shape& s = (*f.medium().chains[static_cast<std::size_t>(chain)].markers)(i);
        const auto [x, y] = middle(s);
        click(f, x, y);
    }
};

TEST_F(Measures, HiddenUntilSwitchedOnAndBackOff) {
    for (std::string_view name : everyScreen()) {
        auto& f = openScreen(name);
        const auto extra = added(f);
        ASSERT_GT(extra.size(), 100u) << name;
        for (const Control* c : extra) EXPECT_FALSE(c->visible()) << name << " " << c->name();
        // Clicks on the frame do nothing while the instruments are off.
        mark(f, 0, 10);
        EXPECT_TRUE(f.instruments().marks().empty()) << name;
        EXPECT_TRUE(tk.key(f, Key::M));
        EXPECT_TRUE(f.instruments().readoutLabel().visible()) << name;
        EXPECT_TRUE(f.instruments().speedFactorLabel().visible()) << name;
        step(f, 3);
        EXPECT_TRUE(tk.key(f, Key::M));
        for (const Control* c : added(f)) EXPECT_FALSE(c->visible()) << name << " " << c->name();
        press(f.findControl(name == "Form1" ? "Cmd_menu" : name == "Form2" ? "cmd_menu" : "fin_cmd"));
    }
}

TEST_F(Measures, TheDesignsOwnControlsKeepTheirOrder) {
    // The instruments add to a form; the design's controls stay in design order, the
    // chronophotograph under the first chain and everything else over it.
    auto& f = open<Form1>("Form1");
    std::vector<std::string> design;
    for (auto& c : f.controls()) {
        if (!c->name().starts_with("mesure_")) design.push_back(c->name());
    }
    ASSERT_GE(design.size(), 5u);
    EXPECT_EQ(design[0], "Frame1");
    EXPECT_EQ(design[1], "Shape1");
    EXPECT_EQ(design.back(), "Timer1");
    const auto& all = f.controls();
    std::size_t firstMarker = 0, firstGhost = all.size(), lastOther = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (all[k].get() == &f.Shape1(0)) firstMarker = k;
        if (all[k]->name() == "mesure_chrono") firstGhost = std::min(firstGhost, k);
        if (all[k]->name() == "mesure_regle") lastOther = k;
    }
    EXPECT_LT(firstGhost, firstMarker);
    EXPECT_GT(lastOther, firstMarker);
}

TEST_F(Measures, TheChoiceIsKeptPerScreenUntilTheProgramEnds) {
    auto& f1 = openScreen("Form1");
    tk.key(f1, Key::M);
    press(f1.findControl("Cmd_menu"));
    auto& f2 = openScreen("Form2");
    EXPECT_FALSE(f2.instruments().shown());
    press(f2.findControl("cmd_menu"));
    auto& again = openScreen("Form1");
    EXPECT_TRUE(again.instruments().shown());
}

struct Quantities {
    const char* screen;
    std::vector<std::string> shown;
};

TEST_F(Measures, EachScreenShowsItsDesignsQuantities) {
    // Form1 and Form2: 5880 twips = 10,37 cm, 5 s, 2,07 cm/s; Form3: a quarter of the frame;
    // the pulse screens: half a wavelength long.
    const Quantities table[] = {
        {"Form1", {"t = 0,00 s", "λ = 10,37 cm", "T = 5,00 s", "v = λ / T = 2,07 cm/s"}},
        {"Form2", {"λ = 10,37 cm", "T = 5,00 s", "v = λ / T = 2,07 cm/s"}},
        {"Form3", {"λ = 5,19 cm", "T = 5,00 s", "v = λ / T = 1,04 cm/s"}},
        {"Form5", {"longueur de l'ébranlement = 5,19 cm", "v = 2,07 cm/s"}},
        {"Form6", {"longueur de l'ébranlement = 5,19 cm", "v = 2,07 cm/s"}},
        {"sup_signal", {"longueur de l'ébranlement = 5,19 cm", "v = 2,07 cm/s"}},
        {"Form4", {"longueur de l'ébranlement = 5,19 cm", "v = 2,07 cm/s"}},
        {"sup_ondes", {"λ = 10,37 cm", "T = 5,00 s", "v = λ / T = 2,07 cm/s"}},
        {"sup_ondes2", {"λ = 10,37 cm", "T = 5,00 s", "v = λ / T = 2,07 cm/s"}},
    };
    for (const auto& row : table) {
        auto& f = openScreen(row.screen);
        f.setMeasuresShown(true);
        const std::string& text = f.instruments().readoutLabel().caption();
        for (const std::string& s : row.shown) EXPECT_NE(text.find(s), std::string::npos) << row.screen << ": " << text;
        EXPECT_EQ(f.instruments().speedFactorLabel().caption(), "ralenti\u00A0: 0,48 s simulée par seconde réelle") << row.screen;
        step(f, 25);  // 25 steps of 0,008 s
        EXPECT_NE(f.instruments().readoutLabel().caption().find("t = 0,20 s"), std::string::npos) << row.screen;
        // The speed factor label stands clear of every frame on the form, which would cover it.
        const Rect& at = f.instruments().speedFactorLabel().rect();
        for (auto& c : f.controls()) {
            if (c->kind() != Kind::Frame || c->container()) continue;
            const Rect& r = static_cast<const Frame&>(*c).rect();
            const bool meets = at.left < r.left + r.width && r.left < at.left + at.width && at.top < r.top + r.height &&
                               r.top < at.top + at.height;
            EXPECT_FALSE(meets) << row.screen << " " << c->name();
        }
        // The clock's rate follows the bar at once, also with no step after it.
        f.speedBar().setValue(10);
        EXPECT_EQ(f.instruments().speedFactorLabel().caption(), "ralenti\u00A0: 1,20 s simulée par seconde réelle") << row.screen;
        f.speedBar().setValue(0);
        EXPECT_EQ(f.instruments().speedFactorLabel().caption(), "horloge arrêtée (vitesse 0)") << row.screen;
        step(f);
        EXPECT_EQ(f.instruments().speedFactorLabel().caption(), "horloge arrêtée (vitesse 0)") << row.screen;
        f.setMeasuresShown(false);
        press(f.findControl(std::string_view(row.screen) == "Form1" ? "Cmd_menu" : std::string_view(row.screen) == "Form2" ? "cmd_menu" : "fin_cmd"));
    }
}

TEST_F(Measures, TheLambdaMarkJoinsTheRedParticlesOnForm1) {
    auto& f = open<Form1>("Form1");
    f.setMeasuresShown(true);
    Instruments& in = f.instruments();
    ASSERT_TRUE(in.lambdaLine().visible());
    EXPECT_FLOAT_EQ(in.lambdaLine().x1(), 949.5f);   // the centre of marker 6
    EXPECT_FLOAT_EQ(in.lambdaLine().x2(), 6829.5f);  // and of marker 46
    EXPECT_EQ(in.lambdaLabel().caption(), "λ = 10,37 cm");
    // No other screen's design marks a wavelength.
    press(f.Cmd_menu);
    auto& g = openScreen("Form2");
    g.setMeasuresShown(true);
    EXPECT_FALSE(g.instruments().lambdaLine().visible());
}

TEST_F(Measures, TheRulerIsGraduatedInMillimetresAndNumberedEveryCentimetre) {
    auto& f = openScreen("Form1");
    f.setMeasuresShown(true);
    Instruments& in = f.instruments();
    const float x = in.rulerLeft(), y = in.rulerTop();
    const double cm = 1440 / 2.54;
    int shown = 0;
    for (std::size_t k = 0; k < in.rulerTicks().size(); ++k) {
        const Line& t = *in.rulerTicks()[k];
        ASSERT_TRUE(t.visible()) << k;
        ++shown;
        EXPECT_NEAR(t.x1(), x + 120 + k * cm / 10, 0.01) << k;
        EXPECT_EQ(t.x1(), t.x2());
        EXPECT_EQ(t.y1(), y);
        EXPECT_EQ(t.y2() - t.y1(), k % 10 == 0 ? 220.0f : k % 5 == 0 ? 150.0f : 90.0f) << k;
    }
    EXPECT_EQ(shown, 201);  // 0 to 20 cm
    for (std::size_t n = 0; n < in.rulerNumbers().size(); ++n) EXPECT_EQ(in.rulerNumbers()[n]->caption(), std::to_string(n));
    // 10 cm on the ruler are 5669.3 twips: the wavelength of Form1 (5880) reaches past its 10.
    EXPECT_NEAR(in.rulerTicks()[100]->x1() - in.rulerTicks()[0]->x1(), 5669.29, 0.01);

    // Dragged: it follows the hand.
    drag(f, x + 1000, y + 200, x + 1500, y - 800);
    EXPECT_FLOAT_EQ(in.rulerLeft(), x + 500);
    EXPECT_FLOAT_EQ(in.rulerTop(), y - 1000);
    EXPECT_NEAR(in.rulerTicks()[0]->x1(), x + 500 + 120, 0.01);

    // Clicked: it turns upright about the press, 11 cm long, ticks across it.
    click(f, in.rulerLeft() + 700, in.rulerTop() + 200);
    ASSERT_TRUE(in.rulerUpright());
    int upright = 0;
    for (const Line* t : in.rulerTicks()) upright += t->visible();
    EXPECT_EQ(upright, 111);
    const Line& t10 = *in.rulerTicks()[10];
    EXPECT_EQ(t10.y1(), t10.y2());
    EXPECT_NEAR(t10.y1() - in.rulerTicks()[0]->y1(), cm, 0.01);
    EXPECT_EQ(t10.x2() - t10.x1(), 220.0f);
    EXPECT_FALSE(in.rulerNumbers()[12]->visible());
    EXPECT_TRUE(in.rulerNumbers()[11]->visible());
}

TEST_F(Measures, CursorsReadTheDistanceBetweenThem) {
    auto& f = openScreen("Form1");
    f.setMeasuresShown(true);
    Instruments& in = f.instruments();
    struct Drag {
        int cursor;
        float to;
        double distanceCm;
    };
    // From a little off the line, as a hand takes it: the cursor keeps that offset.
    const Drag drags[] = {{0, 949.5f, std::fabs(in.cursorX(1) - 949.5) / (1440 / 2.54)},
                          {1, 6829.5f, 10.3717},
                          {1, 949.5f + 1440 / 2.54f * 3, 3.0},
                          {0, -500, (949.5 + 1440 / 2.54 * 3) / (1440 / 2.54)}};  // held at the frame's edge
    for (const Drag& d : drags) {
        const float from = in.cursorX(d.cursor);
        drag(f, from + 30, 2000, d.to + 30, 2500);
        EXPECT_FLOAT_EQ(in.cursorX(d.cursor), std::max(0.0f, d.to)) << d.cursor << " to " << d.to;
        EXPECT_FLOAT_EQ(in.cursorLine(d.cursor).x1(), in.cursorX(d.cursor));
        EXPECT_NEAR(in.cursorDistanceCm(), d.distanceCm, 1e-4);
    }
    EXPECT_NE(in.readoutLabel().caption().find("Δx = " + frenchNumber(in.cursorDistanceCm(), 2) + " cm"), std::string::npos);
}

TEST_F(Measures, TheStopwatchReadsTheScreensClock) {
    auto& f = openScreen("Form2");
    EXPECT_TRUE(tk.key(f, Key::PageUp));  // switches the measures on and starts
    Instruments& in = f.instruments();
    EXPECT_TRUE(in.shown());
    EXPECT_TRUE(in.stopwatchRunning());
    step(f, 125);
    EXPECT_NEAR(*in.stopwatch(), 1.0, 1e-9);
    tk.key(f, Key::PageUp);
    step(f, 50);
    EXPECT_NEAR(*in.stopwatch(), 1.0, 1e-9);  // stopped: it holds
    EXPECT_NE(in.readoutLabel().caption().find("Δt = 1,00 s"), std::string::npos);
    press(f.findControl("cmd_depart"));  // the scene rebuilt: the stopwatch too
    EXPECT_FALSE(in.stopwatch());
}

TEST_F(Measures, PresenterKeysStepAndPauseAndGoOn) {
    auto& f = openScreen("Form5");
    // Page Down: a step pupils see, 0,25 s on a pulse screen, 31 steps of 0,008 s (31,25 to the
    // nearest); with Shift a single step, as the button.
    EXPECT_TRUE(tk.key(f, Key::PageDown));
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), 31 * 0.008f);
    EXPECT_FALSE(f.timer1().enabled());
    EXPECT_TRUE(tk.key(f, Key::ShiftPageDown));
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), 32 * 0.008f);
    // B goes on from where the screen stood, "." stops it there, B goes on again.
    EXPECT_TRUE(tk.key(f, Key::B));
    EXPECT_TRUE(f.timer1().enabled());
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), 32 * 0.008f);
    tick(3);
    EXPECT_TRUE(tk.key(f, Key::Period));
    EXPECT_FALSE(f.timer1().enabled());
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), 35 * 0.008f);
    tick(3);
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), 35 * 0.008f);
    EXPECT_TRUE(tk.key(f, Key::B));
    tick(2);
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), 37 * 0.008f);
    // The buttons keep their designs: "départ" starts again from 0, "arrêt" stops.
    press(f.findControl("depart_cmd"));
    EXPECT_EQ(f.clock(), 0);
    press(f.findControl("arret_cmd"));
    // F1 shows the help; Escape or a click closes it; Escape alone is left to others.
    EXPECT_TRUE(tk.key(f, Key::F1));
    EXPECT_TRUE(f.instruments().helpLabel().visible());
    EXPECT_NE(f.instruments().helpLabel().caption().find("Page suivante\u00A0: avancer d'un vingtième de période"), std::string::npos);
    EXPECT_TRUE(tk.key(f, Key::Escape));
    EXPECT_FALSE(f.instruments().helpLabel().visible());
    EXPECT_FALSE(tk.key(f, Key::Escape));
    tk.key(f, Key::F1);
    click(f, 100, 100);
    EXPECT_FALSE(f.instruments().helpLabel().visible());
}

TEST_F(Measures, TheHelpNamesTheLongPressOnATouchScreen) {
    // Told after the screen was opened, as a page learns of a finger: the next help says it;
    // without a touch screen, the right click alone, as the desktop's.
    struct Case {
        bool touch;
        const char* line;
    };
    const Case cases[] = {
        {false, "Clic droit sur le cadre\u00A0: mesures, chronophotographie, images, données."},
        {true, "Clic droit ou appui long sur le cadre\u00A0: mesures, chronophotographie, images, données."},
        {false, "Clic droit sur le cadre\u00A0: mesures, chronophotographie, images, données."},
    };
    auto& f = openScreen("Form1");
    const std::string& first = f.instruments().helpLabel().caption();
    const auto lines = std::count(first.begin(), first.end(), '\n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touch);
        Instruments::setTouchScreen(c.touch);
        EXPECT_TRUE(tk.key(f, Key::F1));
        const std::string& caption = f.instruments().helpLabel().caption();
        ASSERT_TRUE(f.instruments().helpLabel().visible());
        EXPECT_EQ(caption.substr(caption.rfind('\n') + 1), c.line);
        EXPECT_EQ(std::count(caption.begin(), caption.end(), '\n'), lines);  // as many lines as the label's height holds
        EXPECT_TRUE(tk.key(f, Key::Escape));
    }
    Instruments::setTouchScreen(false);
}

// A key held down acts once, whatever the keyboard repeats: one step for a held Shift + "next",
// a twentieth of a period for a held "next", the measures switched once for a held M. Its
// repeats are the form's when the press was, so that no front end hands them to anything else;
// a key the form left stays left.
TEST_F(Measures, AKeyHeldDownActsOnce) {
    auto& f = openScreen("Form1");
    EXPECT_TRUE(tk.key(f, Key::ShiftPageDown));
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(tk.key(f, Key::ShiftPageDown, true));
    EXPECT_NEAR(f.clock(), 0.008, 1e-12);  // one step of 4 / 500
    EXPECT_TRUE(tk.key(f, Key::PageDown));
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(tk.key(f, Key::PageDown, true));
    EXPECT_NEAR(f.clock(), 0.008 + 31 * 0.008, 1e-12);  // 0,25 s / 0,008 s: 31 steps
    EXPECT_TRUE(tk.key(f, Key::M));
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(tk.key(f, Key::M, true));
    EXPECT_TRUE(f.measuresShown());
    EXPECT_FALSE(tk.key(f, Key::Escape));  // no help to close
    EXPECT_FALSE(tk.key(f, Key::Escape, true));
    EXPECT_FALSE(tk.key(f, Key::M, true));  // not the key last pressed: no press of its own
    EXPECT_TRUE(f.measuresShown());
    EXPECT_TRUE(tk.key(f, Key::ShiftPageDown));  // pressed again: a step again
    EXPECT_NEAR(f.clock(), 0.016 + 31 * 0.008, 1e-12);
}

TEST_F(Measures, PageDownMakesATwentiethOfAPeriodAtEverySpeed) {
    // T / 20 = 0,25 s (0,25 s on the pulse screens too) over Value / 500 s a step, to the nearest
    // whole number of steps; at speed 0 the clock stands, and one press is made.
    struct Case {
        const char* screen;
        int speed, presses;
    };
    const Case table[] = {
        {"Form1", 4, 31},        // 31,25
        {"Form1", 7, 18},        // 17,86
        {"Form3", 100, 1},       // 1,25
        {"Form3", 30, 4},        // 4,17
        {"sup_ondes", 13, 10},   // 9,62
        {"Form6", 50, 3},        // 2,5, away from zero
        {"sup_signal", 1, 125},  // 125
        {"Form4", 0, 1},
    };
    for (const Case& c : table) {
        auto& f = openScreen(c.screen);
        f.speedBar().setValue(c.speed);
        // The presses counted by the clock, each Value / 500 s once the screens that read the
        // speed after moving have read it.
        for (int k = 0; k < 2; ++k) press(f.stepButton());
        const double start = f.clock();
        EXPECT_TRUE(tk.key(f, Key::PageDown)) << c.screen;
        const int presses = c.speed ? static_cast<int>(std::lround((f.clock() - start) / (c.speed / 500.0))) : 0;
        if (c.speed == 0) {
            EXPECT_EQ(f.clock(), start) << c.screen;
        } else {
            EXPECT_EQ(presses, c.presses) << c.screen << " at " << c.speed;
        }
        EXPECT_FALSE(f.timer1().enabled());
        const std::string name = c.screen;
        press(f.findControl(name == "Form1" ? "Cmd_menu" : name == "Form2" ? "cmd_menu" : "fin_cmd"));
    }
}

TEST(HelpTest, ListsEveryKeyOfItsEdition) {
    struct PagePresenter : Presenter {
        Size display() const override { return {12000, 9000}; }
        Edition edition() const override { return Edition::Page; }
    };
    const char* const everywhere[] = {"M\u00A0:", "Page suivante\u00A0:", "Maj + Page suivante\u00A0:", "Page précédente\u00A0:",
                                      "B ou «\u00A0.\u00A0»\u00A0:", "F1\u00A0:", "Échap", "Ctrl+C\u00A0:", "Ctrl+S\u00A0:"};
    const std::string desktop = Help::text(Edition::Desktop), page = Help::text(Edition::Page);
    for (const char* k : everywhere) {
        EXPECT_NE(desktop.find(k), std::string::npos) << k;
        EXPECT_NE(page.find(k), std::string::npos) << k;
    }
    for (const char* k : {"F11\u00A0:", "Ctrl + plus", "Ctrl + moins", "Ctrl + 0\u00A0:"}) {
        EXPECT_NE(desktop.find(k), std::string::npos) << k;
        EXPECT_EQ(page.find(k), std::string::npos) << k;
    }
    // The long press only where there is a touch screen.
    EXPECT_NE(Help::text(Edition::Page, true).find("Clic droit ou appui long sur le cadre\u00A0:"), std::string::npos);
    EXPECT_EQ(Help::text(Edition::Page, false).find("appui long"), std::string::npos);
    EXPECT_EQ(desktop.find("appui long"), std::string::npos);
    // The laboratory and its ways in: the frame's menu, the menu's background (the long press
    // too on a touch screen), and the edition's own, the command line or the page's address.
    struct Way {
        std::string text;
        const char* line;
    };
    const Way ways[] = {
        {desktop, "Laboratoire\u00A0: menu du cadre, clic droit sur le fond du menu, ou «\u00A0ondes labo\u00A0»."},
        {Help::text(Edition::Page, false), "Laboratoire\u00A0: menu du cadre, clic droit sur le fond du menu, ou l'adresse «\u00A0#labo\u00A0»."},
        {Help::text(Edition::Page, true), "Laboratoire\u00A0: menu du cadre, clic droit ou appui long sur le fond du menu, ou «\u00A0#labo\u00A0»."},
    };
    for (const Way& w : ways) {
        const auto at = w.text.find("\nLaboratoire");
        ASSERT_NE(at, std::string::npos) << w.text;
        EXPECT_EQ(w.text.substr(at + 1, w.text.find('\n', at + 1) - at - 1), w.line);
    }
    // Each screen's help is its edition's.
    PagePresenter presenter;
    Toolkit tk{programForms(), presenter};
    tk.start("Form1");
    auto& f = *dynamic_cast<ExperimentScreen*>(tk.find("Form1"));
    EXPECT_EQ(f.instruments().helpLabel().caption(), page);
    ScreenSession desk;
    auto& g = desk.open<ExperimentScreen>("Form1");
    EXPECT_EQ(g.instruments().helpLabel().caption(), desktop);
}

struct PairCase {
    const char* screen;
    int from, to;
    int steps;
    double distanceCm, delay;
};

TEST_F(Measures, TwoMarkedParticlesGiveTheCelerityFromTheirMotion) {
    const double lambda = 5880 / (1440 / 2.54);
    const PairCase table[] = {
        {"Form1", 6, 46, 900, lambda, 5},             // one wavelength: one period
        {"Form1", 10, 70, 1300, 1.5 * lambda, 7.5},   // farther than a wavelength: not a period short
        {"Form1", 30, 20, 900, 0.25 * lambda, -1.25}, // marked right to left: the wave reaches N first
        {"Form2", 6, 46, 1400, lambda, 5},            // from the disturbance's front on
    };
    for (const PairCase& c : table) {
        auto& f = openScreen(c.screen);
        f.setMeasuresShown(true);
        mark(f, 0, c.from);
        mark(f, 0, c.to);
        Instruments& in = f.instruments();
        ASSERT_EQ(in.marks().size(), 2u) << c.screen;
        step(f, c.steps);
        const auto p = in.pair();
        ASSERT_TRUE(p) << c.screen;
        EXPECT_NEAR(p->distanceCm, c.distanceCm, 1e-4) << c.screen << " " << c.from << "-" << c.to;
        ASSERT_TRUE(p->delay) << c.screen << " " << c.from << "-" << c.to;
        EXPECT_NEAR(*p->delay, c.delay, 0.01) << c.screen << " " << c.from << "-" << c.to;
        const double celerity = lambda / 5;
        EXPECT_NEAR(*p->celerityCmPerS / celerity, 1, 0.01) << c.screen;
        EXPECT_NE(in.readoutLabel().caption().find("v = d / τ = 2,07 cm/s"), std::string::npos) << in.readoutLabel().caption();
        // Rings round both, larger than the particle.
        const Shape& m = (*f.medium().chains[0].markers)(c.from);
        EXPECT_TRUE(in.ring(0).visible());
        EXPECT_GT(in.ring(0).width(), m.width());
        EXPECT_FLOAT_EQ(in.ring(0).left() + in.ring(0).width() / 2, m.left() + m.width() / 2);
        EXPECT_FLOAT_EQ(in.ring(0).top() + in.ring(0).height() / 2, m.top() + m.height() / 2);
        // A second click unmarks.
        mark(f, 0, c.from);
        EXPECT_EQ(in.marks().size(), 1u);
        EXPECT_FALSE(in.ring(1).visible());
        press(f.findControl(std::string_view(c.screen) == "Form1" ? "Cmd_menu" : "cmd_menu"));
    }
}

TEST_F(Measures, TheDelayWaitsForTheWaveToPass) {
    // On the wave train, before the front reaches N there is no equal phase to measure.
    auto& f = openScreen("Form2");
    f.setMeasuresShown(true);
    mark(f, 0, 6);
    mark(f, 0, 46);
    step(f, 300);  // 2,4 s: the front is at marker 19
    ASSERT_TRUE(f.instruments().pair());
    EXPECT_FALSE(f.instruments().pair()->delay);
    EXPECT_NE(f.instruments().readoutLabel().caption().find("τ\u00A0: en attente"), std::string::npos);
}

TEST_F(Measures, TheDelayIsMeasuredOnceTheWavePassesAlsoWhenTheRecordIsFull) {
    // Marked once the record holds all it keeps, ahead of the front: the record no longer
    // grows, old samples going as new ones come, and the delay must still be measured.
    auto& f = openScreen("Form2");
    f.setMeasuresShown(true);
    f.speedBar().setValue(1);
    press(f.findControl("cmd_depart"));
    press(f.findControl("cmd_arret"));
    while (f.clock() < 8.5) step(f);
    mark(f, 0, 60);
    mark(f, 0, 78);
    EXPECT_FALSE(f.instruments().pair()->delay) << "the front has not reached N yet";
    while (f.clock() < 11.5) step(f);
    const auto p = f.instruments().pair();
    ASSERT_TRUE(p && p->delay);
    EXPECT_GT(*p->delay, 0);
}

TEST_F(Measures, ThePulseScreensMeasureTheDelayOfThePulse) {
    // The incident pulse on Form5 runs at a wavelength per period.
    auto& f = openScreen("Form5");
    f.setMeasuresShown(true);
    const Medium m = f.medium();
    mark(f, 2, 10);
    mark(f, 2, 30);
    step(f, 500);  // 4 s: the pulse's front is past marker 30, not yet reflected
    const auto p = f.instruments().pair();
    ASSERT_TRUE(p && p->delay);
    EXPECT_NEAR(*p->delay, 2.5, 0.01);
    EXPECT_NEAR(*p->celerityCmPerS, m.celerity() / twipsPerCm, 0.01 * m.celerity() / twipsPerCm);
}

TEST_F(Measures, TheGraphDrawsTheMarkedParticlesAndIsClearedOnDepart) {
    auto& f = openScreen("Form2");
    f.setMeasuresShown(true);
    mark(f, 0, 6);
    mark(f, 0, 20);
    Instruments& in = f.instruments();
    EXPECT_TRUE(in.graphBody().visible());
    step(f, 500);  // 4 s of a 10 s graph
    const MotionRecord& r = in.record();
    int drawn = 0;
    for (int k = 0; k < Instruments::graphSegments; ++k) {
        const Line& s = in.curveSegment(0, k);
        const double t = 10.0 * k / Instruments::graphSegments;
        if (t + 10.0 / Instruments::graphSegments > 4 + 1e-9) {
            EXPECT_FALSE(s.visible()) << k;
            continue;
        }
        ASSERT_TRUE(s.visible()) << k;
        ++drawn;
        const MotionRecord::Sample* a = r.near(t);
        ASSERT_TRUE(a);
        EXPECT_FLOAT_EQ(s.x1(), in.graphX(a->t));
        EXPECT_FLOAT_EQ(s.y1(), in.graphY(r.displacement(*a, 0, 6) / twipsPerCm));
    }
    EXPECT_EQ(drawn, 48);
    // Particle 6 is reached after 0,75 s and swings the full amplitude; 20 only after 2,5 s.
    EXPECT_EQ(in.graphRangeCm(), 5.0);  // 2627,5 twips = 4,63 cm, by half centimetres
    EXPECT_FLOAT_EQ(in.curveSegment(1, 12).y1(), in.graphY(0));  // 1 s: at rest
    press(f.findControl("cmd_depart"));
    press(f.findControl("cmd_arret"));
    for (int k = 0; k < Instruments::graphSegments; ++k) EXPECT_FALSE(in.curveSegment(0, k).visible());
    EXPECT_EQ(in.graphStart(), 0);
}

TEST_F(Measures, TheGraphFollowsTheRecordAtEveryStep) {
    // Drawn a step at a time, the graph must stay what the record shows: each segment joins the
    // samples nearest its two ends once the clock has passed it, and the range covers the
    // largest displacement seen, through moves, pans, new marks, a record that drops its oldest
    // samples within the graph's span (speed 1) and a new start.
    enum class Act { Nothing, MoveGraph, MarkAnother, Depart };
    struct Case {
        const char* screen;
        int speed, steps;
        std::vector<std::pair<int, Act>> acts;  // before step n
    };
    const Case table[] = {
        {"Form2", 4, 1700, {{300, Act::MoveGraph}, {700, Act::MarkAnother}, {1400, Act::Depart}}},
        {"Form2", 1, 4600, {}},
        {"sup_ondes", 4, 1300, {{200, Act::MarkAnother}, {900, Act::MoveGraph}}},
    };
    for (const Case& c : table) {
        auto& f = openScreen(c.screen);
        const std::string name = c.screen;
        f.setMeasuresShown(true);
        f.speedBar().setValue(c.speed);
        press(f.findControl(name == "Form2" ? "cmd_depart" : "depart_cmd"));
        press(f.findControl(name == "Form2" ? "cmd_arret" : "arret_cmd"));
        Instruments& in = f.instruments();
        const MediumChain chain = f.medium().chains.front();
        mark(f, 0, chain.first + 6);
        mark(f, 0, chain.first + 20);
        double largest = 0;  // cm, since the last start
        std::size_t act = 0;
        for (int n = 0; n < c.steps; ++n) {
            if (act < c.acts.size() && c.acts[act].first == n) {
                switch (c.acts[act++].second) {
                    case Act::MoveGraph: {
                        const float x = in.graphBody().left() + 2000, y = in.graphBody().top() + 1000;
                        const std::size_t recorded = in.record().recorded();
                        drag(f, x, y, x - 700, y + 400);
                        ASSERT_EQ(in.graphBody().left(), x - 2000 - 700) << name;
                        EXPECT_EQ(in.record().recorded(), recorded) << name << ": the hand records no motion, steps do";
                        break;
                    }
                    case Act::MarkAnother: mark(f, 0, chain.first + 30); break;
                    case Act::Depart:
                        press(f.findControl("cmd_depart"));
                        press(f.findControl("cmd_arret"));
                        largest = 0;
                        break;
                    case Act::Nothing: break;
                }
            }
            step(f);
            const MotionRecord& r = in.record();
            for (const Instruments::Mark& m : in.marks()) {
                for (std::size_t k = 0; k < r.size(); ++k) largest = std::max(largest, std::fabs(r.displacement(r.sample(k), m.chain, m.index)) / twipsPerCm);
            }
            ASSERT_EQ(in.graphRangeCm(), std::max(0.5, std::ceil(largest * 2) / 2)) << name << " step " << n;
            for (std::size_t curve = 0; curve < 2; ++curve) {
                for (int k = 0; k < Instruments::graphSegments; ++k) {
                    const Line& s = in.curveSegment(static_cast<int>(curve), k);
                    const double ta = in.graphStart() + Instruments::graphSpan * k / Instruments::graphSegments;
                    const double tb = in.graphStart() + Instruments::graphSpan * (k + 1) / Instruments::graphSegments;
                    const MotionRecord::Sample* a = curve < in.marks().size() && tb <= f.clock() + 1e-9 ? r.near(ta) : nullptr;
                    const MotionRecord::Sample* b = a ? r.near(tb) : nullptr;
                    ASSERT_EQ(s.visible(), a && b && a != b) << name << " step " << n << " curve " << curve << " segment " << k;
                    if (!s.visible()) continue;
                    const Instruments::Mark& m = in.marks()[curve];
                    ASSERT_EQ(s.x1(), in.graphX(a->t)) << name << " step " << n << " segment " << k;
                    ASSERT_EQ(s.y1(), in.graphY(r.displacement(*a, m.chain, m.index) / twipsPerCm)) << name << " step " << n << " segment " << k;
                    ASSERT_EQ(s.x2(), in.graphX(b->t)) << name << " step " << n << " segment " << k;
                    ASSERT_EQ(s.y2(), in.graphY(r.displacement(*b, m.chain, m.index) / twipsPerCm)) << name << " step " << n << " segment " << k;
                }
            }
        }
        EXPECT_EQ(act, c.acts.size()) << name;
        press(f.findControl(name == "Form2" ? "cmd_menu" : "fin_cmd"));
    }
}

TEST_F(Measures, TheChronophotographShowsTheChainAtEarlierInstants) {
    struct Case {
        const char* screen;
        int instants;
        double interval;
    };
    const Case table[] = {{"Form1", 4, 0.5}, {"Form3", 3, 0.25}, {"sup_ondes", 2, 1.0}};
    for (const Case& c : table) {
        auto& f = openScreen(c.screen);
        Instruments& in = f.instruments();
        in.setChronophotograph(c.instants, c.interval);
        const MediumChain chain = f.medium().followed();
        // The chain's places at every step, as the test sees them.
        std::vector<double> times;
        std::vector<std::vector<std::pair<float, float>>> places;
        auto keep = [&] {
            times.push_back(f.clock());
            std::vector<std::pair<float, float>> row;
            for (int i = chain.first; i <= chain.last; ++i) row.push_back({(*chain.markers)(i).left(), (*chain.markers)(i).top()});
            places.push_back(row);
        };
        keep();
        for (int n = 0; n < 400; ++n) {
            step(f);
            keep();
        }
        for (int k = 0; k < c.instants; ++k) {
            const double want = f.clock() - (k + 1) * c.interval;
            std::size_t best = 0;
            for (std::size_t s = 0; s < times.size(); ++s) {
                if (std::fabs(times[s] - want) < std::fabs(times[best] - want)) best = s;
            }
            for (int i = chain.first; i <= chain.last; ++i) {
                const Shape& g = in.ghost(k, i);
                ASSERT_TRUE(g.visible()) << c.screen << " " << k << " " << i;
                EXPECT_EQ(g.left(), places[best][static_cast<std::size_t>(i - chain.first)].first) << c.screen << " " << k << " " << i;
                EXPECT_EQ(g.top(), places[best][static_cast<std::size_t>(i - chain.first)].second) << c.screen << " " << k << " " << i;
                EXPECT_EQ(g.width(), (*chain.markers)(i).width());
            }
        }
        for (int k = c.instants; k < Instruments::maxInstants; ++k) EXPECT_FALSE(in.ghost(k, chain.first).visible());
        // The instruments themselves stay off: the chronophotograph is a choice of its own; the
        // readout shows its legend alone.
        EXPECT_FALSE(in.rulerBody().visible());
        EXPECT_TRUE(in.readoutLabel().visible());
        EXPECT_EQ(in.readoutLabel().caption().find("t = "), std::string::npos) << in.readoutLabel().caption();
        press(f.findControl(std::string_view(c.screen) == "Form1" ? "Cmd_menu" : "fin_cmd"));
    }
}

TEST_F(Measures, TheChronophotographsGreysGoFromTheNewestToTheOldestWithALegend) {
    // Each earlier instant in a grey of its own, the newest (kΔt = Δt back) darkest, the oldest
    // lightest; the legend in the readout gives each grey its t − kΔt.
    struct Case {
        int instants;
        double interval;
        std::vector<std::string> names;
    };
    const Case table[] = {
        {2, 1.0, {"t \u2212 1 s", "t \u2212 2 s"}},
        {4, 0.5, {"t \u2212 0,5 s", "t \u2212 1 s", "t \u2212 1,5 s", "t \u2212 2 s"}},
        {8, 0.25, {"t \u2212 0,25 s", "t \u2212 0,5 s", "t \u2212 0,75 s", "t \u2212 1 s", "t \u2212 1,25 s", "t \u2212 1,5 s",
                   "t \u2212 1,75 s", "t \u2212 2 s"}},
    };
    for (const Case& c : table) {
        auto& f = openScreen("Form1");
        f.setMeasuresShown(true);
        Instruments& in = f.instruments();
        in.setChronophotograph(c.instants, c.interval);
        step(f, 400);
        const MediumChain chain = f.medium().followed();
        int lightness = -1;
        const Rect& box = in.readoutBox().rect();
        for (int k = 0; k < c.instants; ++k) {
            const Shape& g = in.ghost(k, chain.first + 5);
            ASSERT_TRUE(g.visible());
            const Colour grey = g.backColor();
            const int r = grey & 0xFF, green = grey >> 8 & 0xFF, b = grey >> 16 & 0xFF;
            EXPECT_TRUE(r == green && green == b) << k << ": a grey";
            EXPECT_GT(r, lightness) << k << ": lighter than the instant after it";
            lightness = r;
            EXPECT_EQ(g.borderColor(), grey);
            // Every marker of the instant alike.
            EXPECT_EQ(in.ghost(k, chain.last).backColor(), grey);
            // Its square in the legend, of its grey, with its name, within the readout's box.
            const Shape& swatch = in.chronoLegend().swatch(k);
            const Label& name = in.chronoLegend().name(k);
            ASSERT_TRUE(swatch.visible() && name.visible()) << k;
            EXPECT_EQ(swatch.backColor(), grey) << k;
            EXPECT_EQ(name.caption(), c.names[static_cast<std::size_t>(k)]);
            EXPECT_GE(swatch.top(), box.top);
            EXPECT_LE(name.top() + name.height(), box.top + box.height) << k;
            EXPECT_LT(swatch.left(), name.left());
        }
        // The oldest lighter than the newest by much: told apart on a projector.
        EXPECT_GT((in.ghost(c.instants - 1, chain.first).backColor() & 0xFF) - (in.ghost(0, chain.first).backColor() & 0xFF), 80u);
        for (int k = c.instants; k < Instruments::maxInstants; ++k) EXPECT_FALSE(in.chronoLegend().swatch(k).visible());
        EXPECT_NE(in.readoutLabel().caption().find("chronophotographie, du plus récent (le plus foncé) au plus ancien"), std::string::npos);
        in.setChronophotograph(0, 0);
        EXPECT_FALSE(in.chronoLegend().swatch(0).visible());
        EXPECT_EQ(in.readoutLabel().caption().find("chronophotographie"), std::string::npos);
        press(f.findControl("Cmd_menu"));
    }
}

TEST_F(Measures, TheChronophotographWaitsForItsInstants) {
    auto& f = openScreen("Form2");
    Instruments& in = f.instruments();
    in.setChronophotograph(4, 0.5);
    step(f, 100);  // 0,8 s: only the instant 0,5 s back exists
    EXPECT_TRUE(in.ghost(0, 0).visible());
    EXPECT_FALSE(in.ghost(1, 0).visible());
}

// What the front ends and the command line ask, through the screen's one way in: a mark goes
// on the followed chain (the sum, on the three-chain screens), as a click on it would.
TEST_F(Measures, TheWayInMarksTheFollowedChainAndSwitchesWhatTheMenuOffers) {
    for (auto [name, chains] : {std::pair{"Form1", 1}, std::pair{"sup_ondes", 3}}) {
        auto& f = openScreen(name);
        EXPECT_FALSE(f.measuresShown());
        tk.act(f, [&] { f.setMeasuresShown(true); });
        EXPECT_TRUE(f.measuresShown());
        EXPECT_TRUE(f.instruments().readoutLabel().visible());
        tk.act(f, [&] { f.toggleMark(12); });
        ASSERT_EQ(f.instruments().marks().size(), 1u) << name;
        EXPECT_EQ(f.instruments().marks()[0], (Instruments::Mark{chains - 1, 12})) << name;
        tk.act(f, [&] { f.toggleMark(12); });
        EXPECT_TRUE(f.instruments().marks().empty()) << name;
        tk.act(f, [&] { f.setChronophotograph(6, 0.25); });
        EXPECT_EQ(f.chronophotograph().instants, 6);
        EXPECT_EQ(f.chronophotograph().interval, 0.25);
        tk.act(f, [&] { f.showHelp(); });
        EXPECT_TRUE(f.instruments().helpShown());
        press(control(f, f.name() == "Form1" ? "Cmd_menu" : "fin_cmd"));
    }
}

// Where a control stands in its form's stack: higher is drawn over lower.
std::size_t stacked(const Form& f, const Control& c) {
    for (std::size_t k = 0; k < f.controls().size(); ++k) {
        if (f.controls()[k].get() == &c) return k;
    }
    ADD_FAILURE() << "not on the form: " << c.name();
    return 0;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

TEST_F(Measures, TheirBoxesLetTheWaveShowOverThem) {
    // The readout's box and the graph's under every marker of every chain (and the cursors
    // under the boxes, which may be taken over them); their words, and every name over the
    // wave, see-through: only the letters show.
    for (std::string_view name : experimentScreens()) {
        auto& f = openScreen(name);
        f.setMeasuresShown(true);
        Instruments& in = f.instruments();
        const int last = static_cast<int>(f.medium().chains.size()) - 1;
        in.toggleMark({last, f.medium().followed().first + 20});
        in.toggleMark({last, f.medium().followed().first + 30});
        in.setChronophotograph(4, 0.5);
        step(f, 100);
        const std::size_t boxes = std::max(stacked(f, in.readoutBox()), stacked(f, in.graphBody()));
        EXPECT_LT(stacked(f, in.cursorLine(0)), stacked(f, in.graphBody())) << name;
        EXPECT_LT(stacked(f, in.cursorLine(1)), stacked(f, in.readoutBox())) << name;
        const Medium medium = f.medium();
        const MediumChain& followed = medium.followed();
        EXPECT_LT(boxes, stacked(f, in.ghost(Instruments::maxInstants - 1, followed.first))) << name;
        for (const MediumChain& chain : medium.chains) {
            EXPECT_GT(stacked(f, (*chain.markers)(chain.first)), stacked(f, in.ghost(0, followed.last))) << name;
        }
        EXPECT_GT(stacked(f, in.ring(1)), stacked(f, (*followed.markers)(followed.last))) << name;
        std::set<const Control*> onTheRuler(in.rulerNumbers().begin(), in.rulerNumbers().end());
        int words = 0;
        for (auto& c : f.controls()) {
            if (c->kind() != Kind::Label || !c->visible() || c->container() != &f.frame1() || onTheRuler.count(c.get())) continue;
            const auto& l = static_cast<const Label&>(*c);
            if (&l == &in.helpLabel()) continue;
            ++words;
            EXPECT_EQ(l.design().backStyle, 0) << name << ": " << l.caption();
        }
        EXPECT_GT(words, 10) << name;
        press(f.findControl(name == "Form1" ? "Cmd_menu" : name == "Form2" ? "cmd_menu" : "fin_cmd"));
    }
}

TEST_F(Measures, InTheLayoutTheyStartInNoLabelCoversAnother) {
    // Every screen, the measures on, two particles marked (their names follow them, and are
    // left out), the chronophotograph's eight instants in the readout.
    for (std::string_view name : experimentScreens()) {
        auto& f = openScreen(name);
        f.setMeasuresShown(true);
        Instruments& in = f.instruments();
        const Medium medium = f.medium();
        const MediumChain& followed = medium.followed();
        const int last = static_cast<int>(medium.chains.size()) - 1;
        in.toggleMark({last, followed.first + 20});
        in.toggleMark({last, followed.first + 30});
        in.setChronophotograph(8, 0.25);
        std::vector<const Label*> labels;
        for (auto& c : f.controls()) {
            if (c->kind() != Kind::Label || !c->visible() || c->container() != &f.frame1()) continue;
            if (c->name() == "mesure_marque_nom") continue;
            labels.push_back(static_cast<const Label*>(c.get()));
        }
        ASSERT_GT(labels.size(), 30u) << name;
        for (std::size_t a = 0; a < labels.size(); ++a) {
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                EXPECT_FALSE(overlap(labels[a]->rect(), labels[b]->rect()))
                    << name << ": « " << labels[a]->caption() << " » and « " << labels[b]->caption() << " »";
            }
            // Nor is any under the ruler's yellow, but its own numbers.
            const bool number = std::find(in.rulerNumbers().begin(), in.rulerNumbers().end(), labels[a]) != in.rulerNumbers().end();
            if (!number) {
                EXPECT_FALSE(overlap(labels[a]->rect(), in.rulerBody().rect())) << name << ": « " << labels[a]->caption() << " » under the ruler";
            }
        }
        press(f.findControl(name == "Form1" ? "Cmd_menu" : name == "Form2" ? "cmd_menu" : "fin_cmd"));
    }
}

TEST_F(Measures, WhatThePointerIsOverTakesTheDragTopmostFirst) {
    auto& f = openScreen("Form1");
    f.setMeasuresShown(true);
    Instruments& in = f.instruments();
    mark(f, 0, 6);
    mark(f, 0, 26);
    step(f, 388);  // 3,10 s
    // Cursor 2 under the graph: a drag that starts there takes the graph, not the cursor.
    const Shape& graph = in.graphBody();
    in.setCursor(1, graph.left() + 1500);
    const float cursor = in.cursorX(1), graphLeft = graph.left(), graphTop = graph.top();
    auto particleAt = [&](float x, float y) {
        for (int i = 0; i <= 80; ++i) {
            const Shape& s = (*f.medium().chains[0].markers)(i);
            if (x > s.left() - 200 && x < s.left() + s.width() + 200 && y > s.top() - 200 && y < s.top() + s.height() + 200) return i;
        }
        return -1;
    };
    // A place on the graph away from the wave's markers.
    float y = graphTop + 200;
    while (particleAt(cursor + 30, y) >= 0) y += 100;
    ASSERT_LT(y, graphTop + graph.height());
    drag(f, cursor + 30, y, cursor + 30 - 800, y + 300);
    EXPECT_EQ(in.cursorX(1), cursor);
    EXPECT_EQ(graph.left(), graphLeft - 800);
    EXPECT_EQ(graph.top(), graphTop + 300);
    // The readout taken by its box, where no marker is over it; its words go with it.
    const Shape& box = in.readoutBox();
    const float boxLeft = box.left(), boxTop = box.top();
    float x = box.left() + 200;
    const float inside = box.top() + box.height() - 100;
    while (particleAt(x, inside) >= 0 || std::fabs(x - in.cursorX(0)) < 300) x += 200;
    ASSERT_LT(x, box.left() + box.width());
    drag(f, x, inside, x + 1000, inside - 2000);
    EXPECT_EQ(box.left(), boxLeft + 1000);
    EXPECT_EQ(box.top(), boxTop - 2000);
    EXPECT_EQ(in.readoutLabel().left(), box.left());
    EXPECT_EQ(in.readoutLabel().top(), box.top());
    EXPECT_EQ(in.marks().size(), 2u);
    // A marker over the readout's box takes the press: it is marked.
    int over = -1;
    for (int i = 0; i <= 80 && over < 0; ++i) {
        const Shape& s = (*f.medium().chains[0].markers)(i);
        const float cx = s.left() + s.width() / 2, cy = s.top() + s.height() / 2;
        const Rect& b = box.rect();
        const bool inBox = cx > b.left && cx < b.left + b.width && cy > b.top && cy < b.top + b.height;
        if (i != 6 && i != 26 && inBox && std::fabs(cx - in.cursorX(0)) > 300 && std::fabs(cx - in.cursorX(1)) > 300) over = i;
    }
    ASSERT_GE(over, 0) << "no marker over the readout";
    const float left = box.left();
    mark(f, 0, over);
    EXPECT_EQ(in.marks().back(), (Instruments::Mark{0, over}));
    EXPECT_EQ(box.left(), left);
}

TEST(MotionRecordTest, KeepsWhatItsSpanNeedsAndStartsAfreshWhenTheClockGoesBack) {
    HeadlessPresenter presenter;
    Toolkit tk{programForms(), presenter};
    tk.start("Form1");
    auto& f = *dynamic_cast<ExperimentScreen*>(tk.find("Form1"));
    MotionRecord r;
    r.reset(f.medium());
    // The first sample kept is the last one at or before the span's start: 6,9 s for 6,95 s.
    for (int n = 0; n <= 100; ++n) r.record(f.medium(), n * 0.1, 3.05);
    EXPECT_NEAR(r.sample(0).t, 6.9, 1e-9);
    EXPECT_NEAR(r.latest().t, 10, 1e-9);
    const std::size_t n = r.size();
    r.record(f.medium(), r.latest().t, 3.05);  // the clock stood still: nothing new
    EXPECT_EQ(r.size(), n);
    r.record(f.medium(), 0, 3.05);
    EXPECT_EQ(r.size(), 1u);
    EXPECT_FALSE(r.near(-1));   // before the record began
    EXPECT_TRUE(r.near(0.01));
    for (std::size_t k = 1; k <= MotionRecord::capacity + 10; ++k) r.record(f.medium(), k * 1e-3, 1e9);
    EXPECT_EQ(r.size(), MotionRecord::capacity);
}

}  // namespace
}  // namespace ondes
