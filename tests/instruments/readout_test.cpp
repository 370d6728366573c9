// The readout of two marked particles, read as the pupils read it, against values worked out by
// hand from the designs: each screen's wave runs λ = 5880 twips (10,37 cm; 2940 on Form3) in a
// period T = 5 s, so v = λ / T = 2,07 cm/s (1,04 on Form3), and the delay between two particles
// is their distance over v. Where the motion stands, nothing travels: no delay, no celerity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "commands/prepared_screen.h"
#include "experiments/protocol/view_selector.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

struct Readouts : ::testing::Test, ScreenSession {
    ExperimentScreen& openMarked(std::string_view screen, int chain, int m, int n) {
        auto& f = open<ExperimentScreen>(screen);
        f.setMeasuresShown(true);
        f.instruments().toggleMark({chain, m});
        f.instruments().toggleMark({chain, n});
        return f;
    }
    void step(ExperimentScreen& f, int n) {
        for (int k = 0; k < n; ++k) press(f.stepButton());
    }
    void leave(ExperimentScreen& f) {
        const std::string name = f.name();
        press(f.findControl(name == "Form1" ? "Cmd_menu" : name == "Form2" ? "cmd_menu" : "fin_cmd"));
    }
    static std::string firstLine(const ExperimentScreen& f) {
        const std::string& c = f.instruments().readoutLabel().caption();
        return c.substr(0, c.find('\n'));
    }
    /// What the readout says of the marked pair, from "d = " on (a line, or two).
    static std::string pairLine(const ExperimentScreen& f) {
        const std::string& c = f.instruments().readoutLabel().caption();
        return c.substr(c.find("d = "));
    }
};

struct Delay {
    const char* screen;
    int chain, m, n;
    int steps;
    const char* line;      // the pair's line, as shown
    const char* celerity;  // v of the screen's first line, which d / τ must read too
};

