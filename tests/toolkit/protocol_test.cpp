// The common controls on every screen while it runs: "départ" again, and "pas à pas".
#include <gtest/gtest.h>

#include "tests/support/screen_session.h"

namespace ondes {
namespace {

struct Screen {
    const char* name;
    const char* depart;
    const char* step;
    bool resumes;        // "départ" only starts the timer, where the clock stands
    bool showsItself;    // init_scene ends by showing the form: it comes to the front
    double firstStep;    // what one step adds at the designed speed: 4 / 500, single or double
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

constexpr double single = 0.008f, doubled = 0.008;  // the step in single and in double precision

const Screen screens[] = {
    {"Form1", "cmd_depart", "cmd_pasàpas", true, false, doubled},
    {"Form2", "cmd_depart", "Cmd_pasàpas", false, false, doubled},
    {"Form3", "depart_cmd", "Cmd_pasàpas", false, true, single},
    {"Form4", "depart_cmd", "Cmd_pasàpas", false, true, single},
    {"Form5", "depart_cmd", "Cmd_pasàpas", false, true, single},
    {"Form6", "depart_cmd", "Cmd_pasàpas", false, true, single},
    {"sup_signal", "depart_cmd", "Cmd_pasàpas", false, true, single},
    {"sup_ondes", "depart_cmd", "Cmd_pasàpas", false, true, single},
    {"sup_ondes2", "depart_cmd", "Cmd_pasàpas", false, true, single},
};

struct WhileRunning : ::testing::TestWithParam<Screen>, ScreenSession {
    const Screen& s = GetParam();
    ExperimentScreen& f = open<ExperimentScreen>(s.name);
    void press(const char* name) { tk.click(control(f, name)); }
};

TEST_P(WhileRunning, DepartResumesOrRestartsFromTimeZeroWithoutStopping) {
    press(s.depart);
    tick(10);
    const double t = f.clock();
    ASSERT_GT(t, 0);
    press(s.depart);
    EXPECT_TRUE(f.timer1().enabled());
    EXPECT_EQ(f.clock(), s.resumes ? t : 0);
    tick();
    EXPECT_DOUBLE_EQ(f.clock(), (s.resumes ? t : 0) + s.firstStep);
}

TEST_P(WhileRunning, PasAPasStopsAndMovesExactlyOneStep) {
    press(s.depart);
    tick(10);
    const double t = f.clock();
    press(s.step);
    EXPECT_FALSE(f.timer1().enabled());
    EXPECT_NEAR(f.clock() - t, s.firstStep, 1e-6);
    const double stepped = f.clock();
    tick(5);
    EXPECT_EQ(f.clock(), stepped);  // stopped
}

TEST_P(WhileRunning, DepartBringsAScreenThatShowsItselfToTheFront) {
    tk.show(tk.find("menu"));  // the menu comes over the screen
    ASSERT_EQ(presenter.front(), "menu");
    press(s.depart);
    EXPECT_EQ(presenter.front(), s.showsItself ? s.name : "menu");
}

INSTANTIATE_TEST_SUITE_P(Screens, WhileRunning, ::testing::ValuesIn(screens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ondes
