// Any press, in any order, at any speed, the speed bar anywhere and dragged while running,
// windows closed at any moment: the program never crashes, handles one event at a time,
// leaves no timer or window behind a form that is gone, and ends exactly when its last form
// goes. The sequence is seeded: a failure prints its seed, and ONDES_MONKEY_SEED replays it.
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cstdlib>
#include <random>

#include "qt_fixture.h"
#include "experiments/protocol/experiment_screen.h"

namespace ondes::qt {
namespace {

unsigned seedFromEnvironment() {
    const char* s = std::getenv("ONDES_MONKEY_SEED");
    return s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : 20261222u;
}

struct Monkey : QtFixture {
    const unsigned seed = seedFromEnvironment();
    std::mt19937 rng{seed};
    double now = 0;
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::vector<QWidget*> widgetsOf(Kind kind) {
        std::vector<QWidget*> out;
        for (Form* f : tk.loaded()) {
            for (auto& c : f->controls()) {
                if (c->kind() != kind) continue;
                QWidget* w = presenter.window(*f)->widgetFor(*c);
                if (w && w->isVisible()) out.push_back(w);
            }
        }
        return out;
    }
    template <class T>
    T* any(const std::vector<T*>& v) {
        return v.empty() ? nullptr : v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))];
    }
    void dragThumb(QScrollBar* bar) {
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = Qt::Horizontal;
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.pageStep = bar->pageStep();
        opt.singleStep = bar->singleStep();
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
        const QPoint from = thumb.center(), to(pick(bar->width()), from.y());
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        for (int k = 1; k <= 4; ++k) {
            QTest::mouseMove(bar, from + (to - from) * k / 4);
            tk.tick(now += 1000.0 / 60);  // the animation goes on under the drag
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    }
    void act() {
        const int action = pick(100);
        if (action < 45) {
            QWidget* w = any(widgetsOf(action < 30 ? Kind::CommandButton : Kind::OptionButton));
            if (!w) return;
            if (action % 9 == 0) {
                QTest::mouseDClick(w, Qt::LeftButton);
            } else {
                QTest::mouseClick(w, Qt::LeftButton);
            }
        } else if (action < 50) {
            if (Form* f = any(tk.loaded())) presenter.window(*f)->close();
        } else if (action < 60) {
            if (auto* bar = static_cast<QScrollBar*>(any(widgetsOf(Kind::HScrollBar)))) {
                const int ends[] = {0, bar->maximum(), pick(bar->maximum() + 1)};
                bar->setValue(ends[pick(3)]);
            }
        } else if (action < 65) {
            if (auto* bar = static_cast<QScrollBar*>(any(widgetsOf(Kind::HScrollBar)))) dragThumb(bar);
        } else if (action < 99) {
            for (int k = pick(6); k >= 0; --k) tk.tick(now += 1000.0 / 60);
        } else {
            QTest::qWait(pick(30));  // the real frame clock too
        }
    }
    void checkInvariants() {
        EXPECT_EQ(tk.refusedEvents(), 0);  // one event at a time
        int screens = 0;
        bool menuLoaded = false;
        for (Form* f : tk.loaded()) {
            FormWindow* w = presenter.window(*f);
            ASSERT_NE(w, nullptr) << f->name();
            EXPECT_EQ(w->isVisible(), f->shown()) << f->name();
            if (f->name() == "menu") {
                menuLoaded = true;
                continue;
            }
            ++screens;
            auto* screen = dynamic_cast<ExperimentScreen*>(f);
            ASSERT_NE(screen, nullptr);
            EXPECT_TRUE(std::isfinite(screen->clock()));
            for (auto& c : f->controls()) {
                if (c->kind() != Kind::Shape) continue;
                const auto& s = static_cast<const Shape&>(*c);
                ASSERT_TRUE(std::isfinite(s.left()) && std::isfinite(s.top())) << f->name() << " " << s.name();
            }
        }
        EXPECT_LE(screens, 1);  // at most the menu and one experiment screen
        EXPECT_LE(tk.loaded().size(), menuLoaded ? 2u : 1u);
        int visible = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) visible += w->isVisible();
        EXPECT_EQ(visible, static_cast<int>(tk.loaded().size()));  // no window behind a form that is gone
        // Only a loaded, running screen keeps the frame clock going.
        if (!tk.anyTimerEnabled()) {
            EXPECT_FALSE(presenter.clockRunning());
        }
        // The program ends exactly when its last form goes.
        EXPECT_EQ(tk.ended(), tk.loaded().empty());
    }
};

TEST_F(Monkey, TenThousandRandomActionsLeaveNothingBehind) {
    SCOPED_TRACE(testing::Message() << "replay with ONDES_MONKEY_SEED=" << seed);
    tk.start(startupForm);
    int restarts = 0, screensOpened = 0;
    std::string last;
    for (int n = 0; n < 10000; ++n) {
        SCOPED_TRACE(n);
        if (tk.ended()) {
            ++restarts;
            tk.start(startupForm);
        }
        act();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        checkInvariants();
        if (HasFailure()) return;
        const std::string front = tk.loaded().empty() ? "" : tk.loaded().back()->name();
        if (front != last && front != "menu" && !front.empty()) ++screensOpened;
        last = front;
    }
    // The sequence went through the program's end, and into the screens, many times.
    EXPECT_GT(restarts, 10);
    EXPECT_GT(screensOpened, 100);
}

}  // namespace
}  // namespace ondes::qt
