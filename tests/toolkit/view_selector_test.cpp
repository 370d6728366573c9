// The "Visualiser" selector of the four superposition screens: each option shows its chains,
// hides the others, and changes nothing else.
#include <gtest/gtest.h>

#include "experiments/protocol/view_selector.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

// One row of expectations: the option's control name, then whether each of the three chains shows
// once it is selected.
struct ViewRow {
    const char* option;
    bool wave1, wave2, sum;
};
const ViewRow viewTable[] = {
    {"Option1", true, false, false}, {"Option2", false, true, false}, {"Option3", true, true, false},
    {"Option4", false, false, true}, {"Option5", true, true, true},
};

struct ViewSelector : ::testing::TestWithParam<const char*>, ScreenSession {
    // Initialised after both bases, so GetParam() and open() can already be used here. The pointer
    // does not own the screen and has to be set again after a reopening.
    SuperpositionScreen* f = &open<SuperpositionScreen>(GetParam());

    OptionButton& option(const char* name) { return static_cast<OptionButton&>(control(*f, name)); }
    // The row must be an element of viewTable itself: the option check compares addresses, so a
    // copy would match no option. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    void expectView(const ViewRow& v) {
        for (int i = 0; i <= 80; ++i) {
            ASSERT_EQ(f->Shape1(i).visible(), v.wave1) << i;
            ASSERT_EQ(f->Shape2(i).visible(), v.wave2) << i;
            ASSERT_EQ(f->Shape3(i).visible(), v.sum) << i;
        }
        EXPECT_TRUE(f->Shape1(81).visible());  // not part of any view
        for (const ViewRow& other : viewTable) EXPECT_EQ(option(other.option).value(), &other == &v) << other.option;
    }
};

TEST_P(ViewSelector, OpensOnTheFullViewAndEachOptionShowsItsChains) {
    expectView(viewTable[4]);
    press(f->depart_cmd);
    tick(20);
    for (const ViewRow& v : viewTable) {
        SCOPED_TRACE(v.option);
        // Taken before the press with no tick in between, so exact float equality is the right
        // comparison.
        const float t = f->clock();
        const std::vector<float> wave1 = tops(f->Shape1);
        press(option(v.option));
        expectView(v);
        // Only visibility: the clock, the timer and the places are as they were.
        EXPECT_EQ(f->clock(), t);
        EXPECT_EQ(tops(f->Shape1), wave1);
        EXPECT_TRUE(f->timer1().enabled());
        // The enabled flag alone would not show that steps still happen; the clock has to advance
        // too.
        tick(5);
        EXPECT_GT(f->clock(), t);
    }
}

TEST_P(ViewSelector, TheViewOutlastsDepartAndGoesWithTheScreen) {
    // Chosen before departing, so a depart that went back to the full view would fail here.
    press(option("Option4"));
    press(f->depart_cmd);
    tick(10);
    expectView(viewTable[3]);
    press(f->fin_cmd);
    // option() and expectView() work through f, so it must point at the newly opened screen.
    f = &open<SuperpositionScreen>(GetParam());
    expectView(viewTable[4]);
}

TEST_P(ViewSelector, HiddenChainsGoOnMovingAndShowAtTheirCurrentPlaces) {
    press(option("Option4"));
    press(f->depart_cmd);
    tick(400);  // the pulses and waves are well into the medium
    const std::vector<float> hidden1 = tops(f->Shape1), hidden2 = tops(f->Shape2);
    press(option("Option3"));
    EXPECT_EQ(tops(f->Shape1), hidden1);
    EXPECT_EQ(tops(f->Shape2), hidden2);
    // Guards against an empty success: if the whole chain were level, the comparisons above could
    // pass without any motion.
    bool displaced = false;
    for (int i = 0; i <= 80; ++i) displaced |= hidden1[i] != hidden1[0];
    EXPECT_TRUE(displaced);
}

// Each of the three tests runs once per screen name, twelve runs in all.
INSTANTIATE_TEST_SUITE_P(Screens, ViewSelector, ::testing::Values("sup_signal", "Form4", "sup_ondes", "sup_ondes2"));

}  // namespace
}  // namespace ondes
