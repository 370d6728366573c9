// The transverse-wave screen, to the twip, driven through the toolkit as the window system would.
#include <gtest/gtest.h>

#include <cmath>

#include "experiments/forms.h"
#include "experiments/propagation/form1.h"
#include "toolkit/headless.h"

namespace ondes {
namespace {

// Markers have this top only before the first step. 2747.5 is also the amplitude in waveTop, whose
// mean is 500 lower on the screen, at centre.
constexpr float restTop = 2747.5f;  // Frame1.Height / 2 - 500
// waveTop ranges 2747.5 either side of this value, so tops run from 500 to 5995.
constexpr float centre = 3247.5f;   // the line the particles oscillate about

struct Form1Test : ::testing::Test {
    HeadlessPresenter presenter;
    Toolkit tk{programForms(), presenter};
    double now = 0;
    // Members initialise in declaration order, and open() uses tk, which uses presenter, so f must
    // stay declared after both.
    Form1& f = open();

    Form1& open() {
        tk.start("Form1");
        // The cast is unchecked: it relies on the name "Form1" yielding a Form1.
        return static_cast<Form1&>(*tk.find("Form1"));
    }
    // Time must keep growing from call to call. The tests count on each tick of a running timer
    // making exactly one step.
    void tick() { tk.tick(now += 1000.0 / 60); }
    // What advance_step puts marker i at for the clock value t.
    static float waveTop(double t, int i) {
        // Computed in double and rounded to float once, so that tests can compare with EXPECT_EQ;
        // 6.28 must not become 2 pi, or the exact matches fail. One period is 5 clock units and
        // one wavelength 5880 twips, or 40 markers. For t = 0.008 and i = 0 the phase is 6.28 *
        // 0.0016 = 0.01, the cosine almost 1, and the top about 5994.9.
        return static_cast<float>(2747.5 * std::cos(6.28 * (t / 5 - 147.0 * i / 5880)) + 2747.5 + 500);
    }
};

TEST_F(Form1Test, AfterLoadingTheStringLiesStraightAndStopped) {
    EXPECT_FALSE(f.timer1().enabled());
    EXPECT_EQ(f.clock(), 0);
    for (int i = 0; i <= 80; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Shape1(i).top(), restTop);
        EXPECT_EQ(f.Shape1(i).left(), 147.0f * i);
        EXPECT_EQ(f.Shape1(i).width(), 135);
        EXPECT_EQ(f.Shape1(i).height(), 135);
        EXPECT_EQ(f.Shape1(i).borderColor(), colours::green);
        EXPECT_EQ(f.Shape1(i).borderWidth(), 2);
        EXPECT_EQ(f.Shape1(i).backStyle(), 1);
    }
    tk.tick(1e6);  // the designed-enabled timer was disabled by init_scene
    EXPECT_EQ(f.Shape1(10).top(), restTop);
}

TEST_F(Form1Test, MarkedParticlesHaveTheirColoursAndShapes) {
    // Markers 6 and 46 are 40 apart, one wavelength, as are 26 and 66; 26 lies half a wavelength
    // after 6. Markers 26 and 66 share a shape but not a border style.
    struct Row {
        int i;
        Colour fill;
        int shape;
        int borderStyle;
    } rows[] = {{0, colours::green, 0, 1},  {5, colours::green, 0, 1}, {6, colours::red, 0, 1},
                {46, colours::red, 0, 1},   {26, colours::yellow, 3, 1}, {66, colours::yellow, 3, 6},
                {80, colours::green, 0, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.i);
        EXPECT_EQ(f.Shape1(r.i).backColor(), r.fill);
        EXPECT_EQ(f.Shape1(r.i).shape(), r.shape);
        EXPECT_EQ(f.Shape1(r.i).borderStyle(), r.borderStyle);
        EXPECT_EQ(f.Shape1(r.i).borderColor(), colours::green);
    }
}

TEST_F(Form1Test, Marker81KeepsItsDesign) {
    // Stepping first shows that the moving of markers 0 to 80 leaves this one alone.
    for (int n = 0; n < 5; ++n) tk.click(*f.cmd_pasapas);
    const Shape& s = f.Shape1(81);
    EXPECT_EQ(s.left(), 0);
    EXPECT_EQ(s.top(), 0);
    EXPECT_EQ(s.width(), 135);
    EXPECT_EQ(s.backStyle(), 0);
    EXPECT_EQ(s.borderColor(), colours::windowText);
    EXPECT_EQ(s.borderWidth(), 1);
}

TEST_F(Form1Test, LinesRunThroughTheMarkedParticles) {
    struct Row {
        const char* name;
        const Line& line;
        // Each x is the middle of a marker, 147 * i + 135 / 2: marker 6 gives 882 + 67.5 = 949.5,
        // 46 gives 6829.5, 26 gives 3889.5 and 66 gives 9769.5.
        float x, y1, y2;
    } rows[] = {
        {"Line1(0)", f.Line1(0), 949.5f, 0, 11760},  {"Line1(2)", f.Line1(2), 6829.5f, 0, 11760},
        {"Line3(0)", f.Line3(0), 3889.5f, 120, 6480}, {"Line3(1)", f.Line3(1), 9769.5f, 0, 6360},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.line.x1(), r.x);
        EXPECT_EQ(r.line.x2(), r.x);
        EXPECT_EQ(r.line.y1(), r.y1);
        EXPECT_EQ(r.line.y2(), r.y2);
    }
    EXPECT_EQ(f.Line2->x1(), 949.5f);
    EXPECT_EQ(f.Line2->x2(), 6829.5f);
    EXPECT_EQ(f.Line1(0).container(), &f.frame1());
    EXPECT_EQ(f.Line1(1).container(), nullptr);  // along the window's left edge
    EXPECT_EQ(f.Line2->container(), nullptr);    // under the frame: not seen
}

