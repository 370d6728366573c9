// Each tick repaints only what changed. After many steps, what the window holds must be, pixel
// for pixel, what a full repaint of the same state draws: on every screen, at full speed.
#include "app/menu.h"
#include "qt_fixture.h"
#include "screen/experiment_screen.h"
#include "screen/form.h"

namespace ondes::qt {
namespace {

struct RegionRepaint : QtFixture, ::testing::WithParamInterface<std::string_view> {};

TEST_P(RegionRepaint, ManyStepsLeaveTheSamePictureAsAFullRepaint) {
    auto& f = openFromMenu<ExperimentScreen>(GetParam());
    f.speedBar().setValue(f.speedBar().max());
    press(ScreenSession::control(f, f.name() == "Form1" || f.name() == "Form2" ? "cmd_depart" : "depart_cmd"));
    double now = 0;
    for (int n = 0; n < 150; ++n) {
        tk.tick(now += 1000.0 / 60);
        QCoreApplication::processEvents();  // the repaint of this step, into the window
    }
    f.timer1().setEnabled(false);
    tk.tick(now += 1000.0 / 60);
    QWidget* frame = window(f).widgetFor(f.frame1());
    // The frame's last rows may lie under a sibling (the speed bar, the "Visualiser" frame).
    const QRect area(frame->mapTo(&window(f), QPoint(0, 0)), frame->size() - QSize(0, 2));
    const QImage held = picture(f).copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage full = frame->grab().toImage().copy(QRect(QPoint(0, 0), area.size())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(held.size(), full.size());
    int differ = 0;
    QPoint firstDiffering;
    for (int y = 0; y < held.height(); ++y) {
        for (int x = 0; x < held.width(); ++x) {
            if (held.pixel(x, y) == full.pixel(x, y)) continue;
            if (!differ++) firstDiffering = {x, y};
        }
    }
    EXPECT_EQ(differ, 0) << "first at " << firstDiffering.x() << ", " << firstDiffering.y();
}

TEST_P(RegionRepaint, ATickThatChangesNothingPaintsNothing) {
    auto& f = openFromMenu<ExperimentScreen>(GetParam());
    press(ScreenSession::control(f, f.name() == "Form1" ? "cmd_pasàpas" : "Cmd_pasàpas"));
    f.speedBar().setValue(0);
    press(ScreenSession::control(f, f.name() == "Form1" || f.name() == "Form2" ? "cmd_depart" : "depart_cmd"));
    double now = 0;
    for (int n = 0; n < 3; ++n) {  // départ may rebuild; the steps after it at speed 0 stand still
        tk.tick(now += 1000.0 / 60);
        QCoreApplication::processEvents();
    }
    auto* frame = dynamic_cast<FrameWidget*>(window(f).widgetFor(f.frame1()));
    ASSERT_NE(frame, nullptr);
    const long long pictures = frame->pictures();
    const double clock = f.clock();
    for (int n = 0; n < 30; ++n) {
        tk.tick(now += 1000.0 / 60);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(f.clock(), clock);
    EXPECT_TRUE(f.timer1().enabled());
    EXPECT_EQ(frame->pictures(), pictures);
    // And the count does see a tick that moves something.
    f.speedBar().setValue(f.speedBar().max());
    for (int n = 0; n < 3; ++n) {
        tk.tick(now += 1000.0 / 60);
        QCoreApplication::processEvents();
    }
    EXPECT_GT(frame->pictures(), pictures);
}

// A label's caption written after the window has painted: what the window holds shows the new
// text, as a full repaint draws it, on the form itself and inside a frame.
class CaptionedFrame final : public Form {
public:
    explicit CaptionedFrame(Toolkit& tk) : Form(tk, "CaptionedFrame", {.caption = "caption", .at = {0, 0, 6000, 4500}}) {
        Frame& box = frame("Frame1", {.at = {300, 300, 4500, 3000}});
        inFrame = &label("Label1", {.at = {600, 600, 2400, 375}, .caption = "vitesse", .font = fonts::sans12}, &box);
        onForm = &label("Label2", {.at = {300, 3600, 2400, 375}, .caption = "vitesse", .font = fonts::sans12});
    }
    Label* inFrame;
    Label* onForm;
};

struct CaptionRepaint : QtFixture {};

TEST_F(CaptionRepaint, ACaptionChangeOnALabelRepaintsIt) {
    CaptionedFrame f(tk);
    FormWindow w(f, tk);
    w.showInFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
    auto held = [&] {
        for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
        return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QRect inFrame = pxRect(f.inFrame->rect()).translated(pxRect(f.inFrame->container()->rect()).topLeft());
    const QRect onForm = pxRect(f.onForm->rect());
    const QImage before = held();
    for (Label* l : {f.inFrame, f.onForm}) l->setCaption("vitesse : 12 m/s");
    w.sync();
    const QImage after = held();
    const QImage full = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QRect& box : {inFrame, onForm}) {
        SCOPED_TRACE(box.y());
        EXPECT_NE(after.copy(box), before.copy(box));
        EXPECT_EQ(after.copy(box), full.copy(box));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, RegionRepaint,
                         ::testing::ValuesIn(experimentScreens()));

}  // namespace
}  // namespace ondes::qt
