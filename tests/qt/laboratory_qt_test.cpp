// The laboratory in its real window: a setting moved while the string stands still shows its
// value at once, and the mouse takes the source end and moves the string with it.
#include <QMouseEvent>
#include <QScrollBar>

#include "experiments/laboratory/laboratory.h"
#include "qt_fixture.h"

namespace ondes::qt {
namespace {

struct LaboratoryWindow : QtFixture {
    // The pixels of a control's box in what the window system holds, against a full repaint.
    static QImage part(const QImage& window, const BoxControl& c) { return window.copy(pxRect(c.rect())); }
};

TEST_F(LaboratoryWindow, ASettingMovedWhileStoppedShowsItsValueAndItsWavelengthAtOnce) {
    auto& f = openFromMenu<Laboratory>(laboratoryScreen);
    ASSERT_FALSE(f.timer1().enabled());
    const QImage before = picture(f);
    auto* bar = qobject_cast<QScrollBar*>(window(f).widgetFor(*f.HScroll5));
    ASSERT_NE(bar, nullptr);
    bar->setValue(lab::celerity.bar(3));  // as a drag of its thumb does
    EXPECT_EQ(f.celerity(), 3);
    EXPECT_EQ(f.Label8->caption(), "λ = v·T = 3,00 × 4,00 = 12,00 cm");
    const QImage shown = picture(f), repainted = window(f).grab().toImage().convertToFormat(shown.format());
    for (const Label* l : {f.Label5, f.Label8}) {
        SCOPED_TRACE(l->name());
        EXPECT_NE(part(shown, *l), part(before.convertToFormat(shown.format()), *l)) << "not repainted";
        EXPECT_EQ(part(shown, *l), part(repainted, *l));
    }
}

TEST_F(LaboratoryWindow, TheMouseTakesTheSourceEndAndTheStringFollows) {
    LabSettings s;
    s.source = SourceKind::Hand;
    s.celerity = 4;
    auto& f = openFromMenu<Laboratory>(laboratoryScreen);
    tk.act(f, [&] { f.apply(s); });
    QWidget& frame = *window(f).widgetFor(f.frame1());
    const QPoint end(px(static_cast<float>(Laboratory::particleX(0))), px(static_cast<float>(f.restLine())));
    QTest::mousePress(&frame, Qt::LeftButton, {}, end);
    EXPECT_TRUE(f.timer1().enabled());
    const QPoint up = end - QPoint(0, 38);  // 38 pixels: 570 twips, 1,005 cm
    QMouseEvent move(QEvent::MouseMove, QPointF(up), frame.mapToGlobal(QPointF(up)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    double now = 0;
    for (int n = 0; n < 10; ++n) tk.tick(now += 1000.0 / 60);
    QTest::mouseRelease(&frame, Qt::LeftButton, {}, up);
    const Medium m = f.medium();
    EXPECT_NEAR(m.displacement(m.chains[0], 0) / twipsPerCm, 570 / twipsPerCm, 1e-4);
    EXPECT_GT(m.displacement(m.chains[0], 3), 0) << "the string did not follow";
}

}  // namespace
}  // namespace ondes::qt
