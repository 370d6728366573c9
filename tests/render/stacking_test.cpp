// How a container's controls stand over one another (render/stacking.h): what every front end
// draws in that order, and what the pointer reaches first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/stacking.h"
#include "toolkit/headless.h"

namespace ondes {
namespace {

// A frame that holds, in design order: a panel, a label half over it, a shape over the label,
// a slanted line, a button; and a label of the form beside the frame.
struct Layers final : Form {
    Frame* frame;
    Shape* panel;
    Label* caption;
    Shape* cover;
    Line* stroke;
    CommandButton* button;
    Label* outside;

    explicit Layers(Toolkit& tk) : Form(tk, "layers", {}) {
        frame = &this->Form::frame("frame", {.at = {1500, 1500, 6000, 4500}});
        panel = &shape("panel", {.at = {0, 0, 3000, 3000}, .backStyle = 1}, frame);
        caption = &label("caption", {.at = {2000, 300, 2000, 600}, .caption = "2"}, frame);
        button = &this->Form::button("button", {.at = {3600, 3600, 1200, 600}}, {}, frame);
        cover = &shape("cover", {.at = {3000, 0, 1500, 1500}, .backStyle = 1}, frame);
        stroke = &line("stroke", {.x1 = 0, .y1 = 4000, .x2 = 3000, .y2 = 4300, .borderWidth = 3}, frame);
        outside = &label("outside", {.at = {0, 0, 1200, 300}});
    }
};

struct Stacking : ::testing::Test {
    HeadlessPresenter presenter;
    Toolkit tk{{}, presenter};
    Layers f{tk};
};

TEST_F(Stacking, WindowlessInDesignOrderLabelsAmongShapesAndWindowedOverThem) {
    EXPECT_EQ(windowlessIn(f, f.frame), (std::vector<const Control*>{f.panel, f.caption, f.cover, f.stroke}));
    EXPECT_EQ(windowedIn(f, f.frame), (std::vector<const Control*>{f.button}));
    EXPECT_EQ(windowlessIn(f, nullptr), (std::vector<const Control*>{f.outside}));
    EXPECT_EQ(windowedIn(f, nullptr), (std::vector<const Control*>{f.frame}));
}

TEST_F(Stacking, ThePointerReachesWhatStandsTopmost) {
    struct Case {
        const char* where;
        float x, y;
        const Control* expected;
    };
    const Case cases[] = {
        {"the panel alone", 500, 500, f.panel},
        {"the label over the panel", 2500, 500, f.caption},
        {"the later shape over the label", 3500, 500, f.cover},
        {"below the shape", 3500, 1600, nullptr},
        {"the button over everything", 3700, 3700, f.button},
        {"on the line", 1500, 4150, f.stroke},
        {"within its half width and a pixel", 1500, 4150 + 35, f.stroke},
        {"beside the line", 1500, 4150 + 70, nullptr},
        {"nothing", 5500, 500, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(topmostAt(f, f.frame, c.x, c.y), c.expected) << c.where;
}

TEST_F(Stacking, HiddenClippedAndRefusedControlsAreLookedThrough) {
    f.cover->setVisible(false);
    EXPECT_EQ(topmostAt(f, f.frame, 3500, 500), f.caption);
    f.caption->setClip({2000, 300, 1000, 600});  // only its left half shows
    EXPECT_EQ(topmostAt(f, f.frame, 3500, 500), nullptr);
    EXPECT_EQ(topmostAt(f, f.frame, 2500, 500), f.caption);
    // What a drag may take: the label is looked through to the panel under it.
    EXPECT_EQ(topmostAt(f, f.frame, 2500, 500, [](const Control& c) { return c.kind() == Kind::Shape; }), f.panel);
}

TEST_F(Stacking, WhichOfTwoStandsOver) {
    struct Case {
        const char* why;
        const Control *upper, *lower;
        bool over;
    };
    const Case cases[] = {
        {"later in design order", f.cover, f.panel, true},
        {"earlier in design order", f.panel, f.cover, false},
        {"a label among the shapes", f.caption, f.panel, true},
        {"a window over a later windowless control", f.button, f.stroke, true},
        {"a windowless control under an earlier window", f.stroke, f.button, false},
        {"what a frame holds over the form's own label", f.panel, f.outside, true},
        {"the form's own label under the frame", f.outside, f.frame, false},
        {"the frame under what it holds", f.frame, f.panel, false},
        {"what it holds over the frame", f.panel, f.frame, true},
        {"one and the same", f.panel, f.panel, true},
    };
    for (const Case& c : cases) EXPECT_EQ(standsOver(f, *c.upper, *c.lower), c.over) << c.why;
}

}  // namespace
}  // namespace ondes
