// Each tick repaints only what changed. After many steps, what the window holds must be, pixel
// for pixel, what a full repaint of the same state draws: on every screen, at full speed.
#include "experiments/menu.h"
#include "qt_fixture.h"
#include "experiments/protocol/experiment_screen.h"
#include "toolkit/form.h"
#include "x11_settle.h"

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
    // On an X server the frame's last parts go on a connection of its own, which a read of the
    // window on Qt's does not wait for: on a busy machine it would read the picture before them.
    for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        Exposures exposures;
        settleWithServer(exposures);
    }
    // The full repaint is of the whole window, so that it lies on the same device pixels as
    // the window's own picture at any scale, siblings in front of the frame included; both are
    // compared over the frame, in device pixels.
    QWidget* frame = window(f).widgetFor(f.frame1());
    const qreal ratio = window(f).devicePixelRatioF();
    const QImage shown = picture(f).convertToFormat(QImage::Format_RGB32);
    const QImage repainted = window(f).grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), repainted.size());
    const QRect area = QRectF(QPointF(frame->mapTo(&window(f), QPoint(0, 0))) * ratio, QSizeF(frame->size()) * ratio)
                           .toAlignedRect() & shown.rect();
    const QImage held = shown.copy(area), full = repainted.copy(area);
    ASSERT_FALSE(held.isNull());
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

// Level and upright lines of one width, standing at every place a device pixel can fall
// between, in a frame of markers (which paints straight to the X server where it can) and on
// the form, both ways: each is as thick, in device pixels, as its width times the scale.
class RuledFrame final : public Form {
public:
    static constexpr int lines = 12;
    explicit RuledFrame(Toolkit& tk) : Form(tk, "RuledFrame", {.caption = "lignes", .at = {0, 0, 9000, 6750}}) {
        Frame& box = frame("Frame1", {.at = {105, 105, 8400, 6000}});
        shape("Shape1", {.at = {150, 150, 135, 135}, .shape = 3, .backStyle = 1}, &box);
        // 7 and 9 pixels apart: at 1.25, 1.5 or 1.8 they fall at every place between device pixels.
        for (int i = 0; i < lines; ++i) {
            const int width = 1 + i % 2;
            const float y = 600 + i * 7 * 15.0f, x = 4200 + i * 9 * 15.0f;
            level.push_back(&line("Level" + std::to_string(i),
                                  {.x1 = 600, .y1 = y, .x2 = 3600, .y2 = y, .borderColor = colours::red, .borderWidth = width}, &box));
            upright.push_back(&line("Upright" + std::to_string(i),
                                    {.x1 = x, .y1 = 600, .x2 = x, .y2 = 3600, .borderColor = colours::red, .borderWidth = width}, &box));
        }
        onForm = &line("OnForm", {.x1 = 300, .y1 = 6375, .x2 = 6000, .y2 = 6375, .borderColor = colours::red, .borderWidth = 1});
    }
    std::vector<Line*> level, upright;
    Line* onForm;
};

struct LineWidths : QtFixture, ::testing::WithParamInterface<bool> {
    void TearDown() override { qunsetenv("ONDES_QT_PAINTING"); }
};

TEST_P(LineWidths, ALevelOrUprightLineIsAsThickWhereverItStands) {
    if (GetParam()) qputenv("ONDES_QT_PAINTING", "1");
    RuledFrame f(tk);
    FormWindow w(f, tk);
    w.showInFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        Exposures exposures;
        settleWithServer(exposures);
    }
    const QImage shown = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = w.devicePixelRatioF();
    const QRgb red = rgbOf(colours::red);
    const QPoint frameAt = pxRect(f.level[0]->container()->rect()).topLeft();
    // Pixels of the lines' colour across a line at its middle, in device pixels, from 3 pixels before it to 5
    // after it: no other line lies there.
    auto thickness = [&](QPoint beside, bool down) {
        QPoint p = (QPointF(beside) * ratio).toPoint();
        int n = 0;
        for (int step = 0; step < qRound(8 * ratio) && shown.rect().contains(p); ++step, down ? p.ry()++ : p.rx()++) {
            n += shown.pixel(p) == red;
        }
        return n;
    };
    for (int i = 0; i < RuledFrame::lines; ++i) {
        SCOPED_TRACE(i);
        const int expected = std::max(1, qRound((1 + i % 2) * ratio));
        const Line& l = *f.level[i];
        EXPECT_EQ(thickness(frameAt + QPoint(px(l.x1() + l.x2()) / 2, px(l.y1()) - 3), true), expected) << "level";
        const Line& u = *f.upright[i];
        EXPECT_EQ(thickness(frameAt + QPoint(px(u.x1()) - 3, px(u.y1() + u.y2()) / 2), false), expected) << "upright";
    }
    EXPECT_EQ(thickness(QPoint(px(3000), px(f.onForm->y1()) - 3), true), std::max(1, qRound(ratio))) << "on the form";
}

INSTANTIATE_TEST_SUITE_P(BothWays, LineWidths, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThroughQt" : "Direct"; });

INSTANTIATE_TEST_SUITE_P(EveryScreen, RegionRepaint,
                         ::testing::ValuesIn(everyScreen()));

}  // namespace
}  // namespace ondes::qt
