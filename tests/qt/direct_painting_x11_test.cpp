// On an X display a frame of markers paints straight into memory it shares with the X
// server. What the server then shows must be, pixel for pixel, what Qt's own painting of the
// same state shows: the frame, what stands in front of it (the speed bar on its last row, the
// "Visualiser" frame), and the rest of the window, after many steps at full speed and after
// another window has covered part of it and gone. On a server that cannot share memory
// (ONDES_TEST_NO_SHARED_MEMORY=1, Xvfb without MIT-SHM) the frame paints through Qt instead.
#include <QWidget>

#include "experiments/menu.h"
#include "qt_fixture.h"
#include "experiments/protocol/experiment_screen.h"
#include "x11_settle.h"

namespace ondes::qt {
namespace {

struct DirectPainting : QtFixture, ::testing::WithParamInterface<std::string_view> {
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
    }
    void TearDown() override { qunsetenv("ONDES_QT_PAINTING"); }

    // The whole window after 150 steps at the highest speed, and whether its frame painted directly.
    std::pair<QImage, bool> windowAfterSteps(bool throughQt) {
        if (throughQt) qputenv("ONDES_QT_PAINTING", "1");
        auto& f = openFromMenu<ExperimentScreen>(GetParam());
        qunsetenv("ONDES_QT_PAINTING");
        f.speedBar().setValue(f.speedBar().max());
        // One press of "pas à pas" a step: a running timer would also be ticked by the
        // presenter's own clock whenever events are handled, so the two runs would not see the
        // same number of steps on a loaded machine.
        for (int n = 0; n < 150; ++n) press(*f.stepButton());
        // A window over the middle of the frame, then gone: what it covered is exposed again.
        Exposures exposures;
        {
            QWidget cover(nullptr, Qt::ToolTip);
            const QWidget& frame = *window(f).widgetFor(f.frame1());
            cover.setGeometry(QRect(frame.mapToGlobal(QPoint(frame.width() / 4, frame.height() / 4)), frame.size() / 2));
            cover.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&cover));
            for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return exposures.count > 0; }, 10000)) << "nothing was exposed";
        settleWithServer(exposures);
        const bool direct = dynamic_cast<FrameWidget&>(*window(f).widgetFor(f.frame1())).paintsDirectly();
        QImage shown = picture(f).convertToFormat(QImage::Format_RGB32);
        while (!tk.loaded().empty()) tk.close(*tk.loaded().front());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return {shown, direct};
    }
};

TEST_P(DirectPainting, ShowsWhatQtsOwnPaintingShows) {
    const auto [direct, paintedDirectly] = windowAfterSteps(false);
    const auto [qt, paintedByQt] = windowAfterSteps(true);
    EXPECT_EQ(paintedDirectly, qEnvironmentVariableIntValue("ONDES_TEST_NO_SHARED_MEMORY") == 0);
    EXPECT_FALSE(paintedByQt);
    ASSERT_EQ(direct.size(), qt.size());
    int differ = 0;
    QPoint first;
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            if (direct.pixel(x, y) != qt.pixel(x, y) && !differ++) first = {x, y};
        }
    }
    EXPECT_EQ(differ, 0) << "first at " << first.x() << ", " << first.y();
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, DirectPainting,
                         ::testing::ValuesIn(everyScreen()));

}  // namespace
}  // namespace ondes::qt
