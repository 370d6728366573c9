// The menu of a frame of markers as both front ends show it (commands/frame_menu.h): what it
// offers, checked and with which keys, what it takes when it opens, and what its entries do.
#include <gtest/gtest.h>

#include "commands/frame_menu.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

struct Menu : ::testing::Test, ScreenSession {
    ExperimentScreen& f = open<ExperimentScreen>("Form2");
    static const FrameMenuEntry& entry(const FrameMenu& m, const std::string& text) {
        for (const FrameMenuEntry& e : m.entries()) {
            if (e.text == text) return e;
        }
        throw std::invalid_argument("no entry " + text);
    }
    static std::vector<std::string> texts(const std::vector<FrameMenuEntry>& entries) {
        std::vector<std::string> out;
        for (const FrameMenuEntry& e : entries) out.push_back((e.separatorBefore ? "| " : "") + e.text + (e.shortcut.empty() ? "" : " " + e.shortcut));
        return out;
    }
};

TEST_F(Menu, OffersThePictureTheInstrumentsTheDataAndTheEnlargingWhereThereIsOne) {
    const FrameMenu page(tk, f, {.copyPicture = false});
    EXPECT_EQ(texts(page.entries()),
              (std::vector<std::string>{"Copier l'image Ctrl+C", "Enregistrer l'image… Ctrl+S", "| Mesures M", "Chronophotographie",
                                        "Touches et souris F1", "Reprendre B", "| Copier les données", "Exporter les données…",
                                        "| Laboratoire"}));
    EXPECT_FALSE(entry(page, "Copier l'image").enabled);  // no clipboard for pictures
    EXPECT_TRUE(entry(page, "Mesures").checkable);
    EXPECT_FALSE(entry(page, "Mesures").checked);
    const auto& chrono = entry(page, "Chronophotographie").entries;
    ASSERT_EQ(chrono.size(), chronoChoices().size());
    EXPECT_TRUE(chrono[0].checked);  // "Aucune"
    EXPECT_EQ(page.entryFor("Ctrl+S")->action, FrameAction::savePicture);
    EXPECT_EQ(page.entryFor("F11"), nullptr);
    struct Enlarging {
        FrameMenuOffers offers;
        std::vector<std::string> last;
    };
    const Enlarging cases[] = {
        {{.enlarging = true, .canFit = true}, {"| Agrandir pour le vidéoprojecteur F11"}},
        {{.enlarging = true, .fitted = true, .canFit = true, .scale = 1.8}, {"| Taille normale F11"}},
        {{.enlarging = true, .canFit = true, .scale = 1.25}, {"| Agrandir pour le vidéoprojecteur F11", "Taille normale Ctrl+0"}},
    };
    for (const Enlarging& c : cases) {
        const FrameMenu desktop(tk, f, c.offers);
        const std::vector<std::string> all = texts(desktop.entries());
        EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<long>(c.last.size()), all.end()), c.last);
    }
    EXPECT_FALSE(entry(FrameMenu(tk, f, {.enlarging = true}), "Agrandir pour le vidéoprojecteur").enabled);  // a small monitor
}

// What the menu takes is of the moment it opened, however late an entry is chosen: the
// picture's name and the markers' table; the measures switch from what they were then.
TEST_F(Menu, TakesTheStateWhenItOpensAndItsEntriesActOnTheScreen) {
    press(control(f, "cmd_depart"));
    tick(30);  // 0,24 s at the designed speed: 30 steps of 4 / 500
    const FrameMenu m(tk, f, {});
    const std::string table = m.dataText();
    tick(90);
    EXPECT_EQ(m.pictureName(), "ébranlement - t = 0,24");
    EXPECT_EQ(m.dataText(), table);
    EXPECT_NE(FrameMenu(tk, f, {}).dataText(), table);
    EXPECT_EQ(m.dataCsv().rfind("\xEF\xBB\xBF", 0), 0u);  // for the spreadsheet, with its byte-order mark
    FrameMenu again(tk, f, {});
    again.choose(entry(again, "Mesures"));
    EXPECT_TRUE(f.measuresShown());
    again.choose(entry(again, "Mesures"));  // still as it was when this menu opened: on again
    EXPECT_TRUE(f.measuresShown());
    FrameMenu third(tk, f, {});
    EXPECT_TRUE(entry(third, "Mesures").checked);
    third.choose(entry(third, "Mesures"));
    EXPECT_FALSE(f.measuresShown());
    third.choose(entry(third, "Chronophotographie").entries[5]);  // 4 instants, 0,5 s
    EXPECT_EQ(f.chronophotograph().instants, 4);
    EXPECT_EQ(f.chronophotograph().interval, 0.5);
    third.choose(entry(third, "Touches et souris"));
    EXPECT_TRUE(f.instruments().helpShown());
}

// "Reprendre" is the presenter's B: it stops a running screen, and goes on from where it stood,
// not from t = 0 as "départ" does.
TEST_F(Menu, ReprendreStopsAndGoesOnFromWhereItStood) {
    press(control(f, "cmd_depart"));
    tick(30);  // 30 steps of 4 / 500 s
    FrameMenu stop(tk, f, {});
    stop.choose(entry(stop, "Reprendre"));
    EXPECT_NEAR(f.clock(), 0.24, 1e-9);
    tick(20);
    EXPECT_NEAR(f.clock(), 0.24, 1e-9);  // stopped
    FrameMenu go(tk, f, {});
    ASSERT_NE(go.entryFor("B"), nullptr);
    go.choose(*go.entryFor("B"));
    tick(10);
    EXPECT_NEAR(f.clock(), 0.32, 1e-9);  // 0,24 + 10 steps
}

// The laboratory's way in from every experiment: its screen goes, the laboratory opens over
// the menu as the menu's own entries open a screen, and "Retour au menu" finds the menu there.
TEST_F(Menu, OpensTheLaboratoryInPlaceOfAnyExperimentAndNotOnItself) {
    for (std::string_view name : experimentScreens()) {
        SCOPED_TRACE(std::string(name));
        ExperimentScreen& screen = open<ExperimentScreen>(std::string(name));
        FrameMenu m(tk, screen, {});
        m.choose(entry(m, "Laboratoire"));
        EXPECT_EQ(tk.find(name), nullptr) << "the experiment stayed";
        Form* lab = tk.find(laboratoryScreen);
        ASSERT_NE(lab, nullptr);
        EXPECT_TRUE(lab->shown());
        ASSERT_NE(tk.find("menu"), nullptr);
        EXPECT_EQ(tk.loaded().size(), 2u);  // the menu and the laboratory, nothing else
        const FrameMenu own(tk, *lab, {});
        for (const FrameMenuEntry& e : own.entries()) EXPECT_NE(e.action, FrameAction::laboratory);
        press(control(*lab, "fin_cmd"));
        EXPECT_EQ(tk.find(laboratoryScreen), nullptr);
        ASSERT_NE(tk.find("menu"), nullptr);
        EXPECT_TRUE(tk.find("menu")->shown());
    }
}

TEST_F(Menu, ChosenAfterItsScreenHasGoneItDoesNothing) {
    FrameMenu m(tk, f, {});
    press(control(f, "cmd_menu"));
    ExperimentScreen& later = open<ExperimentScreen>("Form2");  // perhaps at the same address
    m.choose(entry(m, "Mesures"));
    EXPECT_FALSE(later.measuresShown());
}

}  // namespace
}  // namespace ondes