TEST_F(Form1Test, TheWindowCoversTheDisplay) {
    EXPECT_EQ(f.width(), 12000);
    EXPECT_EQ(f.height(), 9000);
    EXPECT_EQ(f.left(), 0);
    EXPECT_EQ(f.top(), 0);

    // A larger display: the window grows, the controls stay where the design puts them.
    tk.click(*f.Cmd_menu);
    presenter.setDisplay({19200, 16200});
    // f stays bound to the form opened by the fixture, so the checks on the larger display go
    // through this new reference.
    auto& again = static_cast<Form1&>(*tk.load("Form1"));
    EXPECT_EQ(again.width(), 19200);
    EXPECT_EQ(again.height(), 16200);
    EXPECT_EQ(again.frame1().width(), 11760);
    EXPECT_EQ(again.cmd_depart->left(), 600);
}

TEST_F(Form1Test, FirstStepPutsEveryMarkerOnTheWave) {
    tk.click(*f.cmd_pasapas);
    EXPECT_DOUBLE_EQ(f.clock(), 0.008);
    for (int i = 0; i <= 80; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Shape1(i).top(), waveTop(0.008, i));
    }
    // Phase 0 is the lowest point: marker 0 starts near the bottom, 500 twips below its rest.
    EXPECT_NEAR(f.Shape1(0).top(), 5995, 1);
}

TEST_F(Form1Test, StartResumesWhereItStoppedAndNeverRebuilds) {
    tk.click(*f.cmd_depart);
    EXPECT_TRUE(f.timer1().enabled());
    for (int n = 0; n < 30; ++n) tick();
    tk.click(*f.cmd_arret);
    const double stoppedAt = f.clock();
    const float top7 = f.Shape1(7).top();
    tick();  // stopped: nothing moves
    EXPECT_EQ(f.clock(), stoppedAt);
    EXPECT_EQ(f.Shape1(7).top(), top7);
    tk.click(*f.cmd_depart);
    tick();
    EXPECT_DOUBLE_EQ(f.clock(), stoppedAt + 0.008);
    // The expected top is computed from the form's own accumulated clock, not from 31 * 0.008,
    // whose last bits could differ and break the exact comparison.
    EXPECT_EQ(f.Shape1(7).top(), waveTop(f.clock(), 7));
    tk.click(*f.cmd_depart);  // while running: changes nothing
    EXPECT_DOUBLE_EQ(f.clock(), stoppedAt + 0.008);
}

