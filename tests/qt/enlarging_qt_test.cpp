// Enlarging the running program for a projector: F11 fits the designs to the monitor, Ctrl +
// plus and minus step, Ctrl + 0 and "Taille normale" go back. What the window then shows is what
// a program started at that scale shows, and the design's picture comes back exactly; the
// animation goes on through it. Needs a monitor larger than the designs.
#include <QFontInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include "experiments/menu.h"
#include "context_menu.h"
#include "qt_fixture.h"
#include "frontends/qt/widgets/enlarging.h"
#include "frontends/qt/export/picture.h"
#include "experiments/protocol/experiment_screen.h"
#include "x11_settle.h"

namespace ondes::qt {
namespace {

TEST(EnlargingScales, TheFitAndTheStepsStayWithinTheMonitor) {
    const struct {
        QSize monitor;
        double fit;
    } fits[] = {
        {{1920, 1080}, 1.8},  {{1366, 768}, 1.28}, {{1024, 768}, 1.28}, {{1200, 1600}, 1.5},
        {{2560, 1080}, 1.8},  {{800, 600}, 1},     {{640, 480}, 1},     {{}, 1},
    };
    for (const auto& f : fits) EXPECT_DOUBLE_EQ(fitScale(f.monitor), f.fit) << f.monitor.width() << " x " << f.monitor.height();
    const struct {
        double now, fit, up, down;
    } steps[] = {
        {1, 1.8, 1.25, 1},     {1.25, 1.8, 1.5, 1},  {1.75, 1.8, 1.8, 1.5}, {1.8, 1.8, 1.8, 1.75},
        {1.28, 1.28, 1.28, 1.25}, {1, 1, 1, 1},      {2, 4, 2.5, 1.75},     {4, 4, 4, 3.5},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.now);
        EXPECT_DOUBLE_EQ(largerScale(s.now, s.fit), s.up);
        EXPECT_DOUBLE_EQ(smallerScale(s.now), s.down);
    }
}

struct Enlarging : QtFixture {
    double fit = 1;
    void SetUp() override {
        fit = fitScale(QGuiApplication::primaryScreen()->geometry().size());
        if (fit <= 1) GTEST_SKIP() << "needs a monitor larger than the designs";
    }
    // The window, once what a change asked for has been drawn.
    QImage shown(const Form& f) {
        settle(f);
        // Always of the active window, which draws its focus mark: activation comes after the
        // exposure (later still on a busy machine), and a closed popup does not give it back
        // on every platform.
        window(f).activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window(f)));
        for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            Exposures none;
            settleWithServer(none);
        }
        return picture(f).convertToFormat(QImage::Format_RGB32);
    }
    // A key as a user types it: to the control that has the focus, which leaves it to the form.
    void type(const Form& f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == &window(f) ? target : &window(f), key, mods);
    }
    static int differing(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return -1;
        int n = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
        }
        return n;
    }
};

/// Right-clicks the frame and chooses the entry of that text once the menu is open; notes the
/// size of the menu's text.
void chooseFromFrameMenu(QWidget& frame, const QString& entry, qreal* textSize = nullptr) {
    whenMenuOpens([entry, textSize](QMenu& menu) {
        if (textSize) *textSize = QFontInfo(menu.font()).pointSizeF();
        choose(menu, entry);
    });
    rightClick(frame);
}

