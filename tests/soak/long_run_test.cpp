// Eight hours of a lesson at 60 steps a second, on every screen, at the designed speed and at
// the scroll bar's maximum, stepped headlessly: positions stay finite, the periodic screens
// still move, and each step still advances the clock by about its increment.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "tests/support/screen_session.h"

namespace ondes {
namespace {

constexpr long steps = 8L * 3600 * 60;  // 1,728,000

struct Lesson {
    const char* screen;
    const char* depart;
    bool periodic;  // the wave goes on for ever; the pulse screens end after one passage
    bool singleClock;
    bool atMax;
};

void PrintTo(const Lesson& r, std::ostream* os) { *os << r.screen << (r.atMax ? " at max" : " at 4"); }

std::vector<Lesson> runs() {
    const Lesson screens[] = {
        {"Form1", "cmd_depart", true, false, false},      {"Form2", "cmd_depart", true, false, false},
        {"Form3", "depart_cmd", true, true, false},       {"Form4", "depart_cmd", false, true, false},
        {"Form5", "depart_cmd", false, true, false},      {"Form6", "depart_cmd", false, true, false},
        {"sup_signal", "depart_cmd", false, true, false}, {"sup_ondes", "depart_cmd", true, true, false},
        {"sup_ondes2", "depart_cmd", true, true, false},
    };
    std::vector<Lesson> all;
    for (Lesson r : screens) {
        all.push_back(r);
        r.atMax = true;
        all.push_back(r);
    }
    return all;
}

std::vector<float> positions(const Form& f) {
    std::vector<float> v;
    for (auto& c : f.controls()) {
        if (c->kind() != Kind::Shape) continue;
        const auto& s = static_cast<const Shape&>(*c);
        v.push_back(s.left());
        v.push_back(s.top());
    }
    return v;
}

struct LongRun : ::testing::TestWithParam<Lesson>, ScreenSession {};

TEST_P(LongRun, EightHoursOfSteps) {
    const Lesson& r = GetParam();
    auto& f = open<ExperimentScreen>(r.screen);
    HScrollBar& bar = f.speedBar();
    bar.setValue(r.atMax ? bar.max() : 4);
    tk.click(control(f, r.depart));
    for (long n = 1; n < steps; ++n) tk.tick(now += 1000.0 / 60);
    const std::vector<float> before = positions(f);
    const double clockBefore = f.clock();
    tk.tick(now += 1000.0 / 60);
    const std::vector<float> after = positions(f);
    for (float p : after) ASSERT_TRUE(std::isfinite(p));
    ASSERT_TRUE(std::isfinite(f.clock()));
    EXPECT_EQ(after != before, r.periodic);  // the pulse screens ended long ago

    // One step's advance of the clock, against the increment it should add.
    const double increment = r.singleClock ? static_cast<float>(bar.value() / 500.0) : bar.value() / 500.0;
    const double advance = f.clock() - clockBefore, error = std::abs(advance - increment) / increment;
    std::cout << "[ figures  ] " << r.screen << " at speed " << bar.value() << ": clock " << f.clock() << ", one step adds "
              << advance << " for " << increment << " (" << 100 * error << " %)\n";
    EXPECT_GT(advance, 0);
    // A single-precision clock this far on holds its value to half a unit in the last place:
    // where that is more than 3 % of a step, the step is as near as single precision gets.
    const double halfUlp = r.singleClock ? std::ldexp(1.0, std::ilogb(static_cast<float>(f.clock())) - 24) : 0;
    if (halfUlp / increment <= 0.03) {
        EXPECT_LE(error, 0.03);
    } else {
        EXPECT_LE(std::abs(advance - increment), halfUlp);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LongRun, ::testing::ValuesIn(runs()), [](const auto& info) {
    return std::string(info.param.screen) + (info.param.atMax ? "_AtMaximum" : "_AtDesignedSpeed");
});

}  // namespace
}  // namespace ondes
