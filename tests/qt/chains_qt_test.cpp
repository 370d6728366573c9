// The three-chain screens in real windows, read from what the window system holds: the view
// chosen while the animation runs, the pulse coming back from the end of the string, and the
// standing wave on its grid.
#include <QScrollBar>

#include "experiments/reflection/reflection_screen.h"
#include "experiments/superposition/wave_superposition.h"
#include "qt_fixture.h"
#include "experiments/protocol/view_selector.h"

namespace ondes::qt {
namespace {


/// The rows of a column of the picture that show a colour, top and bottom; -1 for none.
std::pair<int, int> extent(const QImage& img, int x, const QRect& within, QRgb colour) {
    int top = -1, bottom = -1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        if (img.pixel(x, y) != colour) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    return {top, bottom};
}

struct Chains : QtFixture {
    void setSpeed(ChainScreen& f, int value) {
        auto* bar = qobject_cast<QScrollBar*>(window(f).widgetFor(f.speedBar()));
        ASSERT_NE(bar, nullptr);
        bar->setValue(value);  // as a drag of the thumb does
        ASSERT_EQ(f.speedBar().value(), value);
    }
    void waitTicks(int n) {
        const long long from = presenter.ticks();
        ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.ticks() >= from + n; }, 5000));
    }
    /// The frame of markers in the window's picture.
    static QRect frameBox(const ChainScreen& f) { return pxRect(f.frame1().rect()).adjusted(2, 2, -2, -2); }
    /// Restarts at 0.1 a step and steps to clock 6.1 + 0.1 + 0.05 per 0.05 asked for after it.
    void stepTo(ChainScreen& f, int tenths, int extraHalfTenth) {
        setSpeed(f, 50);
        press(*f.depart_cmd);
        press(*f.arret_cmd);
        for (int n = 0; n < tenths - 1; ++n) press(*f.Cmd_pasapas);
        if (extraHalfTenth) setSpeed(f, 25);
        press(*f.Cmd_pasapas);
        if (extraHalfTenth) press(*f.Cmd_pasapas);
    }
};

struct ViewsInTheWindow : Chains, ::testing::WithParamInterface<const char*> {};

TEST_P(ViewsInTheWindow, EachOptionShowsItsChainsWhileTheAnimationRuns) {
    auto& f = openFromMenu<SuperpositionScreen>(GetParam());
    setSpeed(f, 50);
    press(*f.depart_cmd);
    waitTicks(15);  // the pulses and waves are well in
    const struct {
        const OptionButton* option;
        bool green, yellow, magenta;
    } views[] = {{f.Option1, true, false, false},
                 {f.Option2, false, true, false},
                 {f.Option3, true, true, false},
                 {f.Option4, false, false, true},
                 {f.Option5, true, true, true}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.option->name());
        QTest::mouseClick(window(f).widgetFor(*v.option), Qt::LeftButton);
        ASSERT_TRUE(v.option->value());
        waitTicks(2);
        ASSERT_TRUE(f.timer1().enabled());
        const QImage img = picture(f);
        const QRect box = frameBox(f);
        EXPECT_EQ(count(img, box, rgbOf(colours::green)) > 20, v.green);
        EXPECT_EQ(count(img, box, rgbOf(colours::yellow)) > 20, v.yellow);
        EXPECT_EQ(count(img, box, rgbOf(colours::magenta)) > 20, v.magenta);
    }
    // Stopped, what the window holds is what a fresh repaint of the model draws (but the last
    // row, under the "Visualiser" frame).
    press(*f.arret_cmd);
    const QRect frame = pxRect(f.frame1().rect()).adjusted(0, 0, 0, -1);
    const QImage held = picture(f).copy(frame).convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window(f).widgetFor(f.frame1())->grab().toImage().copy(frame.translated(-frame.topLeft())).convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int y = 0; y < held.height(); ++y) {
        for (int x = 0; x < held.width(); ++x) differ += held.pixel(x, y) != fresh.pixel(x, y);
    }
    EXPECT_EQ(differ, 0);
}

TEST_P(ViewsInTheWindow, AViewChosenWhileStoppedShowsAtOnceWithNoTick) {
    auto& f = openFromMenu<SuperpositionScreen>(GetParam());
    setSpeed(f, 50);
    for (int n = 0; n < 30; ++n) press(*f.Cmd_pasapas);  // the chains well in, stopped
    ASSERT_FALSE(f.timer1().enabled());
    const long long ticks = presenter.ticks();
    const QRect box = frameBox(f);
    for (const OptionButton* option : {f.Option4, f.Option1, f.Option5}) {
        SCOPED_TRACE(option->name());
        const View v = views[option == f.Option4 ? 3 : option == f.Option1 ? 0 : 4];
        QTest::mouseClick(window(f).widgetFor(*option), Qt::LeftButton);
        const QImage img = picture(f);  // what is pending handled, and nothing more
        EXPECT_EQ(count(img, box, rgbOf(colours::green)) > 20, v.wave1);
        EXPECT_EQ(count(img, box, rgbOf(colours::yellow)) > 20, v.wave2);
        EXPECT_EQ(count(img, box, rgbOf(colours::magenta)) > 20, v.sum);
    }
    EXPECT_EQ(presenter.ticks(), ticks);
    EXPECT_FALSE(presenter.clockRunning());
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewsInTheWindow, ::testing::Values("sup_signal", "Form4", "sup_ondes", "sup_ondes2"));