TEST_F(Enlarging, F11ShowsWhatAProgramStartedAtTheFitShowsAndCtrl0TheDesign) {
    presenter.setScale(fit);
    const QImage started = shown(openFromMenu<ExperimentScreen>("sup_ondes"));
    while (!tk.loaded().empty()) tk.close(*tk.loaded().front());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    presenter.setScale(1);

    auto& f = openFromMenu<ExperimentScreen>("sup_ondes");
    const QImage design = shown(f);
    ASSERT_GT(differing(design, started), 10000);  // the test proves something
    QWidget& frame = *window(f).widgetFor(f.frame1());
    const FrameSnapshot pictures = takeSnapshot(frame, {}, pictureSizes(designSizeOf(frame), QSize(1440, 1080)));
    ASSERT_EQ(pictures.images.size(), 2u);
    type(f, Qt::Key_F11);
    EXPECT_DOUBLE_EQ(presenter.scale(), fit);
    EXPECT_EQ(window(f).frameGeometry(), window(f).screen()->geometry());  // it covers the monitor still
    EXPECT_EQ(differing(shown(f), started), 0);
    // The frame's pictures are of its design, at the sizes asked, whatever the window's scale.
    const FrameSnapshot enlarged = takeSnapshot(frame, {}, pictureSizes(designSizeOf(frame), QSize(1440, 1080)));
    ASSERT_EQ(enlarged.images.size(), pictures.images.size());
    for (std::size_t i = 0; i < pictures.images.size(); ++i) EXPECT_EQ(enlarged.images[i], pictures.images[i]) << i;
    EXPECT_EQ(enlarged.frameSize, pictures.frameSize);
    type(f, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(presenter.scale(), 1);
    EXPECT_EQ(differing(shown(f), design), 0);
    // F11 again is the fit; and again, the design.
    type(f, Qt::Key_F11);
    EXPECT_EQ(differing(shown(f), started), 0);
    type(f, Qt::Key_F11);
    EXPECT_EQ(differing(shown(f), design), 0);
}

TEST_F(Enlarging, TheFramesMenuEnlargesAndGoesBack) {
    auto& f = openFromMenu<ExperimentScreen>("Form1");
    const QImage design = shown(f);
    qreal designText = 0, enlargedText = 0;
    chooseFromFrameMenu(*window(f).widgetFor(f.frame1()), QString::fromUtf8("Agrandir pour le vidéoprojecteur"), &designText);
    EXPECT_DOUBLE_EQ(presenter.scale(), fit);
    const QImage enlarged = shown(f);
    const QWidget& frame = *window(f).widgetFor(f.frame1());
    const QRect designed = pxRect(f.frame1().rect());
    EXPECT_NEAR(frame.width(), designed.width() * fit, 1);
    EXPECT_NEAR(frame.height(), designed.height() * fit, 1);
    EXPECT_GT(differing(enlarged, design), 10000);
    chooseFromFrameMenu(*window(f).widgetFor(f.frame1()), QString::fromUtf8("Taille normale"), &enlargedText);
    // Qt's own menus grow with the windows, as the rest of the program does.
    EXPECT_NEAR(enlargedText, designText * fit, 0.5);
    EXPECT_DOUBLE_EQ(presenter.scale(), 1);
    EXPECT_EQ(differing(shown(f), design), 0);
}

TEST_F(Enlarging, ACursorFollowsTheMouseInDesignTwips) {
    auto& f = openFromMenu<ExperimentScreen>("Form1");
    type(f, Qt::Key_F11);
    type(f, Qt::Key_M);
    ASSERT_TRUE(f.instruments().shown());
    QWidget& frame = *window(f).widgetFor(f.frame1());
    const float from = f.instruments().cursorX(0);
    const QPoint at(int(std::lround(px(from) * fit)) + 1, 200);
    const QPoint to = at + QPoint(108, 0);  // 60 design pixels at 1.8
    QTest::mousePress(&frame, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), frame.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    QTest::mouseRelease(&frame, Qt::LeftButton, {}, to);
    EXPECT_NEAR(f.instruments().cursorX(0), from + 108 / fit * 15, 15);
}

TEST_F(Enlarging, TheStepsGrowTheWholeProgramAndTheAnimationGoesOn) {
    auto& f = openFromMenu<ExperimentScreen>("sup_signal");
    const Control& depart = ScreenSession::control(f, "depart_cmd");
    press(depart);
    QTest::qWait(100);
    ASSERT_TRUE(f.timer1().enabled());
    const QRect button = window(f).widgetFor(depart)->geometry();
    double last = 1;
    for (int n = 0; n < 8; ++n) {  // beyond the fit: it stops there
        const double clock = f.clock();
        const long long ticks = presenter.ticks();
        type(f, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_GE(presenter.scale(), last);
        EXPECT_LE(presenter.scale(), fit);
        last = presenter.scale();
        QTest::qWait(100);
        EXPECT_GT(presenter.ticks(), ticks);
        EXPECT_GT(f.clock(), clock);
    }
    EXPECT_DOUBLE_EQ(presenter.scale(), fit);
    const QRect grown = window(f).widgetFor(depart)->geometry();
    EXPECT_NEAR(grown.left(), button.left() * fit, 1);
    EXPECT_NEAR(grown.width(), button.width() * fit, 1);
    // The menu beneath follows the same scale.
    Form& menu = *tk.find("menu");
    EXPECT_DOUBLE_EQ(window(menu).scale(), fit);
    type(f, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(presenter.scale(), fit);
    type(f, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window(f).widgetFor(depart)->geometry(), button);
    EXPECT_TRUE(f.timer1().enabled());
}

}  // namespace
}  // namespace ondes::qt
