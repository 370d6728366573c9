/** \file drawing_kit.h
 *  \brief What every instrument draws with: its colours and typefaces, and the way it adds its
 *  controls to the screen's form, hidden and kept within the frame's etched border.
 */
#pragma once

#include <string>

#include "toolkit/form.h"

namespace ondes::instrument_kit {

inline constexpr Colour silver = 0x00C0C0C0;  // the chronophotograph's earlier places
inline constexpr Colour markM = colours::blue;
inline constexpr Colour markN = 0x000080FF;  // orange
inline constexpr Colour cursorColour = colours::darkPurple;
inline constexpr Colour rulerColour = 0x00C0FFFF;  // pale yellow, a school ruler
inline constexpr Colour gridColour = 0x00D8D8D8;

inline const Font readoutFont{"MS Sans Serif", 10, true};
inline const Font smallFont{"MS Sans Serif", 7.5f, false};
inline const Font helpFont{"MS Sans Serif", 10, false};
inline const Font lambdaFont{"MS Sans Serif", 12, true};

inline constexpr float frameBorder = 30;  // the frame's etched border, two pixels: the instruments stay within it

/// Within the frame's border.
Rect innerOf(const Frame& f);
/// Where two rectangles meet; empty (zero width or height) where they do not.
Rect meeting(const Rect& a, const Rect& b);
bool contains(const Rect& r, float x, float y);
/// Writes Visible only when it changes, so that a hidden instrument costs a step nothing.
void setShownIf(Control& c, bool on);

/// Adds an instrument's controls to the form, hidden, and clipped within the frame's border
/// when they sit in the frame: over everything already there, or under the chains (and the
/// chronophotograph's earlier places), where a box that would hide the wave lets the markers
/// show over it.
struct Kit {
    Form& form;
    Frame& frame;
    Rect inner;
    const Control* chains = nullptr;  ///< what the controls put under the chains go before

    Kit(Form& f, Frame& fr) : form(f), frame(fr), inner(innerOf(fr)) {}
    Line& line(const LineDesign& d);
    Label& label(LabelDesign d);
    /// A label whose box is not filled: only its text shows over what lies under it.
    Label& seeThroughLabel(LabelDesign d, std::string name = "mesure_texte");
    Shape& shape(std::string name, const ShapeDesign& d);
    Line& lineUnderChains(const LineDesign& d);
    Shape& shapeUnderChains(std::string name, const ShapeDesign& d);

private:
    Control& hidden(Control& c);
};

}  // namespace ondes::instrument_kit
