// The menu of a frame of markers as both front ends show it (commands/frame_menu.h): what it
// offers, checked and with which keys, what it takes when it opens, and what its entries do.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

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

// A CSV as a French spreadsheet reads it: after the byte-order mark, lines ended by CR LF,
// ";" between fields; the header, then each row's numbers with the decimal comma.
struct Csv {
    std::string header;
    std::vector<std::vector<double>> rows;
};

Csv readCsv(const std::string& text) {
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
    Csv out;
    std::istringstream in(text.substr(3));
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        if (out.header.empty()) {
            out.header = line;
            continue;
        }
        std::vector<double> row;
        std::istringstream cells(line);
        for (std::string field; std::getline(cells, field, ';');) {
            EXPECT_EQ(field.find('.'), std::string::npos) << field;
            for (char& c : field) {
                if (c == ',') c = '.';
            }
            row.push_back(std::stod(field));
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

// With particles marked, the menu offers their motion step by step, as --suivre gives it,
// right after the markers' table; without, nothing more than before.
TEST_F(Menu, OffersTheMarkedParticlesMotionOnlyOnceThereAreMarks) {
    struct Case {
        const char* screen;
        std::vector<int> marks;
        const char* entry;  // nullptr: none
        const char* header;
        const char* name;
    };
    const Case cases[] = {
        {"Form1", {}, nullptr, "", ""},
        {"Form1", {6}, "Exporter y(t) de M…", "t (s);y6 (cm)", "propagation - t = 0,2 - y(t)"},
        {"Form1", {6, 26}, "Exporter y(t) de M et N…", "t (s);y6 (cm);y26 (cm)", "propagation - t = 0,2 - y(t)"},
        {"Form3", {20, 60}, "Exporter dx(t) de M et N…", "t (s);dx20 (cm);dx60 (cm)", "Ondes longitudinales - t = 0,2 - dx(t)"},
        {"sup_ondes", {10}, "Exporter y(t) de M…", "t (s);y10 (cm)", "superposition ondes transversales - t = 0,2 - y(t)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " with " + std::to_string(c.marks.size()) + " marks");
        auto& screen = open<ExperimentScreen>(c.screen);  // 0,008 s a step at the designed speed
        screen.setMeasuresShown(true);
        const int followed = static_cast<int>(screen.medium().chains.size()) - 1;
        for (int i : c.marks) screen.instruments().toggleMark({followed, i});
        for (int k = 0; k < 25; ++k) press(screen.stepButton());
        const FrameMenu m(tk, screen, {});
        const std::vector<std::string> all = texts(m.entries());
        const auto data = std::find(all.begin(), all.end(), "Exporter les données…");
        ASSERT_NE(data, all.end());
        const auto offered = std::find_if(m.entries().begin(), m.entries().end(),
                                          [](const FrameMenuEntry& e) { return e.action == FrameAction::exportMarks; });
        if (!c.entry) {
            EXPECT_EQ(offered, m.entries().end());
            EXPECT_EQ(m.marksCsv(), "");
        } else {
            ASSERT_NE(offered, m.entries().end());
            EXPECT_EQ(offered->text, c.entry);
            EXPECT_EQ(static_cast<int>(offered->action), 11);  // as the page numbers it
            EXPECT_EQ(*(data + 1), c.entry);  // beside the markers' table
            EXPECT_EQ(m.marksName(), c.name);
            const Csv csv = readCsv(m.marksCsv());
            EXPECT_EQ(csv.header, c.header);
            EXPECT_EQ(csv.rows.size(), 26u);  // t = 0, then each of the 25 steps
        }
        for (const char* back : {"Cmd_menu", "cmd_menu", "fin_cmd"}) {
            if (Control* b = screen.findControl(back)) {
                press(b);  // the screen goes
                break;
            }
        }
    }
}

// The motion is the one recorded until the menu opened, however late the entry is chosen:
// on Form1, y = -A cos(6,28 (t / T - i / 40)) with A = 2747,5 twips and T = 5 s, one row every
// 0,008 s; particles half a wavelength apart move opposite ways. On Form2, the source moves
// from the start, and a particle the front has not reached stays on its rest line: y = 0.
TEST_F(Menu, TheMarkedParticlesMotionIsTheOneRecordedWhenTheMenuOpened) {
    constexpr double cm = 2.54 / 1440;  // a twip
    auto& wave = open<ExperimentScreen>("Form1");
    wave.setMeasuresShown(true);
    wave.instruments().toggleMark({0, 6});
    wave.instruments().toggleMark({0, 26});
    for (int k = 0; k < 40; ++k) press(wave.stepButton());
    const FrameMenu m(tk, wave, {});
    const std::string taken = m.marksCsv();
    for (int k = 0; k < 40; ++k) press(wave.stepButton());
    EXPECT_EQ(m.marksCsv(), taken);
    const Csv csv = readCsv(taken);
    ASSERT_EQ(csv.rows.size(), 41u);
    for (std::size_t r = 1; r < csv.rows.size(); ++r) {
        SCOPED_TRACE(r);
        const std::vector<double>& row = csv.rows[r];
        ASSERT_EQ(row.size(), 3u);
        const double t = 0.008 * static_cast<double>(r);
        EXPECT_NEAR(row[0], t, 1e-9);
        EXPECT_NEAR(row[1], -2747.5 * std::cos(6.28 * (t / 5 - 6 / 40.0)) * cm, 0.0006);
        EXPECT_NEAR(row[2], -2747.5 * std::cos(6.28 * (t / 5 - 26 / 40.0)) * cm, 0.0006);
        // 6,28 for 2 pi puts them 0,0016 rad off opposition: up to A x 0,0016 = 0,008 cm apart.
        EXPECT_NEAR(row[1], -row[2], 0.008);
    }
    press(control(wave, "Cmd_menu"));
    // Form2: the source's particle 0 and particle 40, a wavelength (5880 twips) along, which
    // the front (1176 twips/s) reaches at t = 5 s.
    auto& source = open<ExperimentScreen>("Form2");
    source.setMeasuresShown(true);
    source.instruments().toggleMark({0, 0});
    source.instruments().toggleMark({0, 40});
    press(control(source, "cmd_depart"));
    tick(30);
    const Csv pulse = readCsv(FrameMenu(tk, source, {}).marksCsv());
    EXPECT_EQ(pulse.header, "t (s);y0 (cm);y40 (cm)");
    ASSERT_EQ(pulse.rows.size(), 31u);
    for (std::size_t r = 1; r < pulse.rows.size(); ++r) {
        SCOPED_TRACE(r);
        const double t = 0.008 * static_cast<double>(r);
        EXPECT_NEAR(pulse.rows[r][0], t, 1e-9);
        // A = 6255 / 2 - 500 twips; a quarter period ahead of Form1's: the source goes up first.
        EXPECT_NEAR(pulse.rows[r][1], -2627.5 * std::cos(6.28 * t / 5 + 3.14 / 2) * cm, 0.0006);
        EXPECT_EQ(pulse.rows[r][2], 0);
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
