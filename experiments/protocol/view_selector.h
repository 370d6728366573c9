/** \file view_selector.h
 *  \brief The "Visualiser" frame of the four superposition screens: five options, each a view
 *  that shows or hides whole chains. A view changes only Visible: hidden markers go on moving,
 *  and the sum is still computed from them.
 */
#pragma once

#include "chain_screen.h"

namespace ondes {

/// Which chains a view shows: wave 1 (Shape1), wave 2 (Shape2), their sum (Shape3).
struct View {
    bool wave1, wave2, sum;
};

/// Option1 to Option5, in that order.
inline constexpr View views[5] = {
    {true, false, false},  // "Onde 1"
    {false, true, false},  // "Onde 2"
    {true, true, false},   // "Onde 1 et onde 2"
    {false, false, true},  // "Superposition"
    {true, true, true},    // "Onde 1 + onde 2 + superposition", selected at load
};

class SuperpositionScreen : public ChainScreen {
public:
    using ChainScreen::ChainScreen;

    Frame* Frame2 = nullptr;
    OptionButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr;

protected:
    /// Frame2 at the screen's place, its five options inside; only Option3's width differs
    /// from screen to screen.
    void view_selector(Rect frame2, float option3Width);

    void Option1_Click() { apply(views[0]); }
    void Option2_Click() { apply(views[1]); }
    void Option3_Click() { apply(views[2]); }
    void Option4_Click() { apply(views[3]); }
    void Option5_Click() { apply(views[4]); }

private:
    /// Markers 0 to 80 of the three chains, index by index; Shape1(81) is not part of a view.
    void apply(const View& v);
};

}  // namespace ondes
