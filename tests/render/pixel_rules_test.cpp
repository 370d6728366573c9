// The rules both front ends paint and name by.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "commands/frame_menu.h"
#include "render/pixel_rules.h"

namespace ondes {
namespace {

// Every pixel the fills cover, and whether any is covered twice.
std::pair<std::set<std::pair<int, int>>, bool> covered(const Fill* fills, int n, Colour only) {
    // Pixels are gathered in a set so that the shape covered can be compared whatever fills it was
    // cut into.
    std::set<std::pair<int, int>> pixels;
    bool twice = false;
    for (int i = 0; i < n; ++i) {
        // One colour is looked at a time, so an inside laid over the border is not taken for an
        // overlap.
        if (fills[i].colour != only) continue;
        for (int y = fills[i].box.top; y < fills[i].box.bottom; ++y) {
            // The insert has to stand before the "or": with the flag first, nothing more would be
            // inserted after the first pixel found twice, and the set would come out short.
            for (int x = fills[i].box.left; x < fills[i].box.right; ++x) twice = !pixels.insert({x, y}).second || twice;
        }
    }
    return {pixels, twice};
}

TEST(PixelRules, ABoxsBorderIsARingOfItsWidthCentredOrInside) {
    const Colour border = 0x0000FF, back = 0x00FF00;
    struct Case {
        int borderStyle, backStyle, width;
        PixelBox outer;  // what the border's outside edge must be
    } cases[] = {
        {1, 0, 1, {10, 10, 30, 20}}, {1, 1, 3, {9, 9, 31, 21}}, {1, 0, 4, {8, 8, 32, 22}}, {6, 0, 3, {10, 10, 30, 20}},
        {6, 1, 2, {10, 10, 30, 20}},
    };
    // In the cases of style 1 the border reaches half its width outside the box, rounded down:
    // width 3 goes 1 pixel out and 2 in, width 4 goes 2 each way. In those of style 6 it stays
    // inside, whatever the width.
    for (const Case& c : cases) {
        ShapeLook s;
        s.box = {10, 10, 30, 20};
        s.borderStyle = c.borderStyle;
        s.backStyle = c.backStyle;
        s.borderWidth = c.width;
        s.borderColor = border;
        s.backColor = back;
        Fill fills[5];
        const int n = boxFills(s, fills);
        const auto [ring, twice] = covered(fills, n, border);
        const PixelBox inner = c.outer.grown(-c.width);
        // For the open border of width 4, the outside is 24 by 14 and the hole 16 by 6, so 336 -
        // 96 = 240 pixels are expected.
        int expected = 0;
        for (int y = c.outer.top; y < c.outer.bottom; ++y) {
            for (int x = c.outer.left; x < c.outer.right; ++x) {
                const bool inside = x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom;
                // Filled boxes lay their inside over a whole border box; open ones only the ring.
                if (!inside || c.backStyle == 1) {
                    ++expected;
                    EXPECT_TRUE(ring.count({x, y})) << c.borderStyle << "/" << c.width << " at " << x << "," << y;
                }
            }
        }
        // The loop finds missing pixels; equal counts also rule out extra ones, in the hole or
        // beyond the outer edge.
        EXPECT_EQ(static_cast<int>(ring.size()), expected) << c.borderStyle << "/" << c.width;
        if (c.backStyle == 0) {
            EXPECT_FALSE(twice) << "the sides of an open box overlap";
        }
        const auto [fill, again] = covered(fills, n, back);
        // For the filled box of width 3 the inside runs from 12, 12 to 28, 18, which is 96 pixels.
        // An open box must have no pixel of the back colour.
        EXPECT_EQ(static_cast<int>(fill.size()), c.backStyle == 1 ? inner.width() * inner.height() : 0);
    }
}

TEST(PixelRules, AShapeThinnerThanItsBorderIsAllBorder) {
    ShapeLook s;
    s.box = {10, 10, 12, 30};
    s.borderWidth = 4;
    s.borderStyle = 1;
    Fill fills[5];
    ASSERT_EQ(boxFills(s, fills), 1);
    // Half of 4 is added on each side, so the box of 2 by 22 becomes 6 by 26. Taking the full
    // width off again would leave the inside with its right edge before its left, so one fill does
    // for all.
    EXPECT_EQ(fills[0].box, (PixelBox{8, 8, 14, 32}));
    // Once a stroke box is given, it is filled as it stands and the width of 4 no longer widens
    // it.
    s.stroke = {10, 10, 11, 30};
    ASSERT_EQ(boxFills(s, fills), 1);
    EXPECT_EQ(fills[0].box, s.stroke);
}

TEST(PixelRules, LevelAndUprightLinesAreFillsSlantedOnesAreNot) {
    struct Case {
        PixelPoint from, to;
        int width;
        PixelBox fill;
    } cases[] = {
        {{10, 5}, {30, 5}, 1, {10, 5, 30, 6}},  {{30, 5}, {10, 5}, 1, {10, 5, 30, 6}}, {{10, 5}, {30, 5}, 4, {10, 3, 30, 7}},
        {{7, 2}, {7, 12}, 3, {6, 2, 9, 12}},    {{7, 12}, {7, 2}, 2, {6, 2, 8, 12}},   {{0, 0}, {10, 10}, 1, {}},
        {{4, 4}, {4, 4}, 1, {}},
    };
    // A line starts half its width, rounded down, before its coordinate: width 4 at 5 covers 3 to
    // 7, width 3 at 7 covers 6 to 9. Swapping the ends changes nothing, and a slanted line or a
    // single point gives an empty box.
    for (const Case& c : cases) {
        EXPECT_EQ(straightLineFill({c.from, c.to, c.width, 0, {}}), c.fill) << c.from.x << "," << c.from.y << " " << c.width;
    }
}

TEST(PixelRules, FontsAndCaptions) {
    // A point is 20 twips, so 8.25 points are 165 twips, or 11 pixels of 15. At 7.5 twips to the
    // pixel, 12 points give 32, and a tiny size is raised to 1 instead of falling to 0.
    EXPECT_EQ(fontPixels({"MS Sans Serif", 8.25f}), 11);
    EXPECT_EQ(fontPixels({"Arial", 12}, 7.5f), 32);
    EXPECT_EQ(fontPixels({"Arial", 0.1f}), 1);
    // In the Symbol font the letter l is drawn as a lambda, so the text carries the real character
    // and other fonts can show it. The same letter in Arial is left alone.
    EXPECT_EQ(captionText("l = 2 m", {"Symbol", 12, false, true}), "\xCE\xBB = 2 m");
    EXPECT_EQ(captionText("Réflexion l", {"Arial", 12}), "Réflexion l");
}

TEST(FrameMenu, PictureNamesAndTheChronophotographsChoices) {
    EXPECT_EQ(pictureName("propagation", 0.408), "propagation - t = 0,408");
    EXPECT_EQ(pictureName("Superposition de 2 signaux", 6.25), "Superposition de 2 signaux - t = 6,25");
    // A slash would separate folders in a file name, so it becomes a dash.
    EXPECT_EQ(pictureName("a/b", 12), "a-b - t = 12");
    EXPECT_EQ(pictureName("propagation", 1.0004), "propagation - t = 1");

    const auto& choices = chronoChoices();
    ASSERT_EQ(choices.size(), 13u);
    EXPECT_EQ(choices[0].text, "Aucune");
    // The literal is split because a hex escape takes in all the hex digits that follow, and the c
    // and a of the next word would count as such.
    EXPECT_EQ(choices[1].text, "2 instants, 0,25 s d'\xC3\xA9" "cart");
    EXPECT_EQ(choices[12].text, "8 instants, 1 s d'\xC3\xA9" "cart");
    // The entries checked fit three intervals for each number of instants, after the one for none:
    // 4 instants at 0.5 s is 1 + 3 + 1 = 5.
    EXPECT_EQ(choices[5].instants, 4);
    EXPECT_EQ(choices[5].interval, 0.5);
    // None is the setting whatever the interval left behind; any other needs both.
    EXPECT_TRUE(choices[0].current(0, 0.5));
    EXPECT_TRUE(choices[5].current(4, 0.5));
    EXPECT_FALSE(choices[5].current(4, 1.0));
    EXPECT_FALSE(choices[5].current(6, 0.5));
}

}  // namespace
}  // namespace ondes
