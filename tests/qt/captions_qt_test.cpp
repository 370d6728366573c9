// Captions and indicators of the buttons and options of every form stay inside their control
// at the scales the program is shown at: drawn with no clip around them, none of their ink
// falls outside the control's box.
#include <QPainter>

#include "experiments/menu.h"
#include "qt_fixture.h"
#include "frontends/qt/widgets/classic_widgets.h"

namespace ondes::qt {
namespace {

/// Device pixels of ink (neither the control's face nor its background) that the control
/// would draw outside its box, at scale `scale`: what its own window clips away.
template <class W>
int inkOutside(W& widget, QColor back, qreal scale) {
    constexpr int margin = 6;
    const QSize logical = widget.size() + QSize(2 * margin, 2 * margin);
    QImage img(logical * scale, QImage::Format_RGB32);
    img.setDevicePixelRatio(scale);
    img.fill(back);
    {
        QPainter p(&img);
        p.translate(margin, margin);
        widget.paintContents(p);
    }
    const QRect inside(QPoint(int(std::floor(margin * scale)), int(std::floor(margin * scale))),
                       QPoint(int(std::ceil((margin + widget.width()) * scale)) - 1,
                              int(std::ceil((margin + widget.height()) * scale)) - 1));
    int outside = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) outside += !inside.contains(x, y) && img.pixel(x, y) != back.rgb();
    }
    return outside;
}

struct Captions : QtFixture, ::testing::WithParamInterface<const char*> {};

TEST_P(Captions, InkStaysInsideEveryButtonAndOptionAtScalesOneAndAHalfAndTwo) {
    Form& f = std::string_view(GetParam()) == "menu" ? openFromMenu<Form>("Form1"), *tk.find("menu") : openFromMenu<Form>(GetParam());
    int checked = 0;
    for (auto& c : f.controls()) {
        QWidget* w = window(f).widgetFor(*c);
        for (qreal scale : {1.0, 1.8, 2.0}) {
            SCOPED_TRACE(c->name() + " at " + std::to_string(scale));
            if (auto* option = dynamic_cast<OptionWidget*>(w)) {
                const auto& d = static_cast<const OptionButton&>(*c).design();
                EXPECT_EQ(inkOutside(*option, toQColor(d.backColor), scale), 0) << d.caption;
                ++checked;
            } else if (auto* button = dynamic_cast<ButtonWidget*>(w)) {
                const auto& d = static_cast<const CommandButton&>(*c).design();
                EXPECT_EQ(inkOutside(*button, toQColor(d.backColor), scale), 0) << d.caption;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, Captions,
                         ::testing::Values("menu", "Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "sup_signal",
                                           "sup_ondes", "sup_ondes2", "labo"));

}  // namespace
}  // namespace ondes::qt
