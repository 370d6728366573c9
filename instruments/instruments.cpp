#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ondes {

namespace {

using namespace colours;

constexpr Colour silver = 0x00C0C0C0;  // the chronophotograph's earlier places
constexpr Colour markM = blue;
constexpr Colour markN = 0x000080FF;  // orange
constexpr Colour cursorColour = darkPurple;
constexpr Colour rulerColour = 0x00C0FFFF;  // pale yellow, a school ruler
constexpr Colour gridColour = 0x00D8D8D8;

const Font readoutFont{"MS Sans Serif", 10, true};
const Font smallFont{"MS Sans Serif", 7.5f, false};
const Font helpFont{"MS Sans Serif", 10, false};
const Font lambdaFont{"MS Sans Serif", 12, true};

constexpr float lineHeight = 240;  // twips, a line of the readout's font
constexpr float rulerMargin = 120;  // twips before the ruler's 0 and after its last mark
constexpr float rulerBreadth = 450;
constexpr float graphWidth = 4800, graphHeight = 2400;
constexpr float plotLeft = 480, plotRight = 150, plotTop = 240, plotBottom = 300;  // the graph's margins
constexpr float grabDistance = 120;  // how near a cursor a press takes it, twips
constexpr float clickSlack = 45;     // a press that moves less is a click
constexpr float frameBorder = 30;    // the frame's etched border, two pixels: the instruments stay within it

// Within the frame's border.
Rect innerOf(const Frame& f) { return {frameBorder, frameBorder, f.width() - 2 * frameBorder, f.height() - 2 * frameBorder}; }

Rect meeting(const Rect& a, const Rect& b) {
    const float left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const float right = std::min(a.left + a.width, b.left + b.width), bottom = std::min(a.top + a.height, b.top + b.height);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

void setShownIf(Control& c, bool on) {
    if (c.visible() != on) c.setVisible(on);
}

// The help's last line tells how to open the frame's menu: also by a long press where the
// device has a touch screen.
const char* const helpText =
    "Touches et souris\n"
    "M : afficher ou masquer les mesures\n"
    "Page suivante : pas à pas\n"
    "Page précédente : chronomètre (départ, arrêt)\n"
    "B ou « . » : départ ou arrêt de l'animation\n"
    "F1 : cette aide ; Échap ou un clic : la fermer\n"
    "Glisser la règle, les curseurs 1 et 2 ou le graphique pour les déplacer ;\n"
    "un clic sur la règle la tourne d'un quart de tour.\n"
    "Un clic sur une particule la marque (M, puis N) ; un second clic l'efface.\n";
const char* const menuByMouse = "Clic droit sur le cadre : mesures, chronophotographie, images, données.";
const char* const menuByTouch = "Clic droit ou appui long sur le cadre : mesures, chronophotographie, images, données.";

bool touchScreen = false;

std::string helpCaption() { return std::string(helpText) + (touchScreen ? menuByTouch : menuByMouse); }

}  // namespace

std::string frenchNumber(double v, int decimals) {
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;  // no "-0,00"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    std::string s = buffer;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

Instruments::Instruments(Form& form, Frame& frame, const HScrollBar& speedBar, const Medium& layout)
    : form_(form), frame_(frame), speedBar_(speedBar), medium_(layout) {
    const float fw = frame.width(), fh = frame.height();
    // However far the ruler, a cursor or the graph is taken, the frame's border stays whole.
    const Rect inner = innerOf(frame);
    // The chronophotograph lies under the live chains: before the first chain's first marker.
    const Control* under = &(*layout.chains.front().markers)(0);
    const MediumChain& followed = layout.followed();
    for (int k = 0; k < maxInstants; ++k) {
        std::vector<Shape*> row;
        for (int i = followed.first; i <= followed.last; ++i) {
            Shape& g = form.addShape("mesure_chrono", {.backStyle = 1, .backColor = silver, .borderColor = silver}, &frame, under);
            g.setVisible(false);
            g.setClip(inner);
            row.push_back(&g);
        }
        ghosts_.push_back(std::move(row));
    }

    auto hidden = [&](Control& c) -> Control& {
        c.setVisible(false);
        if (c.container() == &frame) c.setClip(inner);
        return c;
    };
    auto line = [&](const LineDesign& d) { return &static_cast<Line&>(hidden(form.addLine("mesure_trait", d, &frame))); };
    auto label = [&](LabelDesign d) { return &static_cast<Label&>(hidden(form.addLabel("mesure_texte", std::move(d), &frame))); };

    rulerY_ = fh - 1500;
    rulerBody_ = &static_cast<Shape&>(hidden(form.addShape("mesure_regle", {.backStyle = 1, .backColor = rulerColour}, &frame)));
    for (int k = 0; k <= static_cast<int>(rulerLengthAcross) * 10; ++k) ticks_.push_back(line({}));
    for (int n = 0; n <= static_cast<int>(rulerLengthAcross); ++n) {
        numbers_.push_back(label({.at = {0, 0, 300, 190}, .caption = std::to_string(n), .backColor = rulerColour, .font = smallFont}));
    }

    cursorX_ = {fw * 0.3f, fw * 0.6f};
    for (std::size_t k = 0; k < 2; ++k) {
        cursors_[k] = line({.borderColor = cursorColour, .borderWidth = 2});
        cursorNames_[k] = label({.at = {0, 60, 200, 240}, .caption = std::to_string(k + 1), .backColor = frame.backColor(),
                                 .foreColor = cursorColour, .font = readoutFont});
    }
    // The lambda mark over the cursors, which may cross its caption.
    lambdaLine_ = line({.borderColor = red, .borderWidth = 2});
    for (Line*& e : lambdaEnds_) e = line({.borderColor = red, .borderWidth = 2});
    lambdaLabel_ = label({.at = {0, 30, 2200, 270}, .backColor = frame.backColor(), .foreColor = red, .font = lambdaFont});

    for (std::size_t k = 0; k < 2; ++k) {
        rings_[k] = &static_cast<Shape&>(hidden(form.addShape(
            "mesure_marque", {.shape = 3, .borderColor = k == 0 ? markM : markN, .borderWidth = 3}, &frame)));
        ringNames_[k] = label({.at = {0, 0, 240, 260}, .caption = k == 0 ? "M" : "N", .backColor = frame.backColor(),
                               .foreColor = k == 0 ? markM : markN, .font = readoutFont});
    }

    graphLeft_ = fw - graphWidth - 60;
    graphBody_ = &static_cast<Shape&>(hidden(form.addShape("mesure_graphique", {.backStyle = 1, .backColor = white}, &frame)));
    for (int k = 0; k < 11 + 5; ++k) graphGrid_.push_back(line({.borderColor = gridColour}));
    for (std::size_t c = 0; c < 2; ++c) {
        for (int k = 0; k < graphSegments; ++k) curves_[c].push_back(line({.borderColor = c == 0 ? markM : markN, .borderWidth = 2}));
    }
    const std::string quantity = layout.alongChain ? "x (cm)" : "y (cm)";
    graphLabels_.push_back(label({.at = {0, 0, 900, 220}, .caption = quantity, .backColor = white, .font = smallFont}));
    // The range's two ends, narrow enough to stay left of the plot; the time at its two ends.
    for (float w : {420.0f, 420.0f, 900.0f, 900.0f}) graphLabels_.push_back(label({.at = {0, 0, w, 200}, .backColor = white, .font = smallFont}));
    graphLabels_.push_back(label({.at = {0, 0, 400, 220}, .caption = "M", .backColor = white, .foreColor = markM, .font = readoutFont}));
    graphLabels_.push_back(label({.at = {0, 0, 400, 220}, .caption = "N", .backColor = white, .foreColor = markN, .font = readoutFont}));

    readout_ = label({.at = {60, fh - 60 - lineHeight, 8400, lineHeight}, .backColor = white, .font = readoutFont});
    help_ = label({.at = {(fw - 8200) / 2, (fh - 2700) / 2, 8200, 2700}, .caption = helpCaption(), .backColor = lightOrange, .font = helpFont});

    // The speed factor goes beside the speed bar, or under it where a frame of the form stands
    // beside it (a frame would cover a label of the form).
    Rect at{speedBar.left() + speedBar.width() + 90, speedBar.top() + 60, 3000, 300};
    auto meets = [](const Rect& a, const Rect& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
    };
    for (auto& c : form.controls()) {
        if (c->kind() == Kind::Frame && c->container() == nullptr && c.get() != &frame &&
            meets(at, static_cast<const BoxControl&>(*c).rect())) {
            at = {speedBar.left(), speedBar.top() + speedBar.height() + 15, speedBar.width(), 280};
        }
    }
    speedFactor_ = &static_cast<Label&>(hidden(form.addLabel("mesure_horloge", {.at = at, .backColor = form.backColor(), .font = smallFont}, nullptr)));
}

// ---- Switching ----

void Instruments::setShown(bool on) {
    shown_ = on;
    refresh();
}

void Instruments::setChronophotograph(int instants, double interval) {
    chronoInstants_ = std::clamp(instants, 0, maxInstants);
    if (interval > 0) chronoInterval_ = interval;
    refresh();
}

bool Instruments::helpShown() const { return help_->visible(); }

void Instruments::setHelpShown(bool on) {
    if (on && help_->caption() != helpCaption()) help_->setCaption(helpCaption());
    setShownIf(*help_, on);
}

void Instruments::setTouchScreen(bool on) { touchScreen = on; }

void Instruments::sceneReset(const Medium& medium, double clock) {
    medium_ = medium;
    clock_ = clock;
    record_.reset(medium_);
    stopwatchStart_.reset();
    stopwatchStop_.reset();
    stopwatchRunning_ = false;
    graphStart_ = clock;
    graphRange_ = 0.5;
    forgetGraph();
    refresh();
}

void Instruments::stepped(double clock) {
    clock_ = clock;
    refresh();
}

void Instruments::speedChanged() {
    if (shown_) speedFactor_->setCaption(speedFactorText());
}

// ---- Readings ----

float Instruments::cursorX(int k) const { return cursorX_[static_cast<std::size_t>(k)]; }

double Instruments::cursorDistanceCm() const { return std::fabs(cursorX_[1] - cursorX_[0]) / twipsPerCm; }

void Instruments::setCursor(int k, float x) {
    cursorX_[static_cast<std::size_t>(k)] = std::clamp(x, 0.0f, frame_.width());
    refresh();
}

float Instruments::rulerLeft() const { return rulerX_; }
float Instruments::rulerTop() const { return rulerY_; }

std::optional<double> Instruments::stopwatch() const {
    if (!stopwatchStart_) return std::nullopt;
    return (stopwatchRunning_ ? clock_ : *stopwatchStop_) - *stopwatchStart_;
}

void Instruments::stopwatchPress() {
    if (stopwatchRunning_) {
        stopwatchStop_ = clock_;
        stopwatchRunning_ = false;
    } else {
        stopwatchStart_ = clock_;
        stopwatchRunning_ = true;
    }
    refresh();
}

void Instruments::toggleMark(Mark m) {
    auto it = std::find(marks_.begin(), marks_.end(), m);
    if (it != marks_.end()) {
        marks_.erase(it);
    } else {
        if (marks_.size() == 2) marks_.erase(marks_.begin());
        marks_.push_back(m);
    }
    forgetGraph();
    refresh();
}

std::optional<Instruments::PairReading> Instruments::pair() const {
    if (marks_.size() < 2 || marks_[0].chain != marks_[1].chain) return std::nullopt;
    const MediumChain& c = medium_.chains[static_cast<std::size_t>(marks_[0].chain)];
    PairReading r;
    // Along the medium: between the places where the two particles rest.
    const double x0 = medium_.alongChain ? c.rest(marks_[0].index) + (*c.markers)(marks_[0].index).width() / 2.0
                                         : Medium::centre(c, marks_[0].index);
    const double x1 = medium_.alongChain ? c.rest(marks_[1].index) + (*c.markers)(marks_[1].index).width() / 2.0
                                         : Medium::centre(c, marks_[1].index);
    r.distanceCm = std::fabs(x1 - x0) / twipsPerCm;
    r.delay = delayMeter_.delay(record_, marks_[0].chain, marks_[0].index, marks_[1].index);
    if (r.delay && std::fabs(*r.delay) > 1e-9) r.celerityCmPerS = r.distanceCm / std::fabs(*r.delay);
    return r;
}

std::string Instruments::readout() const {
    const std::string gap = "     ";
    std::string first = "t = " + frenchNumber(clock_, 2) + " s";
    const double lambdaCm = medium_.wavelength / twipsPerCm, v = medium_.celerity() / twipsPerCm;
    if (medium_.periodic) {
        first += gap + "λ = " + frenchNumber(lambdaCm, 2) + " cm" + gap + "T = " + frenchNumber(medium_.period, 2) + " s" + gap +
                 "v = λ / T = " + frenchNumber(v, 2) + " cm/s";
    } else {
        first += gap + "longueur de l'ébranlement = " + frenchNumber(lambdaCm / 2, 2) + " cm" + gap + "v = " + frenchNumber(v, 2) + " cm/s";
    }
    std::string second = "curseurs : Δx = " + frenchNumber(cursorDistanceCm(), 2) + " cm" + gap + "chronomètre : Δt = " +
                         frenchNumber(stopwatch().value_or(0), 2) + " s" + (stopwatchRunning_ ? " …" : "");
    std::string out = first + "\n" + second;
    if (marks_.size() == 1) {
        out += "\nM : particule " + std::to_string(marks_[0].index) + " (cliquer une seconde particule, N)";
    } else if (marks_.size() == 2) {
        out += "\nM (" + std::to_string(marks_[0].index) + ") et N (" + std::to_string(marks_[1].index) + ") : ";
        if (auto p = pair()) {
            out += "d = " + frenchNumber(p->distanceCm, 2) + " cm" + gap;
            if (p->delay && p->celerityCmPerS) {
                out += "τ = " + frenchNumber(std::fabs(*p->delay), 2) + " s" + gap + "v = d / τ = " + frenchNumber(*p->celerityCmPerS, 2) + " cm/s";
            } else {
                out += "τ : en attente du passage de l'onde";
            }
        } else {
            out += "sur deux chaînes différentes";
        }
    }
    return out;
}

std::string Instruments::speedFactorText() const {
    // A step a frame, 60 frames a second: the clock runs Value / 500 * 60 times as fast as time.
    const double factor = speedBar_.value() / 500.0 * 60;
    if (factor == 0) return "horloge arrêtée (vitesse 0)";
    return "horloge : " + frenchNumber(factor, 2) + " s par seconde";
}

Shape& Instruments::ghost(int instant, int i) const {
    return *ghosts_[static_cast<std::size_t>(instant)][static_cast<std::size_t>(i - medium_.followed().first)];
}

float Instruments::graphX(double t) const {
    const double w = graphWidth - plotLeft - plotRight;
    return static_cast<float>(graphLeft_ + plotLeft + (t - graphStart_) / graphSpan * w);
}

float Instruments::graphY(double cm) const {
    const double h = graphHeight - plotTop - plotBottom;
    return static_cast<float>(graphTop_ + plotTop + h / 2 - cm / graphRange_ * h / 2);
}

// ---- The user's hand ----

bool Instruments::inGraph(float x, float y) const {
    return graphBody_->visible() && x >= graphLeft_ && x <= graphLeft_ + graphWidth && y >= graphTop_ && y <= graphTop_ + graphHeight;
}

void Instruments::pointer(PointerAction action, float x, float y) {
    if (action == PointerAction::Press) {
        if (help_->visible()) {
            help_->setVisible(false);
            return;
        }
        if (!shown_) return;
        held_ = Held::Nothing;
        moved_ = false;
        pressX_ = x;
        pressY_ = y;
        for (std::size_t k = 0; k < 2; ++k) {
            if (std::fabs(x - cursorX_[k]) <= grabDistance) {
                held_ = k == 0 ? Held::Cursor0 : Held::Cursor1;
                grabX_ = x - cursorX_[k];
                return;
            }
        }
        if (x >= rulerBody_->left() && x <= rulerBody_->left() + rulerBody_->width() && y >= rulerBody_->top() &&
            y <= rulerBody_->top() + rulerBody_->height()) {
            held_ = Held::Ruler;
            grabX_ = x - rulerX_;
            grabY_ = y - rulerY_;
            return;
        }
        if (inGraph(x, y)) {
            held_ = Held::Graph;
            grabX_ = x - graphLeft_;
            grabY_ = y - graphTop_;
            return;
        }
        // A particle: the one drawn on top where several overlap, the last chain first.
        for (int c = static_cast<int>(medium_.chains.size()) - 1; c >= 0; --c) {
            const MediumChain& chain = medium_.chains[static_cast<std::size_t>(c)];
            for (int i = chain.first; i <= chain.last; ++i) {
                const Shape& s = (*chain.markers)(i);
                if (!s.visible()) continue;
                const float slack = 45 + std::max(0.0f, (135 - s.width()) / 2);
                if (x >= s.left() - slack && x <= s.left() + s.width() + slack && y >= s.top() - 45 && y <= s.top() + s.height() + 45) {
                    toggleMark({c, i});
                    return;
                }
            }
        }
        return;
    }
    if (held_ == Held::Nothing) return;
    if (std::fabs(x - pressX_) > clickSlack || std::fabs(y - pressY_) > clickSlack) moved_ = true;
    const float fw = frame_.width(), fh = frame_.height();
    switch (held_) {
        case Held::Cursor0: cursorX_[0] = std::clamp(x - grabX_, 0.0f, fw); break;
        case Held::Cursor1: cursorX_[1] = std::clamp(x - grabX_, 0.0f, fw); break;
        case Held::Ruler:
            if (moved_) {
                // Some of the ruler stays within the frame, to be taken again.
                rulerX_ = std::clamp(x - grabX_, -rulerBody_->width() + 600, fw - 600);
                rulerY_ = std::clamp(y - grabY_, -rulerBody_->height() + 600, fh - 600);
            }
            break;
        case Held::Graph:
            graphLeft_ = std::clamp(x - grabX_, -graphWidth + 600, fw - 600);
            graphTop_ = std::clamp(y - grabY_, -graphHeight + 600, fh - 600);
            break;
        case Held::Nothing: break;
    }
    if (action == PointerAction::Release) {
        if (held_ == Held::Ruler && !moved_) {
            // A click turns the ruler a quarter turn about where it was pressed.
            const float along = rulerUpright_ ? pressY_ - rulerY_ : pressX_ - rulerX_;
            rulerUpright_ = !rulerUpright_;
            rulerX_ = rulerUpright_ ? pressX_ - rulerBreadth / 2 : pressX_ - along;
            rulerY_ = rulerUpright_ ? pressY_ - along : pressY_ - rulerBreadth / 2;
            rulerX_ = std::clamp(rulerX_, -1000.0f, fw - 600);
            rulerY_ = std::clamp(rulerY_, -1000.0f, fh - 600);
        }
        held_ = Held::Nothing;
    }
    refresh();
}

// ---- Drawing, by writing the controls ----

void Instruments::refresh() {
    // Off, a step costs nothing more than this: everything was hidden once.
    const bool on = shown_ || chronoInstants_ > 0;
    if (!on && !drawn_) return;
    drawn_ = on;
    if (on) {
        // What the record must reach back to: the chronophotograph's earliest instant, the graph.
        const double span = std::max({chronoInstants_ * chronoInterval_ + 0.5, graphSpan + 1, 2 * medium_.period + 1});
        record_.record(medium_, clock_, span);
    }
    placeGhosts();
    placeLambda();
    placeRuler();
    placeCursors();
    placeRings();
    placeGraph();
    setShownIf(*readout_, shown_);
    if (shown_) {
        const std::string text = readout();
        const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
        readout_->setCaption(text);
        const float h = static_cast<float>(lines) * lineHeight + 30;
        if (readout_->height() != h) {
            readout_->setHeight(h);
            readout_->setTop(frame_.height() - 60 - h);
        }
    }
    setShownIf(*speedFactor_, shown_);
    if (shown_) speedFactor_->setCaption(speedFactorText());
}

void Instruments::placeGhosts() {
    const MediumChain& f = medium_.followed();
    for (int k = 0; k < maxInstants; ++k) {
        const MotionRecord::Sample* s = nullptr;
        if (k < chronoInstants_ && !record_.empty()) s = record_.near(clock_ - (k + 1) * chronoInterval_);
        for (int i = f.first; i <= f.last; ++i) {
            Shape& g = ghost(k, i);
            const Shape& live = (*f.markers)(i);
            const bool on = s && live.visible();
            if (on) {
                if (g.left() != record_.left(*s, i)) g.setLeft(record_.left(*s, i));
                if (g.top() != record_.top(*s, i)) g.setTop(record_.top(*s, i));
                if (g.width() != live.width()) g.setWidth(live.width());
                if (g.height() != live.height()) g.setHeight(live.height());
                if (g.shape() != live.shape()) g.setShape(live.shape());
            }
            setShownIf(g, on);
        }
    }
}

void Instruments::placeLambda() {
    const bool on = shown_ && medium_.lambdaFrom >= 0;
    setShownIf(*lambdaLine_, on);
    for (Line* e : lambdaEnds_) setShownIf(*e, on);
    setShownIf(*lambdaLabel_, on);
    if (!on) return;
    const MediumChain& c = medium_.chains.front();
    const float x1 = static_cast<float>(Medium::centre(c, medium_.lambdaFrom));
    const float x2 = static_cast<float>(Medium::centre(c, medium_.lambdaTo));
    constexpr float y = 360;
    lambdaLine_->setX1(x1), lambdaLine_->setY1(y), lambdaLine_->setX2(x2), lambdaLine_->setY2(y);
    const float ends[2] = {x1, x2};
    for (std::size_t k = 0; k < 2; ++k) {
        lambdaEnds_[k]->setX1(ends[k]), lambdaEnds_[k]->setX2(ends[k]);
        lambdaEnds_[k]->setY1(y - 90), lambdaEnds_[k]->setY2(y + 90);
    }
    lambdaLabel_->setCaption("λ = " + frenchNumber(std::fabs(x2 - x1) / twipsPerCm, 2) + " cm");
    lambdaLabel_->setLeft((x1 + x2) / 2 - 700);
}

void Instruments::placeRuler() {
    const double length = rulerUpright_ ? rulerLengthUp : rulerLengthAcross;
    const float along = static_cast<float>(length * twipsPerCm + 2 * rulerMargin);
    setShownIf(*rulerBody_, shown_);
    if (shown_) {
        rulerBody_->setLeft(rulerX_);
        rulerBody_->setTop(rulerY_);
        rulerBody_->setWidth(rulerUpright_ ? rulerBreadth : along);
        rulerBody_->setHeight(rulerUpright_ ? along : rulerBreadth);
    }
    for (std::size_t k = 0; k < ticks_.size(); ++k) {
        Line& t = *ticks_[k];
        const bool on = shown_ && static_cast<double>(k) <= length * 10 + 1e-9;
        setShownIf(t, on);
        if (!on) continue;
        // Millimetres; half centimetres longer; centimetres longest.
        const float reach = k % 10 == 0 ? 220 : k % 5 == 0 ? 150 : 90;
        const float at = static_cast<float>(rulerMargin + static_cast<double>(k) * twipsPerCm / 10);
        if (rulerUpright_) {
            t.setX1(rulerX_), t.setX2(rulerX_ + reach);
            t.setY1(rulerY_ + at), t.setY2(rulerY_ + at);
        } else {
            t.setX1(rulerX_ + at), t.setX2(rulerX_ + at);
            t.setY1(rulerY_), t.setY2(rulerY_ + reach);
        }
    }
    // The numbers are printed on the ruler: nothing of their boxes beyond its edges.
    const Rect onRuler = meeting(rulerBody_->rect(), innerOf(frame_));
    for (std::size_t n = 0; n < numbers_.size(); ++n) {
        Label& l = *numbers_[n];
        const bool on = shown_ && static_cast<double>(n) <= length + 1e-9 && onRuler.width > 0 && onRuler.height > 0;
        setShownIf(l, on);
        if (!on) continue;
        if (l.clip() != onRuler) l.setClip(onRuler);
        const float at = static_cast<float>(rulerMargin + static_cast<double>(n) * twipsPerCm);
        const float half = n < 10 ? 35 : 70;  // half the number's width
        if (rulerUpright_) {
            l.setLeft(rulerX_ + 240), l.setTop(rulerY_ + at - 95);
        } else {
            l.setLeft(rulerX_ + at - half), l.setTop(rulerY_ + 235);
        }
    }
}

void Instruments::placeCursors() {
    for (std::size_t k = 0; k < 2; ++k) {
        setShownIf(*cursors_[k], shown_);
        setShownIf(*cursorNames_[k], shown_);
        if (!shown_) continue;
        Line& l = *cursors_[k];
        l.setX1(cursorX_[k]), l.setX2(cursorX_[k]);
        l.setY1(0), l.setY2(frame_.height());
        cursorNames_[k]->setLeft(cursorX_[k] + 45);
    }
}

void Instruments::placeRings() {
    for (std::size_t k = 0; k < 2; ++k) {
        const bool on = shown_ && k < marks_.size();
        Shape& r = *rings_[k];
        Label& name = *ringNames_[k];
        setShownIf(r, on);
        setShownIf(name, on);
        if (!on) continue;
        const MediumChain& c = medium_.chains[static_cast<std::size_t>(marks_[k].chain)];
        const Shape& s = (*c.markers)(marks_[k].index);
        // Larger than the particle, round about a dot, a box about a layer.
        const bool layer = s.height() > 3 * s.width();
        const float extra = 150;
        const float w = layer ? s.width() + extra : std::max(s.width(), s.height()) + extra;
        const float h = layer ? s.height() + extra : w;
        r.setShape(layer ? 0 : 3);
        r.setWidth(w), r.setHeight(h);
        r.setLeft(s.left() + s.width() / 2 - w / 2);
        r.setTop(s.top() + s.height() / 2 - h / 2);
        name.setLeft(r.left() + w), name.setTop(r.top() - 200);
    }
}

void Instruments::placeGraph() {
    const bool on = shown_ && !marks_.empty();
    setShownIf(*graphBody_, on);
    for (Line* g : graphGrid_) setShownIf(*g, on);
    for (std::size_t k = 0; k < graphLabels_.size(); ++k) {
        // The last two are the legends, M's and N's: one for each mark.
        setShownIf(*graphLabels_[k], on && (k < graphLabels_.size() - 2 || k - (graphLabels_.size() - 2) < marks_.size()));
    }
    if (!on) {
        for (auto& curve : curves_) {
            for (Line* s : curve) setShownIf(*s, false);
        }
        curvesBasis_.reset();
        return;
    }
    // Half a graph further on when the clock reaches its right edge: most steps then redraw
    // only the newest segment.
    if (clock_ > graphStart_ + graphSpan) graphStart_ += std::ceil((clock_ - graphStart_ - graphSpan) / (graphSpan / 2)) * (graphSpan / 2);
    if (clock_ < graphStart_) graphStart_ = clock_;
    // The range grows to the largest displacement seen, by half centimetres. The samples it has
    // seen are the oldest ones; those recorded since are the last of the record, all of it
    // after a reset.
    const std::size_t unseen = record_.recorded() < rangeSeen_ ? record_.size() : std::min(record_.size(), record_.recorded() - rangeSeen_);
    for (const Mark& m : marks_) {
        for (std::size_t k = record_.size() - unseen; k < record_.size(); ++k) {
            const double cm = std::fabs(record_.displacement(record_.sample(k), m.chain, m.index)) / twipsPerCm;
            if (cm > graphRange_) graphRange_ = std::ceil(cm * 2) / 2;
        }
    }
    rangeSeen_ = record_.recorded();
    // The frame, grid and labels change only with the graph's place, its start and its range.
    const CurvesBasis basis{graphStart_, graphRange_, graphLeft_, graphTop_};
    const bool moved = !curvesBasis_ || *curvesBasis_ != basis;
    if (moved) placeGraphFrame();
    // A segment is complete once the clock has passed its right end; the samples nearest its two
    // ends are then known for good, as long as the record reaches back past its left end (the
    // oldest samples go). So a step draws the segments it completes, and those the record's
    // start has passed, unless the graph moved, panned, rescaled or went back in time.
    const bool whole = moved || clock_ < curvesClock_ || record_.empty();
    curvesBasis_ = basis;
    curvesClock_ = clock_;
    int from = 0;
    if (!whole) {
        const double oldest = record_.sample(0).t;
        for (int k = 0; k < curvesSettled_ && segmentStart(k) < oldest; ++k) {
            for (std::size_t c = 0; c < 2; ++c) drawSegment(c, k);
        }
        from = curvesSettled_;
    }
    int complete = 0;
    while (complete < graphSegments && segmentStart(complete + 1) <= clock_ + 1e-9) ++complete;
    // Past the complete ones, the segments are hidden: all of them when drawn whole, and none
    // has been shown since.
    const int to = whole ? graphSegments : complete;
    for (int k = from; k < to; ++k) {
        for (std::size_t c = 0; c < 2; ++c) drawSegment(c, k);
    }
    curvesSettled_ = complete;
}

void Instruments::placeGraphFrame() {
    graphBody_->setLeft(graphLeft_), graphBody_->setTop(graphTop_);
    graphBody_->setWidth(graphWidth), graphBody_->setHeight(graphHeight);
    const float x0 = graphLeft_ + plotLeft, x1 = graphLeft_ + graphWidth - plotRight;
    const float y0 = graphTop_ + plotTop, y1 = graphTop_ + graphHeight - plotBottom;
    for (int k = 0; k <= 10; ++k) {  // a second apart
        Line& g = *graphGrid_[static_cast<std::size_t>(k)];
        const float x = x0 + (x1 - x0) * static_cast<float>(k) / 10;
        g.setX1(x), g.setX2(x), g.setY1(y0), g.setY2(y1);
    }
    for (int k = 0; k <= 4; ++k) {  // -range to +range, by halves
        Line& g = *graphGrid_[static_cast<std::size_t>(11 + k)];
        const float y = y0 + (y1 - y0) * static_cast<float>(k) / 4;
        g.setX1(x0), g.setX2(x1), g.setY1(y), g.setY2(y);
        g.setBorderColor(k == 2 ? grey : gridColour);
    }
    Label& title = *graphLabels_[0];
    title.setLeft(graphLeft_ + 2500), title.setTop(graphTop_ + 10);
    Label& top = *graphLabels_[1];
    top.setCaption(frenchNumber(graphRange_, 1)), top.setLeft(graphLeft_ + 40), top.setTop(y0 - 100);
    Label& bottom = *graphLabels_[2];
    bottom.setCaption(frenchNumber(-graphRange_, 1)), bottom.setLeft(graphLeft_ + 40), bottom.setTop(y1 - 100);
    Label& start = *graphLabels_[3];
    start.setCaption(frenchNumber(graphStart_, 1) + " s"), start.setLeft(x0 - 100), start.setTop(y1 + 40);
    Label& end = *graphLabels_[4];
    end.setCaption("t = " + frenchNumber(graphStart_ + graphSpan, 1) + " s"), end.setLeft(x1 - 850), end.setTop(y1 + 40);
    for (std::size_t k = 0; k < 2; ++k) {
        Label& legend = *graphLabels_[5 + k];
        legend.setLeft(graphLeft_ + 1200 + 500 * static_cast<float>(k)), legend.setTop(graphTop_ + 10);
    }
}

void Instruments::drawSegment(std::size_t c, int k) {
    Line& s = *curves_[c][static_cast<std::size_t>(k)];
    const double ta = segmentStart(k), tb = segmentStart(k + 1);
    const MotionRecord::Sample* a = c < marks_.size() && tb <= clock_ + 1e-9 ? record_.near(ta) : nullptr;
    const MotionRecord::Sample* b = a ? record_.near(tb) : nullptr;
    const bool segment = a && b && a != b;
    setShownIf(s, segment);
    if (!segment) return;
    const Mark& m = marks_[c];
    s.setX1(graphX(a->t)), s.setY1(graphY(record_.displacement(*a, m.chain, m.index) / twipsPerCm));
    s.setX2(graphX(b->t)), s.setY2(graphY(record_.displacement(*b, m.chain, m.index) / twipsPerCm));
}

double Instruments::segmentStart(int k) const { return graphStart_ + graphSpan * k / graphSegments; }

void Instruments::forgetGraph() {
    rangeSeen_ = 0;
    curvesBasis_.reset();
}

}  // namespace ondes