TEST_F(Readouts, TheDelayGivesTheScreensCelerityToTheLastDigit) {
    // Pairs a quarter, a half, one and two wavelengths apart: 10, 20, 40 and 80 markers of
    // λ / 40 (Form3: 6, 12, 23 and 47 layers of 4 (λ + λ / 15) / 100 = 125,44 twips, so
    // τ = 125,44 n / 588 s). The pulse screens' pulse sets out from marker 0 at the first step,
    // which nothing measures from, and Form5's end is held: their pairs start at marker 10.
    const Delay table[] = {
        {"Form1", 0, 6, 16, 900, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"Form1", 0, 6, 26, 900, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"Form1", 0, 6, 46, 900, "d = 10,37 cm     τ = 5,00 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"Form1", 0, 0, 80, 900, "d = 20,74 cm     τ = 10,00 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        // Right to left: the wave reaches N first; the delay between them is still 1,25 s.
        {"Form1", 0, 30, 20, 900, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"Form2", 0, 6, 16, 900, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"Form2", 0, 6, 26, 900, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"Form2", 0, 6, 46, 900, "d = 10,37 cm     τ = 5,00 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"Form2", 0, 0, 80, 1500, "d = 20,74 cm     τ = 10,00 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"Form3", 0, 20, 26, 900, "d = 1,33 cm     τ = 1,28 s     v = d / τ = 1,04 cm/s", "v = λ / T = 1,04 cm/s"},
        {"Form3", 0, 20, 32, 900, "d = 2,66 cm     τ = 2,56 s     v = d / τ = 1,04 cm/s", "v = λ / T = 1,04 cm/s"},
        {"Form3", 0, 20, 43, 1500, "d = 5,09 cm     τ = 4,91 s     v = d / τ = 1,04 cm/s", "v = λ / T = 1,04 cm/s"},
        {"Form3", 0, 20, 67, 1500, "d = 10,40 cm     τ = 10,03 s     v = d / τ = 1,04 cm/s", "v = λ / T = 1,04 cm/s"},
        // The pulse, 2,50 s long, reaches marker i at i / 8 s.
        {"Form5", 2, 10, 20, 1000, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"Form5", 2, 10, 30, 1000, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"Form5", 2, 10, 50, 1000, "d = 10,37 cm     τ = 5,00 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"Form6", 2, 10, 20, 1000, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"Form6", 2, 10, 30, 1000, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"Form6", 2, 10, 50, 1000, "d = 10,37 cm     τ = 5,00 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"sup_signal", 2, 10, 20, 1000, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"sup_signal", 2, 10, 30, 1000, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"sup_signal", 0, 10, 50, 1000, "d = 10,37 cm     τ = 5,00 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"Form4", 2, 10, 20, 1000, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"Form4", 2, 10, 30, 1000, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        {"Form4", 0, 10, 50, 1000, "d = 10,37 cm     τ = 5,00 s     v = d / τ = 2,07 cm/s", "v = 2,07 cm/s"},
        // Either wave of the two superposition screens, each its own way.
        {"sup_ondes", 0, 10, 20, 900, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"sup_ondes", 1, 10, 30, 900, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"sup_ondes", 0, 20, 60, 900, "d = 10,37 cm     τ = 5,00 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"sup_ondes", 1, 0, 80, 1500, "d = 20,74 cm     τ = 10,00 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"sup_ondes2", 0, 10, 20, 1500, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"sup_ondes2", 1, 10, 30, 1500, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
        {"sup_ondes2", 0, 0, 80, 2000, "d = 20,74 cm     τ = 10,00 s     v = d / τ = 2,07 cm/s", "v = λ / T = 2,07 cm/s"},
    };
    for (const Delay& d : table) {
        auto& f = openMarked(d.screen, d.chain, d.m, d.n);
        step(f, d.steps);
        const std::string where = std::string(d.screen) + " " + std::to_string(d.chain) + ": " + std::to_string(d.m) + "," + std::to_string(d.n);
        EXPECT_EQ(pairLine(f), d.line) << where;
        EXPECT_NE(firstLine(f).find(d.celerity), std::string::npos) << where << ": " << firstLine(f);
        leave(f);
    }
}

TEST_F(Readouts, MotionThatStandsHasNoDelayNorCelerity) {
    // The four superposition screens, each chain: the two waves travel, each its own way; their
    // sum on sup_ondes stands, y = A sin(2π t / T + c) cos(2π i / 40), its nodes on 10, 30,
    // 50, 70; on sup_ondes2 it travels until the trains meet (t = 5 s), then stands; on the
    // pulse screens it carries two pulses going opposite ways, which cross between 30 and 50.
    struct Case {
        const char* screen;
        int chain, m, n;
        int steps;
        const char* line;
    };
    const Case table[] = {
        {"sup_ondes", 0, 15, 25, 900, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s"},
        {"sup_ondes", 1, 15, 25, 900, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s"},
        {"sup_ondes", 2, 15, 25, 900, "d = 2,59 cm     en phase\nonde stationnaire\u00A0: pas de propagation"},  // one loop
        {"sup_ondes", 2, 5, 15, 900, "d = 2,59 cm     en opposition de phase\nonde stationnaire\u00A0: pas de propagation"},  // across node 10
        {"sup_ondes", 2, 25, 45, 900, "d = 5,19 cm     en opposition de phase\nonde stationnaire\u00A0: pas de propagation"},  // across 30
        {"sup_ondes", 2, 15, 55, 900, "d = 10,37 cm     en phase\nonde stationnaire\u00A0: pas de propagation"},  // across 30 and 50
        {"sup_ondes", 2, 10, 20, 900, "d = 2,59 cm\nonde stationnaire\u00A0: pas de propagation"},  // a node and an antinode
        {"sup_ondes", 2, 20, 30, 900, "d = 2,59 cm\nonde stationnaire\u00A0: pas de propagation"},  // N at a node
        {"sup_ondes2", 2, 2, 12, 400, "d = 2,59 cm     τ = 1,25 s     v = d / τ = 2,07 cm/s"},  // 3,2 s: train 1 alone there
        {"sup_ondes2", 2, 70, 78, 400, "d = 2,07 cm     τ = 1,00 s     v = d / τ = 2,07 cm/s"},  // and train 2
        {"sup_ondes2", 2, 15, 25, 2500, "d = 2,59 cm     en phase\nonde stationnaire\u00A0: pas de propagation"},
        {"sup_ondes2", 2, 10, 30, 2500, "d = 5,19 cm\nonde stationnaire\u00A0: pas de propagation"},  // two nodes
        {"sup_ondes2", 0, 10, 30, 2500, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s"},
        {"sup_ondes2", 1, 10, 30, 2500, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s"},
        {"sup_signal", 0, 10, 30, 1000, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s"},
        {"sup_signal", 1, 10, 30, 1200, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s"},  // 9,6 s: pulse 2 passed both
        {"sup_signal", 2, 10, 30, 1000, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s"},
        {"sup_signal", 2, 30, 50, 1000, "d = 5,19 cm\nτ\u00A0: non mesurable, deux ondes se superposent entre M et N"},
        {"Form4", 0, 10, 30, 1000, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s"},
        {"Form4", 1, 10, 30, 1200, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s"},
        {"Form4", 2, 10, 30, 1000, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s"},
        {"Form4", 2, 30, 50, 1000, "d = 5,19 cm\nτ\u00A0: non mesurable, deux ondes se superposent entre M et N"},
    };
    for (const Case& c : table) {
        auto& f = openMarked(c.screen, c.chain, c.m, c.n);
        step(f, c.steps);
        EXPECT_EQ(pairLine(f), c.line) << c.screen << " chain " << c.chain << ": " << c.m << "," << c.n;
        leave(f);
    }
}

TEST_F(Readouts, TheDelayStaysOnceMeasured) {
    // Once shown, τ stays at every step until the end of the run (60 s of the clock), also once
    // the pulse has long passed; it waits only until the motion of the particles from M to N
    // can be followed: half a period on the screens whose wave is there from the start, the
    // front's arrival at N (i / 8 s for marker i) and the three steps that time it on the others.
    // Marked again, the other way round, it is measured afresh from what the record holds (the
    // pulses of the last 11 s: none); after "départ", from the new start.
    const char* const waiting = "τ\u00A0: en attente du passage de l'onde";
    struct Case {
        const char* screen;
        int m, n;
        double shownBy;  // s
        const char* line;  // at 60 s; nullptr where τ falls on a half hundredth (79 / 8 = 9,875 s)
        bool pulse;
    };
    const Case table[] = {
        {"Form1", 0, 80, 3, "d = 20,74 cm     τ = 10,00 s     v = d / τ = 2,07 cm/s", false},
        {"Form1", 0, 79, 3, nullptr, false},
        {"Form1", 6, 26, 3, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", false},
        {"Form3", 20, 67, 3, "d = 10,40 cm     τ = 10,03 s     v = d / τ = 1,04 cm/s", false},
        {"Form3", 10, 60, 3, "d = 11,06 cm     τ = 10,67 s     v = d / τ = 1,04 cm/s", false},
        {"Form2", 6, 46, 46 / 8.0 + 0.05, "d = 10,37 cm     τ = 5,00 s     v = d / τ = 2,07 cm/s", false},
        {"Form5", 10, 30, 30 / 8.0 + 0.05, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", true},
        {"sup_signal", 10, 30, 30 / 8.0 + 0.05, "d = 5,19 cm     τ = 2,50 s     v = d / τ = 2,07 cm/s", true},
    };
    for (const Case& c : table) {
        auto& f = open<ExperimentScreen>(c.screen);
        const std::string where = std::string(c.screen) + " " + std::to_string(c.m) + "," + std::to_string(c.n);
        f.setMeasuresShown(true);
        const int chain = static_cast<int>(f.medium().chains.size()) - 1;
        f.instruments().toggleMark({chain, c.m});
        f.instruments().toggleMark({chain, c.n});
        int shown = 0, before = 0, after = 0;
        while (f.clock() < 60) {
            step(f, 1);
            const std::string line = pairLine(f);
            const bool tau = line.find("τ = ") != std::string::npos;
            if (f.clock() < c.shownBy) {
                before += line.find(waiting) != std::string::npos;
                continue;
            }
            ++after;
            shown += tau;
            if (!tau) {
                ADD_FAILURE() << where << " at t = " << f.clock() << ": " << line;
                break;
            }
        }
        EXPECT_EQ(shown, after) << where;
        const std::string last = pairLine(f);
        if (c.line) {
            EXPECT_EQ(last, c.line) << where;
        } else {
            EXPECT_NE(last.find("v = d / τ = 2,07 cm/s"), std::string::npos) << where << ": " << last;
        }
        if (c.shownBy > 3) {
            EXPECT_GT(before, 0) << where << ": before the front, nothing to measure";
        }
        // N, then M again: N first.
        f.instruments().toggleMark({chain, c.m});
        f.instruments().toggleMark({chain, c.m});
        const std::string again = pairLine(f);
        if (c.pulse) {
            EXPECT_EQ(again, last.substr(0, last.find("     ") + 5) + waiting) << where;
        } else if (c.line) {
            EXPECT_EQ(again, last) << where;
        } else {
            EXPECT_NE(again.find("v = d / τ = 2,07 cm/s"), std::string::npos) << where << ": " << again;
        }
        // "départ" starts again from 0 but on Form1, which goes on from where it stands.
        Control* depart = f.findControl("cmd_depart");
        press(depart ? depart : f.findControl("depart_cmd"));
        if (f.name() != "Form1") {
            EXPECT_NE(pairLine(f).find(waiting), std::string::npos) << where << " after départ: " << pairLine(f);
        }
        leave(f);
    }
}

TEST_F(Readouts, TheGraphsRangeReadsUpAndDown) {
    // Form2's particle 6 swings 2627,5 twips = 4,63 cm either way: a range of 5 cm, "5,0" at the
    // top of the graph and "−5,0" at its bottom; a particle above its rest line is drawn above
    // the graph's middle line.
    auto& f = openMarked("Form2", 0, 6, 20);
    step(f, 500);
    Instruments& in = f.instruments();
    const Label* top = nullptr;
    const Label* bottom = nullptr;
    for (auto& c : f.controls()) {
        if (c->kind() != Kind::Label || !c->visible()) continue;
        const auto& l = static_cast<const Label&>(*c);
        if (l.caption() == "5,0") top = &l;
        if (l.caption() == "\u22125,0") bottom = &l;
    }
    ASSERT_TRUE(top && bottom);
    const float middle = in.graphBody().top() + in.graphBody().height() / 2;
    EXPECT_LT(top->top(), middle);
    EXPECT_GT(bottom->top(), middle);
    // The graph's middle line, grey across it; each segment of particle 6 on the side of it
    // the particle stood.
    const Line* zero = nullptr;
    const Shape& body = in.graphBody();
    for (auto& c : f.controls()) {
        if (c->kind() != Kind::Line || !c->visible() || c->name() != "mesure_trait") continue;
        const auto& l = static_cast<const Line&>(*c);
        if (l.borderColor() == colours::grey && l.y1() == l.y2() && l.x1() > body.left() && l.x2() < body.left() + body.width()) zero = &l;
    }
    ASSERT_TRUE(zero);
    EXPECT_NEAR(zero->y1(), middle, 100);
    const MotionRecord& r = in.record();
    int drawn = 0;
    for (int k = 0; k < Instruments::graphSegments; ++k) {
        const Line& s = in.curveSegment(0, k);
        if (!s.visible()) continue;
        const MotionRecord::Sample* a = r.near(in.graphStart() + Instruments::graphSpan * k / Instruments::graphSegments);
        ASSERT_TRUE(a);
        const double up = r.displacement(*a, 0, 6);
        if (std::fabs(up) < 500) continue;
        ++drawn;
        EXPECT_EQ(s.y1() < zero->y1(), up > 0) << k << ": " << up << " twips";
    }
    EXPECT_GT(drawn, 10);
}

TEST_F(Readouts, OneMarkAsksForTheSecondAndTheHelpSaysHowToUnmark) {
    auto& f = open<ExperimentScreen>("Form2");
    f.setMeasuresShown(true);
    f.instruments().toggleMark({0, 20});
    const std::string& c = f.instruments().readoutLabel().caption();
    EXPECT_EQ(c.substr(c.rfind('\n') + 1), "M\u00A0: particule 20 (cliquez sur une seconde particule\u00A0: N)");
    EXPECT_NE(f.instruments().helpLabel().caption().find("un second clic sur elle retire la marque."), std::string::npos);
}

TEST_F(Readouts, TheInstrumentsTextsSpaceTheFrenchWay) {
    // A non-breaking space before « : », « ; », « ? » and « ! » and inside guillemets, in every
    // text the instruments show (with one mark, then two, the help, the stopwatch running) and
    // in what the commands say of settings that do not fit.
    auto frenchSpaced = [](const std::string& text) {
        for (const char* plain : {" :", " ;", " ?", " !", "« ", " »"}) {
            if (text.find(plain) != std::string::npos) return false;
        }
        return true;
    };
    for (std::string_view name : experimentScreens()) {
        auto& f = open<ExperimentScreen>(name);
        f.setMeasuresShown(true);
        tk.key(f, Key::PageUp);
        const int chain = static_cast<int>(f.medium().chains.size()) - 1;
        std::vector<std::string> seen;
        auto read = [&] {
            for (auto& c : f.controls()) {
                if (c->kind() == Kind::Label && c->visible() && c->name().starts_with("mesure_")) seen.push_back(static_cast<const Label&>(*c).caption());
            }
        };
        f.instruments().toggleMark({chain, 20});
        read();
        f.instruments().toggleMark({chain, 30});
        step(f, 600);
        read();
        tk.key(f, Key::F1);
        read();
        ASSERT_GT(seen.size(), 10u) << name;
        for (const std::string& text : seen) EXPECT_TRUE(frenchSpaced(text)) << name << ": " << text;
        ScreenSettings wrong;
        wrong.speed = 1000;
        EXPECT_TRUE(frenchSpaced(checkSettings(f, wrong))) << checkSettings(f, wrong);
        wrong = {};
        wrong.view = 2;
        if (!dynamic_cast<SuperpositionScreen*>(&f)) {
            EXPECT_TRUE(frenchSpaced(checkSettings(f, wrong))) << checkSettings(f, wrong);
        }
        leave(f);
    }
}

}  // namespace
}  // namespace ondes