TEST_F(Form1Test, StepWhileRunningStopsAndMovesExactlyOneStep) {
    tk.click(*f.cmd_depart);
    for (int n = 0; n < 5; ++n) tick();
    tk.click(*f.cmd_pasapas);
    EXPECT_FALSE(f.timer1().enabled());
    // Five ticks and one click make six steps. The tolerance absorbs the rounding of repeated
    // additions of 0.008.
    EXPECT_NEAR(f.clock(), 6 * 0.008, 1e-12);
    for (int n = 0; n < 10; ++n) tk.click(*f.cmd_pasapas);  // ten quick presses, ten steps
    EXPECT_NEAR(f.clock(), 16 * 0.008, 1e-12);
}

TEST_F(Form1Test, SpeedZeroStandsStillWhileTheTimerRuns) {
    f.speedBar().setValue(0);
    tk.click(*f.cmd_depart);
    tick();  // uses the increment read by init_scene
    // Read after the first tick, which still moves the clock by 0.008; the bar's 0 counts from the
    // second tick on.
    const double t = f.clock();
    const float top = f.Shape1(3).top();
    for (int n = 0; n < 20; ++n) tick();
    EXPECT_TRUE(f.timer1().enabled());
    EXPECT_EQ(f.clock(), t);
    EXPECT_EQ(f.Shape1(3).top(), top);
}

TEST_F(Form1Test, ANewSpeedActsOneStepLater) {
    tk.click(*f.cmd_pasapas);
    f.speedBar().setValue(50);
    tk.click(*f.cmd_pasapas);
    EXPECT_DOUBLE_EQ(f.clock(), 0.016);  // still the old increment
    tk.click(*f.cmd_pasapas);
    // A step advances by the increment it already holds, and the bar's new value serves the step
    // after. At 50 the increment is 0.1, so the clock goes 0.008, 0.016, 0.116.
    EXPECT_DOUBLE_EQ(f.clock(), 0.116);
}

TEST_F(Form1Test, MarkersOneWavelengthApartMoveTogetherAndHalfAWavelengthOpposite) {
    f.speedBar().setValue(37);
    tk.click(*f.cmd_depart);
    for (int n = 0; n < 400; ++n) {
        tick();
        SCOPED_TRACE(f.clock());
        // Over one wavelength the phases differ by 6.28 rather than 2 pi, a gap of 0.0032 that the
        // amplitude 2747.5 turns into at most 8.8 twips, hence 9. Half a wavelength halves the gap
        // to 4.4 twips, hence 5 below.
        EXPECT_NEAR(f.Shape1(6).top(), f.Shape1(46).top(), 9);
        EXPECT_NEAR(f.Shape1(26).top(), f.Shape1(66).top(), 9);
        EXPECT_NEAR(f.Shape1(26).top() - centre, -(f.Shape1(6).top() - centre), 5);
        // One marker is checked per tick, and 400 ticks take n % 81 through markers 0 to 80 more
        // than four times without touching marker 81.
        EXPECT_GE(f.Shape1(n % 81).top(), 500 - 0.01);
        EXPECT_LE(f.Shape1(n % 81).top(), 5995 + 0.01);
    }
}

TEST_F(Form1Test, TheWaveTravelsOneWavelengthPerPeriod) {
    // Marker 40 at t + 5 stands where marker 0 stood at t (up to 6.28 not being 2 pi).
    f.speedBar().setValue(50);
    // The first click still adds 0.008 and the other twelve add 0.1 each, so t is about 1.208.
    for (int n = 0; n < 13; ++n) tk.click(*f.cmd_pasapas);
    const double t = f.clock();
    EXPECT_NEAR(waveTop(t + 5, 40), waveTop(t, 0), 9);
    // The comparison above has waveTop on both sides; this one ties the formula to the marker on
    // the screen.
    EXPECT_EQ(f.Shape1(0).top(), waveTop(t, 0));
}

}  // namespace
}  // namespace ondes
