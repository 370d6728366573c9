// The focus in real windows: every control the keyboard reaches, buttons, option buttons and
// the speed bar, shows a mark while it has the focus.
#include "qt_fixture.h"

namespace ondes::qt {
namespace {

struct FocusMarks : QtFixture {};

TEST_F(FocusMarks, EveryControlTheKeyboardReachesShowsWhenItHasTheFocus) {
    for (const char* screen : {"Form1", "sup_ondes"}) {
        SCOPED_TRACE(screen);
        auto& f = openFromMenu<ExperimentScreen>(screen);
        FormWindow& w = window(f);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        int reached = 0;
        for (auto& c : f.controls()) {
            QWidget* widget = w.widgetFor(*c);
            if (!widget || widget->focusPolicy() == Qt::NoFocus) continue;
            SCOPED_TRACE(c->name());
            ++reached;
            const QRect at(widget->mapTo(&w, QPoint()), widget->size());
            w.widgetFor(f.frame1())->setFocus();  // a frame takes no focus: nothing has it
            widget->clearFocus();
            const QImage without = picture(f).copy(at);
            widget->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(widget->hasFocus());
            EXPECT_NE(picture(f).copy(at), without) << "no mark of the focus";
        }
        EXPECT_GE(reached, 4);
        tk.close(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace ondes::qt
