// Start-up, the menu and the way between it and the screens: which forms are loaded after
// each move, on the headless toolkit.
#include <gtest/gtest.h>

#include <functional>

#include "experiments/forms.h"
#include "experiments/menu.h"
#include "experiments/propagation/form1.h"
#include "experiments/protocol/experiment_screen.h"
#include "toolkit/headless.h"

namespace ondes {
namespace {

// The program as started, with a few words to drive it.
struct Session {
    // Declared before the toolkit, which is built with it: members are constructed in this order
    // and destroyed in reverse, so the presenter outlives the toolkit.
    HeadlessPresenter presenter;
    Toolkit tk{programForms(), presenter};

    Session() { tk.start(startupForm); }

    // Looks only among the loaded forms and throws when the form or the control is not there, so a
    // step taken at the wrong moment, or a misspelt name, ends the test with a message saying
    // which.
    Control& control(std::string_view form, std::string_view name) {
        Form* f = tk.find(form);
        if (!f) throw std::runtime_error("form not loaded: " + std::string(form));
        for (auto& c : f->controls()) {
            if (c->name() == name) return *c;
        }
        throw std::runtime_error("no control " + std::string(name));
    }
    // The control is looked up at each press, since a form that was closed and opened again has
    // new controls.
    void press(std::string_view form, std::string_view name) { tk.click(control(form, name)); }
    // The form must be loaded when this runs.
    void close(std::string_view form) { tk.close(*tk.find(form)); }
    std::vector<std::string> loaded() const {
        std::vector<std::string> names;
        for (Form* f : tk.loaded()) names.push_back(f->name());
        return names;
    }
};

// GoogleTest builds a new fixture for each test, so each starts from a program just started, with
// Form1 up.
struct Navigation : ::testing::Test, Session {};

using Step = std::function<void(Session&)>;
// The step holds only the two names and is handed its session when it runs, so one step can serve
// several rows and sessions. The names are kept as pointers, which string literals outlive.
Step pressing(const char* form, const char* control) {
    return [=](Session& s) { s.press(form, control); };
}
Step closing(const char* form) {
    return [=](Session& s) { s.close(form); };
}

// One path through the program, counted from start-up, and the state it must end in. An empty list
// of loaded forms also stands for a program that has ended.
struct Move {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> loaded;  // in load order
    const char* front;                // the form in front, "" for none
};

TEST_F(Navigation, EveryMoveOfTheNavigationStates) {
    // Form1 is both the start-up form and the screen behind Option7, so this one step leaves
    // either of them for the menu.
    const Step toMenu = pressing("Form1", "Cmd_menu");
    const Step openTransverse = pressing("menu", "Option7");
    // In the row that closes the menu under a screen, toMenu loads menu and unloads Form1,
    // openTransverse gives menu and Form1, closing leaves Form1 alone, and the last toMenu has to
    // load a new menu before Form1 goes: the list ends as menu only.
    const Move moves[] = {
        {"start: Form1 only, shown", {}, {"Form1"}, "Form1"},
        {"start -> menu", {toMenu}, {"menu"}, "menu"},
        {"start -> ended by closing Form1", {closing("Form1")}, {}, ""},
        {"menu -> experiment", {toMenu, openTransverse}, {"menu", "Form1"}, "Form1"},
        {"experiment -> menu", {toMenu, openTransverse, toMenu}, {"menu"}, "menu"},
        {"menu -> ended by Sortie du programme", {toMenu, pressing("menu", "Option5")}, {}, ""},
        {"menu -> experiment -> menu -> ended", {toMenu, openTransverse, toMenu, pressing("menu", "Option5")}, {}, ""},
        {"closing the screen leaves the menu", {toMenu, openTransverse, closing("Form1")}, {"menu"}, "menu"},
        {"closing the menu leaves the screen working", {toMenu, openTransverse, closing("menu")}, {"Form1"}, "Form1"},
        {"... whose Retour au menu loads the menu again",
         {toMenu, openTransverse, closing("menu"), toMenu}, {"menu"}, "menu"},
        {"Sortie du programme under a screen leaves the screen",
         {toMenu, openTransverse, pressing("menu", "Option5")}, {"Form1"}, "Form1"},
        {"Choisir une option does nothing", {toMenu, pressing("menu", "Option1")}, {"menu"}, "menu"},
        {"choosing the open screen's entry again keeps one screen",
         {toMenu, openTransverse, openTransverse}, {"menu", "Form1"}, "Form1"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        // A session of its own for each row, as some rows end the program; the fixture's own
        // session is left untouched here.
        Session n;
        for (const Step& s : m.steps) s(n);
        EXPECT_EQ(n.loaded(), m.loaded);
        // The program must end exactly when no form is left: closing Form1 at the start expects an
        // empty list and so ended() true, while closing it over the menu expects false.
        EXPECT_EQ(n.tk.ended(), m.loaded.empty());
        for (Form* f : n.tk.loaded()) EXPECT_TRUE(f->shown()) << f->name();
        EXPECT_EQ(n.presenter.front(), m.front);
    }
}

// The rows share one session, so each must come back to the menu before the next can press its
// entry.
TEST_F(Navigation, EachEntryOpensItsScreenInFrontAndItsButtonLeadsBack) {
    struct Row {
        const char* entry;
        const char* screen;
        const char* back;  // its "Retour au menu" button
    } rows[] = {
        {"Option2", "Form2", "cmd_menu"},   {"Option7", "Form1", "Cmd_menu"},   {"Option8", "Form3", "fin_cmd"},
        {"Option3", "sup_signal", "fin_cmd"}, {"Option4", "sup_ondes", "fin_cmd"}, {"Option6", "sup_ondes2", "fin_cmd"},
        {"Option9", "Form4", "fin_cmd"},    {"Option10", "Form5", "fin_cmd"},   {"Option11", "Form6", "fin_cmd"},
    };
    press("Form1", "Cmd_menu");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        EXPECT_EQ(menuEntryFor(r.screen), r.entry);  // the table the tests and the picture command use
        press("menu", r.entry);
        // The menu stays loaded under the screen, and comes first because it was loaded first.
        EXPECT_EQ(loaded(), (std::vector<std::string>{"menu", r.screen}));
        EXPECT_EQ(presenter.front(), r.screen);
        EXPECT_TRUE(tk.find(r.screen)->shown());
        press(r.screen, r.back);
        EXPECT_EQ(loaded(), std::vector<std::string>{"menu"});
        EXPECT_EQ(presenter.front(), "menu");
    }
}

TEST_F(Navigation, ChoosingAnotherEntryWhileAScreenIsUpLeavesOneScreen) {
    press("Form1", "Cmd_menu");
    press("menu", "Option8");                 // Form3
    // Form3 stays loaded behind the menu, so the next entry has to replace it: two forms are
    // expected afterwards, not three.
    tk.show(tk.find("menu"));                  // the user brings the menu forward
    press("menu", "Option3");                 // sup_signal
    EXPECT_EQ(loaded(), (std::vector<std::string>{"menu", "sup_signal"}));
    EXPECT_EQ(presenter.front(), "sup_signal");
    // The same entry again brings its screen forward as it stands.
    press("sup_signal", "depart_cmd");
    // A single tick is enough to take the running screen's clock above zero, which marks this
    // screen apart from a newly opened one.
    tk.tick(1000);
    tk.show(tk.find("menu"));
    press("menu", "Option3");
    EXPECT_EQ(loaded(), (std::vector<std::string>{"menu", "sup_signal"}));
    EXPECT_EQ(presenter.front(), "sup_signal");
    // A timer still running and a clock past zero show that the screen was kept; one opened afresh
    // would stand stopped at zero.
    EXPECT_TRUE(static_cast<ExperimentScreen*>(tk.find("sup_signal"))->timer1().enabled());
    EXPECT_GT(static_cast<ExperimentScreen*>(tk.find("sup_signal"))->clock(), 0);
}

// The rows follow the entries from top to bottom, which is neither the order of their numbers nor
// that of their tab indexes.
TEST_F(Navigation, TheMenuHasItsDesign) {
    press("Form1", "Cmd_menu");
    auto& m = static_cast<menu&>(*tk.find("menu"));
    EXPECT_EQ(m.caption(), "Menu");
    EXPECT_EQ(m.windowState(), WindowState::Maximized);
    EXPECT_EQ(m.backColor(), colours::lightGrey);
    struct Row {
        const OptionButton* o;
        const char* caption;
        Rect at;
        Colour colour;
        int tab;
    } rows[] = {
        {m.Option1, "Choisir une option", {480, 360, 6375, 375}, colours::grey, 1},
        {m.Option2, "Ebranlement", {480, 840, 6615, 375}, colours::blue, 2},
        {m.Option7, "Propagation d'une onde transversale", {480, 1440, 6375, 375}, colours::blue, 6},
        {m.Option8, "Propagation d'une onde longitudinale", {480, 1920, 9015, 675}, colours::blue, 8},
        {m.Option10, "Réfexion d'un ébranlement sur une extrémité fixe", {480, 2880, 9735, 255}, colours::blue, 10},
        {m.Option11, "Réflexion d'un signal sur une extrémité libre", {480, 3480, 9135, 315}, colours::blue, 11},
        {m.Option6, "Ebranlement de 2 signaux sinusoïdaux et superposition", {480, 3960, 10100, 615}, colours::blue, 7},
        {m.Option3, "Superposition constructive de 2 signaux", {480, 4680, 8655, 375}, colours::blue, 3},
        {m.Option9, "Superposition destructive de 2 signaux", {480, 5280, 7215, 435}, colours::blue, 9},
        {m.Option4, "Superposition de deux ondes sinusoïdales transversales", {480, 5760, 9975, 735}, colours::blue, 4},
        {m.Option5, "Sortie du programme", {480, 6480, 7215, 435}, colours::darkPurple, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.o->design().caption, r.caption);
        EXPECT_EQ(r.o->left(), r.at.left);
        EXPECT_EQ(r.o->top(), r.at.top);
        EXPECT_EQ(r.o->width(), r.at.width);
        EXPECT_EQ(r.o->height(), r.at.height);
        EXPECT_EQ(r.o->design().foreColor, r.colour);
        EXPECT_EQ(r.o->design().tabIndex, r.tab);
        EXPECT_EQ(r.o->design().font.name, "Arial");
        // 15.75 has an exact binary form, so comparing for equality is sound.
        EXPECT_EQ(r.o->design().font.size, 15.75f);
        EXPECT_TRUE(r.o->design().font.bold);
        EXPECT_FALSE(r.o->value());
        // Option buttons with the same container form one group, so sharing Frame1 is what makes
        // choosing one entry clear the one before.
        EXPECT_EQ(r.o->container(), m.Frame1);
    }
    EXPECT_EQ(m.Frame1->left(), 720);
    // Positions are relative to the frame. Option6 reaches furthest right, to 480 + 10100 = 10580,
    // and so fits within 10700.
    EXPECT_EQ(m.Frame1->width(), 10700);
    EXPECT_EQ(m.Frame1->caption(), "");
}

// The choice survives because the menu stays loaded while the screen is up; a menu loaded again
// would start with no entry chosen.
TEST_F(Navigation, TheMenuKeepsTheEntryLastChosen) {
    press("Form1", "Cmd_menu");
    press("menu", "Option7");
    press("Form1", "Cmd_menu");
    auto& m = static_cast<menu&>(*tk.find("menu"));
    EXPECT_TRUE(m.Option7->value());
    EXPECT_FALSE(m.Option2->value());
    // This entry opens no screen, yet it takes the choice from Option7 like any other in the
    // group.
    press("menu", "Option1");
    EXPECT_TRUE(m.Option1->value());
    EXPECT_FALSE(m.Option7->value());
}

TEST_F(Navigation, EveryVisitStartsAfresh) {
    auto* f = static_cast<Form1*>(tk.find("Form1"));
    // Speed, clock, timer and one marker's visibility are all moved off their starting values, so
    // that anything carried over to the next visit would show.
    f->speedBar().setValue(30);
    press("Form1", "cmd_depart");
    for (int n = 0; n < 10; ++n) tk.tick(n * 20.0);
    f->Shape1(3).setVisible(false);
    press("Form1", "Cmd_menu");
    press("menu", "Option7");
    // Going back to the menu unloaded the first Form1, so the old pointer must not be used again
    // and the new form is looked up.
    f = static_cast<Form1*>(tk.find("Form1"));
    EXPECT_EQ(f->clock(), 0);
    EXPECT_EQ(f->speedBar().value(), 4);
    EXPECT_FALSE(f->timer1().enabled());
    // The range takes in marker 3, hidden on the first visit.
    for (int i = 0; i <= 81; ++i) EXPECT_TRUE(f->Shape1(i).visible()) << i;
    EXPECT_EQ(f->Shape1(10).top(), 2747.5f);
}

}  // namespace
}  // namespace ondes
