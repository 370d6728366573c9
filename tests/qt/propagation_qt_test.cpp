// The wave train and the longitudinal wave in real windows, opened from the menu: what the
// windows show after some steps.

#include "experiments/menu.h"
#include "experiments/propagation/form1.h"
#include "experiments/propagation/form2.h"
#include "experiments/propagation/form3.h"
#include "qt_fixture.h"

namespace ondes::qt {
namespace {

struct FromMenu : QtFixture {
    template <class F>
    F& choose(OptionButton* menu::*entry) {
        auto& start = open<Form1>("Form1");
        press(*start.Cmd_menu);
        auto& m = static_cast<menu&>(*tk.find("menu"));
        press(*(m.*entry));
        auto* f = dynamic_cast<F*>(tk.loaded().back());
        EXPECT_NE(f, nullptr);
        settle(*f);
        return *f;
    }
};

TEST_F(FromMenu, EbranlementShowsRedMarkersWhereTheyBelong) {
    auto& f = choose<Form2>(&menu::Option2);
    EXPECT_EQ(window(f).windowTitle(), QString::fromUtf8("ébranlement"));
    f.speedBar().setValue(50);
    for (int n = 0; n < 60; ++n) press(*f.Cmd_pasapas);  // the front is past marker 46
    ASSERT_GT(f.front(), 147 * 46);
    const QImage img = picture(f);
    for (int i : {0, 5, 6, 7, 45, 46, 47, 80 - 1}) {
        SCOPED_TRACE(i);
        const Shape& s = f.Shape1(i);
        const QRgb seen = img.pixel(centre(f.frame1(), s.left(), s.top(), s.width(), s.height()));
        EXPECT_EQ(seen, rgbOf(i == 6 || i == 46 ? colours::red : colours::green));
    }
    // Where the red markers stood at rest there is only the frame now.
    const Shape& six = f.Shape1(6);
    ASSERT_GT(std::abs(six.top() - 3127.5f), 300);
    EXPECT_EQ(img.pixel(centre(f.frame1(), six.left(), 3127.5f, 135, 135)), rgbOf(colours::lightCyan));
}

TEST_F(FromMenu, LongitudinalWaveCrowdsTheBarsOnTheReferenceLines) {
    auto& f = choose<Form3>(&menu::Option8);
    EXPECT_EQ(window(f).windowTitle(), QString("Ondes longitudinales"));
    f.speedBar().setValue(100);
    for (int n = 0; n < 26; ++n) press(*f.Cmd_pasapas);  // clock 5.008: a whole period on
    const QImage img = picture(f);
    // Along a row through the bars, count the stroke pixels near each reference line and
    // halfway between two lines.
    const int y = px(f.frame1().top() + 2600);
    auto strokes = [&](double from, double to) {
        int n = 0;
        for (int x = px(f.frame1().left() + from); x < px(f.frame1().left() + to); ++x) {
            const QRgb c = img.pixel(x, y);
            if (c == rgbOf(colours::red) || c == rgbOf(colours::green)) ++n;
        }
        return n;
    };
    for (double line : {1470.0, 4410.0, 7350.0}) {
        SCOPED_TRACE(line);
        const int dense = strokes(line - 400, line + 400);
        const int sparse = strokes(line + 1470 - 400, line + 1470 + 400);
        EXPECT_GT(dense, sparse * 3 / 2);
        EXPECT_GT(sparse, 0);
    }
    // The green layers show green; the frame clips what lies beyond it.
    const Shape& green = f.Shape1(50);
    EXPECT_EQ(img.pixel(px(f.frame1().left() + green.left()), y), rgbOf(colours::green));
    const QRect frameBox = pxRect(f.frame1().rect());
    EXPECT_EQ(img.pixel(frameBox.right() + 3, y), rgbOf(colours::lightCyan));  // the form, no bar
}

}  // namespace
}  // namespace ondes::qt