TEST_F(Chains, WritingVisibleHidesAndShowsTheWidgetOfAFrameAButtonAndTheScrollBar) {
    auto& f = openFromMenu<SuperpositionScreen>("sup_ondes");
    // Nothing has the focus, which a hidden control would hand on, and its mark with it.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    const QImage before = picture(f);
    for (Control* c : std::initializer_list<Control*>{&f.frame1(), f.Frame2, f.depart_cmd, &f.speedBar()}) {
        SCOPED_TRACE(c->name());
        QWidget* w = window(f).widgetFor(*c);
        ASSERT_NE(w, nullptr);
        const QRect at = w->geometry().translated(w->parentWidget()->mapTo(&window(f), QPoint()));
        c->setVisible(false);
        presenter.settled();  // as after any event
        EXPECT_FALSE(w->isVisible());
        EXPECT_NE(picture(f).copy(at), before.copy(at)) << "still on show";
        c->setVisible(true);
        presenter.settled();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(picture(f).copy(at), before.copy(at));
    }
}

struct ReflectionInTheWindow : Chains, ::testing::WithParamInterface<const char*> {};

TEST_P(ReflectionInTheWindow, ThePulseComesBackInvertedFromAFixedEndAndUprightFromAFreeOne) {
    auto& f = openFromMenu<ReflectionScreen>(GetParam());
    const bool fixedEnd = f.name() == "Form5";
    setSpeed(f, 50);
    press(*f.depart_cmd);
    waitTicks(10);
    while (f.clock() < 16) press(*f.Cmd_pasapas);  // on to the return, one step at a time
    ASSERT_LT(f.clock(), 16.2f);
    // The reflected pulse spans about markers 32 to 52 now: its middle near marker 42.
    const QImage img = picture(f);
    const QRect box = frameBox(f);
    const int restRow = px(f.frame1().top() + f.rest_top() + 67.5f);
    const int x = px(f.frame1().left() + 147 * 42);
    const auto [top, bottom] = extent(img, x, box, rgbOf(colours::magenta));
    ASSERT_GE(top, 0) << "no marker in the column of marker 42";
    const int middle = (top + bottom) / 2, height = px(2567.5f);
    if (fixedEnd) {
        EXPECT_NEAR(middle - restRow, height, 5);  // below the string: a trough
    } else {
        EXPECT_NEAR(restRow - middle, height, 5);  // above it: a crest
    }
    // Where the pulse has been, only the circles of the sum remain: no square at rest there.
    EXPECT_EQ(img.pixel(x, restRow), rgbOf(colours::lightCyan));
    // The end behind the pulse is back at rest.
    EXPECT_EQ(img.pixel(px(f.frame1().left() + 147 * 70), restRow), rgbOf(colours::magenta));
}

INSTANTIATE_TEST_SUITE_P(Screens, ReflectionInTheWindow, ::testing::Values("Form5", "Form6"));

struct StandingWaveInTheWindow : Chains, ::testing::WithParamInterface<const char*> {};

TEST_P(StandingWaveInTheWindow, AntinodesReachTheOuterGridLinesAndNodesStayOnTheMiddleOne) {
    auto& f = openFromMenu<WaveSuperposition>(GetParam());
    stepTo(f, 112, 1);  // 11.25: both waves cover the medium; marker 40 is at its highest
    ASSERT_NEAR(f.clock(), 11.25, 1e-4);
    const QImage img = picture(f);
    const QRect box = frameBox(f);
    auto lineRow = [&](int k) { return px(f.frame1().top() + f.Line4(k).y1()); };
    // The grid itself: a black row across the frame.
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(img.pixel(px(f.frame1().left() + 147 * 5 + 67.5f), lineRow(k)), rgbOf(colours::black)) << k;
    const struct {
        int marker, line;
    } expected[] = {{40, 0}, {20, 4}, {60, 4}, {10, 2}, {30, 2}, {50, 2}, {70, 2}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.marker);
        const int x = px(f.frame1().left() + 147 * e.marker + 67.5f);
        const auto [top, bottom] = extent(img, x, box.adjusted(0, -4, 0, 4), rgbOf(colours::magenta));
        ASSERT_GE(top, 0);
        EXPECT_NEAR((top + bottom) / 2.0, lineRow(e.line), 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StandingWaveInTheWindow, ::testing::Values("sup_ondes", "sup_ondes2"));

}  // namespace
}  // namespace ondes::qt
