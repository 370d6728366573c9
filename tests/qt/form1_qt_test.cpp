// The transverse-wave screen in a real window: press its buttons, move its scroll bar, and
// read the colours the window shows at the markers' centres.
#include <QScrollBar>

#include "experiments/propagation/form1.h"
#include "qt_fixture.h"

namespace ondes::qt {
namespace {

struct Form1Window : QtFixture {
    Form1& f = open<Form1>("Form1");

    QRgb markerCentre(const QImage& img, int i) {
        const Shape& s = f.Shape1(i);
        return img.pixel(centre(f.frame1(), s.left(), s.top(), s.width(), s.height()));
    }
    static QRgb expectedFill(int i) {
        if (i == 6 || i == 46) return rgbOf(colours::red);
        if (i == 26 || i == 66) return rgbOf(colours::yellow);
        return rgbOf(colours::green);
    }
    void expectMarkersShown() {
        const QImage img = picture(f);
        for (int i = 0; i <= 79; ++i) {  // 80 stands just beyond the frame's edge, clipped
            SCOPED_TRACE(i);
            EXPECT_EQ(markerCentre(img, i), expectedFill(i));
        }
    }
};

TEST_F(Form1Window, OpensAsATitledWindowCoveringTheDisplay) {
    FormWindow& w = window(f);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QString("propagation"));
    const QRect screen = w.screen()->geometry();
    EXPECT_EQ(w.frameGeometry().size(), screen.size());
    EXPECT_EQ(f.width(), screen.width() * 15.0f);
    expectMarkersShown();
}

TEST_F(Form1Window, CaptionsAndFontsAreTheDesigns) {
    struct Row {
        const CommandButton* b;
        const char* caption;
        int pixelSize;
        bool bold;
    } rows[] = {{f.cmd_depart, "départ", 16, true},
                {f.cmd_arret, "arrêt", 18, false},
                {f.cmd_pasapas, "pas à pas", 18, false},
                {f.Cmd_menu, "Retour au menu", 16, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        auto* b = qobject_cast<QAbstractButton*>(window(f).widgetFor(*r.b));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(b->font().family(), QString("Liberation Sans"));
        EXPECT_EQ(b->font().pixelSize(), r.pixelSize);  // a point is 20 twips, 4/3 pixel
        EXPECT_EQ(b->font().bold(), r.bold);
        EXPECT_EQ(b->geometry(), pxRect(r.b->rect()));
        // The face shows the design's light orange.
        EXPECT_EQ(b->grab().toImage().pixel(b->width() / 2, 6), rgbOf(colours::lightOrange));
    }
}

TEST_F(Form1Window, TheFrameCoversWhatLiesUnderItOnTheForm) {
    const QImage img = picture(f);
    // Line2 (red, 4 px) runs at Top 600 across the frame's rectangle: not seen.
    EXPECT_EQ(img.pixel(qt::px(5500), qt::px(600)), rgbOf(colours::lightCyan));
    // The lambda label under the frame neither.
    EXPECT_EQ(img.pixel(qt::px(4900), qt::px(250)), rgbOf(colours::lightCyan));
    // Line1(1) runs down the window's left edge, left of the frame.
    EXPECT_EQ(img.pixel(0, qt::px(3000)), rgbOf(colours::red));
    // The red lines reach the frame's lower edge; the yellow Line3(0) starts 120 twips down.
    EXPECT_EQ(img.pixel(qt::px(100 + 949.5f), qt::px(6400)), rgbOf(colours::red));
    EXPECT_EQ(img.pixel(qt::px(100 + 3889.5f), qt::px(60)), rgbOf(colours::lightCyan));
    EXPECT_EQ(img.pixel(qt::px(100 + 3889.5f), qt::px(1000)), rgbOf(colours::yellow));
}

TEST_F(Form1Window, PressingStepShowsTheWave) {
    press(*f.cmd_pasapas);
    EXPECT_DOUBLE_EQ(f.clock(), 0.008);
    EXPECT_GT(std::abs(f.Shape1(20).top() - 2747.5f), 2000);  // far off the straight row
    expectMarkersShown();
}

TEST_F(Form1Window, EveryPressIsOneStepAlsoWhenTheyComeAsDoubleClicks) {
    auto* b = window(f).widgetFor(*f.cmd_pasapas);
    for (int n = 0; n < 5; ++n) QTest::mouseClick(b, Qt::LeftButton);
    // The window system reports the second press of a quick pair as a double click.
    for (int n = 0; n < 5; ++n) {
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
        QTest::mouseDClick(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
    }
    EXPECT_NEAR(f.clock(), 15 * 0.008, 1e-12);
}

TEST_F(Form1Window, TheKeyboardPressesTheFocusedButton) {
    QWidget* b = window(f).widgetFor(*f.cmd_pasapas);
    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_Return);
    QTest::keyClick(b, Qt::Key_Enter);
    EXPECT_NEAR(f.clock(), 3 * 0.008, 1e-12);
}

TEST_F(Form1Window, TheScrollBarSetsTheSpeed) {
    auto* bar = qobject_cast<QScrollBar*>(window(f).widgetFor(f.speedBar()));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 50);
    EXPECT_EQ(bar->pageStep(), 4);
    EXPECT_EQ(bar->value(), 4);
    const QPoint rightArrow(bar->width() - 4, bar->height() / 2), trough(bar->width() * 3 / 4, bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, rightArrow);  // the arrow's small change
    EXPECT_EQ(f.speedBar().value(), 5);
    QTest::mouseClick(bar, Qt::LeftButton, {}, trough);  // the trough's large change
    EXPECT_EQ(f.speedBar().value(), 9);
    // The keyboard reaches it by Tab from the last button, and moves it the way the arrows point.
    FormWindow& w = window(f);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.widgetFor(*f.Cmd_menu)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(f.speedBar().value(), 8);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(f.speedBar().value(), 9);
    press(*f.cmd_pasapas);  // uses the increment read at load
    press(*f.cmd_pasapas);
    EXPECT_DOUBLE_EQ(f.clock(), 0.008 + 9 / 500.0);
    QTest::keyClick(bar, Qt::Key_Home);
    press(*f.cmd_pasapas);
    const double t = f.clock();
    press(*f.cmd_pasapas);
    EXPECT_EQ(f.clock(), t);
}

TEST_F(Form1Window, RunningTicksAndRepaintsAtMostOncePerTick) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    QWidget* frame = window(f).widgetFor(f.frame1());
    frame->installEventFilter(&counter);
    press(*f.cmd_depart);
    const long long ticks0 = presenter.ticks();
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.ticks() - ticks0 >= 10; }, 5000));
    press(*f.cmd_arret);
    QCoreApplication::processEvents();
    const long long ticks = presenter.ticks() - ticks0;
    EXPECT_NEAR(f.clock(), ticks * 0.008, 1e-9);
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, ticks + 2);
    // Stopped: the clock stands and the frame clock goes quiet.
    const double t = f.clock();
    QTest::qWait(100);
    EXPECT_EQ(f.clock(), t);
}

TEST_F(Form1Window, ClosingTheWindowUnloadsTheFormAndStopsItsTimer) {
    press(*f.cmd_depart);
    window(f).close();
    EXPECT_TRUE(tk.loaded().empty());
    EXPECT_TRUE(tk.ended());
    EXPECT_FALSE(tk.anyTimerEnabled());
    const long long ticks = presenter.ticks();
    QTest::qWait(100);
    EXPECT_LE(presenter.ticks(), ticks + 1);
}

}  // namespace
}  // namespace ondes::qt
