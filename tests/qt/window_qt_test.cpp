// Windows belong to the user between two placements by the screen: moved or resized, a window
// stays where it was put; the menu opens maximized once and is otherwise left as the user left it.
#include "experiments/menu.h"
#include "experiments/propagation/form1.h"
#include "qt_fixture.h"

namespace ondes::qt {
namespace {

struct Windows : QtFixture {};

TEST_F(Windows, AMovedScreenStaysWhereItWasPutThroughStepsAndTicks) {
    struct Row {
        const char* screen;
        bool departRebuilds;
    } rows[] = {{"Form1", false}, {"Form3", true}, {"Form5", true}, {"sup_ondes", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen);
        Form& f = openFromMenu<Form>(r.screen);
        FormWindow& w = window(f);
        const QSize display = w.screen()->geometry().size();
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(w.frameGeometry().size(), display);
        // The user moves the window and makes it smaller.
        w.move(120, 45);
        w.resize(500, 400);
        settle(f);
        const QRect placed = w.frameGeometry();
        EXPECT_EQ(f.left(), placed.x() * 15.0f);
        EXPECT_EQ(f.top(), placed.y() * 15.0f);
        EXPECT_EQ(f.width(), placed.width() * 15.0f);
        EXPECT_EQ(f.height(), placed.height() * 15.0f);
        const char* step = f.name() == "Form1" ? "cmd_pasàpas" : "Cmd_pasàpas";
        const char* depart = f.name() == "Form1" ? "cmd_depart" : "depart_cmd";
        const char* stop = f.name() == "Form1" ? "cmd_arret" : "arret_cmd";
        for (int n = 0; n < 5; ++n) press(ScreenSession::control(f, step));
        EXPECT_EQ(w.frameGeometry(), placed);
        if (!r.departRebuilds) {
            press(ScreenSession::control(f, depart));
            const long long from = presenter.ticks();
            ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.ticks() >= from + 5; }, 3000));
            press(ScreenSession::control(f, stop));
            settle(f);
            EXPECT_EQ(w.frameGeometry(), placed);
        } else {
            // A rebuild places the window again: it covers the display.
            press(ScreenSession::control(f, depart));
            settle(f);
            press(ScreenSession::control(f, stop));
            EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(0, 0));
            EXPECT_EQ(w.frameGeometry().size(), display);
        }
        press(ScreenSession::control(f, f.name() == "Form1" ? "Cmd_menu" : "fin_cmd"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tk.close(*tk.find("menu"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Windows, TheMenuOpensMaximizedOnceAndRestoresToItsDesignSize) {
    auto& first = open<Form1>("Form1");
    press(*first.Cmd_menu);
    auto& m = static_cast<menu&>(*tk.find("menu"));
    FormWindow& w = window(m);
    settle(m);
    EXPECT_TRUE(w.isMaximized());
    w.showNormal();
    settle(m);
    EXPECT_EQ(w.frameGeometry(), pxRect({60, 450, 4680, 3090}));  // the design's outer size and place
    // The teacher moves it, opens a screen and comes back: it is where they left it.
    w.move(200, 100);
    settle(m);
    const QRect left = w.frameGeometry();
    QTest::mouseClick(w.widgetFor(*m.Option7), Qt::LeftButton);
    auto* f = dynamic_cast<Form1*>(tk.find("Form1"));
    ASSERT_NE(f, nullptr);
    settle(*f);
    press(*f->Cmd_menu);
    settle(m);
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.frameGeometry(), left);
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace ondes::qt
