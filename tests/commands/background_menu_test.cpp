// The menu of a form's background (commands/background_menu.h): the menu's way into the
// laboratory, and no menu on any other form's background.
#include <gtest/gtest.h>

#include "commands/background_menu.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

struct Background : ::testing::Test, ScreenSession {
    Form& menuForm() { return *tk.find("menu"); }
};

TEST_F(Background, TheMenusLaboratoireOpensTheLaboratoryOverIt) {
    struct Case {
        const char* before;  // a screen up when the menu is reached, or none
    };
    for (const Case c : {Case{nullptr}, Case{"Form1"}, Case{"sup_ondes"}, Case{"labo"}}) {
        SCOPED_TRACE(c.before ? c.before : "none");
        if (c.before) open<ExperimentScreen>(c.before);
        BackgroundMenu m(tk, menuForm());
        ASSERT_EQ(m.entries().size(), 1u);
        const FrameMenuEntry& e = m.entries()[0];
        EXPECT_EQ(e.text, "Laboratoire");
        EXPECT_EQ(e.action, FrameAction::laboratory);
        EXPECT_TRUE(e.enabled);
        EXPECT_FALSE(e.checkable);
        EXPECT_TRUE(e.shortcut.empty());
        m.choose(e);
        Form* lab = tk.find(laboratoryScreen);
        ASSERT_NE(lab, nullptr);
        EXPECT_TRUE(lab->shown());
        // One experiment at a time: the one that was up went; the menu stays beneath.
        EXPECT_EQ(tk.loaded().size(), 2u);
        EXPECT_TRUE(menuForm().loaded());
        press(control(*lab, "fin_cmd"));
        EXPECT_EQ(tk.find(laboratoryScreen), nullptr);
        EXPECT_TRUE(menuForm().shown());
    }
}

TEST_F(Background, NoOtherFormsBackgroundHasAMenu) {
    for (std::string_view name : everyScreen()) {
        SCOPED_TRACE(std::string(name));
        ExperimentScreen& s = open<ExperimentScreen>(name);
        EXPECT_TRUE(BackgroundMenu(tk, s).entries().empty());
    }
}

TEST_F(Background, ChosenAfterTheMenuHasGoneItDoesNothing) {
    BackgroundMenu m(tk, menuForm());
    const FrameMenuEntry entry = m.entries().at(0);
    press(control(menuForm(), "Option5"));  // "Sortie du programme"
    ASSERT_EQ(tk.find("menu"), nullptr);
    m.choose(entry);
    EXPECT_EQ(tk.find(laboratoryScreen), nullptr);
    EXPECT_TRUE(tk.loaded().empty());
}

}  // namespace
}  // namespace ondes
