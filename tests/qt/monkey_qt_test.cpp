// Any press, in any order, at any speed, and closing windows at any moment: the program
// never crashes, never leaves a timer or a window behind a form that is gone.
#include <QScrollBar>
#include <random>

#include "qt_fixture.h"

namespace ondes::qt {
namespace {

struct Monkey : QtFixture {
    std::mt19937 rng{20261222};
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::vector<QWidget*> pressable() {
        std::vector<QWidget*> out;
        for (Form* f : tk.loaded()) {
            for (auto& c : f->controls()) {
                if (c->kind() == Kind::CommandButton || c->kind() == Kind::OptionButton) {
                    if (QWidget* w = presenter.window(*f)->widgetFor(*c)) out.push_back(w);
                }
            }
        }
        return out;
    }
    void checkInvariants() {
        for (Form* f : tk.loaded()) {
            FormWindow* w = presenter.window(*f);
            ASSERT_NE(w, nullptr) << f->name();
            EXPECT_EQ(w->isVisible(), f->shown()) << f->name();
        }
        int visible = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) visible += w->isVisible();
        EXPECT_EQ(visible, static_cast<int>(tk.loaded().size()));
        if (tk.loaded().empty()) {
            EXPECT_FALSE(tk.anyTimerEnabled());
        }
    }
};

TEST_F(Monkey, ThousandRandomActionsLeaveNothingBehind) {
    tk.start(startupForm);
    int restarts = 0;
    for (int n = 0; n < 1000; ++n) {
        SCOPED_TRACE(n);
        if (tk.ended()) {
            ++restarts;
            tk.start(startupForm);
        }
        const int action = pick(10);
        if (action < 6) {
            auto widgets = pressable();
            QWidget* w = widgets[static_cast<std::size_t>(pick(static_cast<int>(widgets.size())))];
            if (action == 5) {
                QTest::mouseDClick(w, Qt::LeftButton);
            } else {
                QTest::mouseClick(w, Qt::LeftButton);
            }
        } else if (action == 6) {
            Form* f = tk.loaded()[static_cast<std::size_t>(pick(static_cast<int>(tk.loaded().size())))];
            presenter.window(*f)->close();
        } else if (action == 7) {
            for (QScrollBar* bar : presenter.window(*tk.loaded().back())->findChildren<QScrollBar*>()) {
                bar->setValue(pick(bar->maximum() + 1));
            }
        } else {
            QTest::qWait(pick(40));  // let the timers tick
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        checkInvariants();
        if (HasFailure()) return;
    }
    EXPECT_GT(restarts, 0);  // the sequence went through the program's end at least once
}

}  // namespace
}  // namespace ondes::qt
