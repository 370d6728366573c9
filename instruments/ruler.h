/** \file ruler.h
 *  \brief A school ruler over the frame: graduated in millimetres, numbered every centimetre,
 *  20 cm across or 11 cm upright. Dragged anywhere; a click turns it a quarter turn.
 */
#pragma once

#include <vector>

#include "drawing_kit.h"

namespace ondes {

class Ruler {
public:
    static constexpr double lengthAcross = 20, lengthUp = 11;  ///< cm, horizontal and upright

    explicit Ruler(instrument_kit::Kit& kit);
    /// Writes its controls: shown or hidden, at its place.
    void place(bool shown);

    float left() const { return x_; }
    float top() const { return y_; }
    bool upright() const { return upright_; }
    bool contains(float x, float y) const;
    /// Taken by the hand at (x, y), then moved there: some of it stays within the frame.
    void grab(float x, float y);
    void dragTo(float x, float y);
    /// A click at (x, y) turns it a quarter turn about that point.
    void turnAbout(float x, float y);
    /// Until the hand moves it, it stands just above `top` (the readout's): so it starts clear
    /// of the readout's words, and stays so as the readout grows.
    void keepAbove(float top);

    Shape& body() const { return *body_; }
    const std::vector<Line*>& ticks() const { return ticks_; }
    const std::vector<Label*>& numbers() const { return numbers_; }

private:
    Frame& frame_;
    Shape* body_ = nullptr;
    std::vector<Line*> ticks_;
    std::vector<Label*> numbers_;
    float x_ = 60, y_ = 0;
    bool upright_ = false;
    bool moved_ = false;  // by the hand
    float grabX_ = 0, grabY_ = 0;
};

}  // namespace ondes
