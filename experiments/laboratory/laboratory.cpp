/*
 * Simulates a string of particles driven at its left end, whose source, properties and far end can
 * be changed while it moves. The option buttons and bars hold the settings; settingsChanged()
 * carries them to string_ and source_, rewrites the labels and shows how the end is held. Time
 * passes in advance_step(), which moves the clock, lets the string follow the source up to it and
 * calls place() to move the circles. A changed setting does not restart the motion: init_scene()
 * and rest() do that, and apply() finishes with rest().
 */
#include "laboratory.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "toolkit/toolkit.h"

namespace ondes {

using namespace colours;

// A bar counts steps from zero, not from the minimum. Rounding matters: with a step of 0.1, 0.3 /
// 0.1 falls just under 3 in floating point, and plain truncation would give 2.
int LabBound::bar(double v) const { return static_cast<int>(std::lround(std::clamp(v, min, max) / step)); }

namespace {

const Font captionFont{"MS Sans Serif", 8.25f, true};

constexpr float frameHeight = 5700;
constexpr float firstX = 240;  // twips from the frame's left edge to the source end's centre
const double spacingTwips = lab::spacing * twipsPerCm;
constexpr float particleSize = 90, sourceSize = 150;
constexpr float handReach = 450;  // twips about the source end where a press takes it

std::string number(double v, int decimals) { return frenchNumber(v, decimals); }

// A caption of several parts, put together in one place rather than by a chain of + at each.
std::string text(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out += p;
    return out;
}

}  // namespace

Laboratory::Laboratory(Toolkit& toolkit)
    : ExperimentScreen(toolkit, "labo", {.caption = "Laboratoire", .backColor = lightGrey}),
      string_(lab::segments, lab::spacing, 2) {
    Frame1 = &frame("Frame1", {.at = {100, 0, 11760, frameHeight}, .backColor = lightCyan});
    // The ends' marks first, so that the particles stand over them.
    Line1 = &line("Line1", {.borderColor = black, .borderWidth = 4}, Frame1);
    Line2 = &line("Line2", {.borderColor = grey, .borderWidth = 1}, Frame1);
    // A string of lab::segments intervals has one more particle than that, hence the <=. The
    // circles are made at 0, 0 and put in place at the end of the constructor, from their sizes.
    for (int i = 0; i <= lab::segments; ++i) {
        const float size = i == 0 ? sourceSize : particleSize;
        Shape1.add(i, shape("Shape1", {.at = {0, 0, size, size}, .shape = 3, .backStyle = 1,
                                       .backColor = i == 0 ? mediumGreen : magenta}, Frame1));
    }

    // The settings, three to a row, each bar under its caption.
    struct Setting {
        // The tables hold the addresses of the member pointers, so the loops below fill the
        // members themselves.
        HScrollBar** bar;
        Label** caption;
        const char* barName;
        const char* labelName;
        float left, top;
        ScrollDesign design;
    };
    constexpr float c1 = 120, c2 = 2700, c3 = 5280, width = 2460, row1 = 5760, row2 = 6330;
    // Ranges come from the same LabBound values that check() uses, so a bar and a command accept
    // the same limits. The design starts with A = 1 cm, T = 4 s, D = 1 s, v = 2 cm/s and no
    // damping, which makes a wavelength of 2 × 4 = 8 cm.
    const Setting settings[] = {
        {&HScroll2, &Label2, "HScroll2", "Label2", c1, row1, {.max = lab::amplitude.bar(lab::amplitude.max), .largeChange = 10,
                                                           .value = lab::amplitude.bar(1), .min = lab::amplitude.bar(lab::amplitude.min)}},
        {&HScroll3, &Label3, "HScroll3", "Label3", c2, row1, {.max = lab::period.bar(lab::period.max), .largeChange = 50,
                                                           .value = lab::period.bar(4), .min = lab::period.bar(lab::period.min), .smallChange = 5}},
        {&HScroll4, &Label4, "HScroll4", "Label4", c3, row1, {.max = lab::duration.bar(lab::duration.max), .largeChange = 10,
                                                           .value = lab::duration.bar(1), .min = lab::duration.bar(lab::duration.min), .smallChange = 5}},
        {&HScroll5, &Label5, "HScroll5", "Label5", c1, row2, {.max = lab::celerity.bar(lab::celerity.max), .largeChange = 50,
                                                           .value = lab::celerity.bar(2), .min = lab::celerity.bar(lab::celerity.min), .smallChange = 5}},
        {&HScroll6, &Label6, "HScroll6", "Label6", c2, row2, {.max = lab::damping.bar(lab::damping.max), .largeChange = 10,
                                                           .value = 0, .min = 0}},
    };
    for (const Setting& s : settings) {
        *s.caption = &label(s.labelName, {.at = {s.left, s.top, width, 240}, .backColor = lightGrey, .font = captionFont});
        // The table is const, so the design is copied before its place is filled in: 240 twips
        // down, just under the caption's height.
        ScrollDesign d = s.design;
        d.at = {s.left, s.top + 240, width, 255};
        *s.bar = &scrollBar(s.barName, d);
    }
    // The labels with no bar under them: the speed bar's, the readout, the hint, mode n's.
    constexpr float right = 7860, rightWidth = 4000;
    struct Caption {
        Label** label;
        const char* name;
        Rect at;
        const char* caption;
        Colour fore;
    };
    const Caption captions[] = {
        {&Label1, "Label1", {c3, row2, width, 240}, "vitesse", windowText},
        {&Label8, "Label8", {c1, 6900, 5040, 255}, "", windowText},
        {&Label9, "Label9", {c1, 7155, 5040, 255}, "", red},
        {&Label7, "Label7", {right, 7500, rightWidth, 240}, "", windowText},
    };
    for (const Caption& c : captions) {
        *c.label = &label(c.name, {.at = c.at, .caption = c.caption, .backColor = lightGrey, .foreColor = c.fore, .font = captionFont});
    }
    HScroll1 = &scrollBar("HScroll1", {.at = {c3, row2 + 240, width, 255}, .max = 100, .largeChange = 5, .value = 4});

    // The source and the far end, each a group of options in its frame; mode n under them.
    Frame2 = &frame("Frame2", {.at = {right, 5700, rightWidth, 1110}, .caption = "Source", .backColor = lightGrey, .font = captionFont});
    Frame3 = &frame("Frame3", {.at = {right, 6840, rightWidth, 600}, .caption = "Extrémité", .backColor = lightGrey, .font = captionFont});
    struct Choice {
        OptionButton** option;
        const char* name;
        Frame* in;
        Rect at;
        const char* caption;
        bool selected;
        void (Laboratory::*handler)();
    };
    const Choice choices[] = {
        {&Option1, "Option1", Frame2, {120, 270, 1800, 255}, "oscillateur", true, &Laboratory::Option1_Click},
        {&Option4, "Option4", Frame2, {2160, 270, 1740, 255}, "à la main", false, &Laboratory::Option4_Click},
        {&Option2, "Option2", Frame2, {120, 540, 3780, 255}, "impulsion vers le haut", false, &Laboratory::Option2_Click},
        {&Option3, "Option3", Frame2, {120, 810, 3780, 255}, "impulsion vers le bas", false, &Laboratory::Option3_Click},
        {&Option5, "Option5", Frame3, {120, 270, 1140, 255}, "fixe", false, &Laboratory::endChosen},
        {&Option6, "Option6", Frame3, {1380, 270, 1140, 255}, "libre", false, &Laboratory::endChosen},
        {&Option7, "Option7", Frame3, {2640, 270, 1260, 255}, "ouverte", true, &Laboratory::endChosen},
    };
    // The lambda copies the handler because the table is local to the constructor; a reference
    // into it would dangle by the first click. The buttons below do the same.
    for (const Choice& c : choices) {
        *c.option = &option(c.name, {.at = c.at, .caption = c.caption, .backColor = lightGrey, .font = captionFont, .value = c.selected},
                            [this, h = c.handler] { (this->*h)(); }, c.in);
    }
    HScroll7 = &scrollBar("HScroll7", {.at = {right, 7740, rightWidth, 255}, .max = lab::modes, .largeChange = 1, .value = 0});

    constexpr float buttons = 7500, tall = 660;
    struct Command {
        CommandButton** button;
        const char* name;
        float left, width;
        const char* caption;
        void (Laboratory::*handler)();
    };
    const Command commands[] = {
        {&depart_cmd, "depart_cmd", 120, 1155, "départ", &Laboratory::depart_cmd_Click},
        {&arret_cmd, "arret_cmd", 1335, 1155, "arrêt", &Laboratory::arret_cmd_Click},
        {&Cmd_pasapas, "Cmd_pasàpas", 2550, 1335, "pas à pas", &Laboratory::Cmd_pasapas_Click},
        {&Cmd_repos, "Cmd_repos", 3945, 1860, "Remettre au repos", &Laboratory::Cmd_repos_Click},
        {&fin_cmd, "fin_cmd", 5865, 1875, "Retour au menu", &Laboratory::fin_cmd_Click},
    };
    for (const Command& c : commands) {
        *c.button = &commandButton(c.name, {c.left, buttons, c.width, tall}, c.caption, fonts::sansBold12, [this, h = c.handler] { (this->*h)(); });
    }
    Timer1 = &timer("Timer1", {.enabled = false, .interval = 1}, [this] { Timer1_Timer(); });

    // Subtracting half of each circle's own size keeps the larger source centred on the same line
    // as the particles.
    for (int i = 0; i <= lab::segments; ++i) {
        Shape& s = Shape1(i);
        s.setLeft(particleX(i) - s.width() / 2);
        s.setTop(restLine() - s.height() / 2);
    }
    // Until this is set, scrolled() leaves the settings alone, since settingsChanged() reads
    // controls that may not exist yet. The call that follows then gives the string, the source and
    // the labels their first values.
    built_ = true;
    settingsChanged();
}

double Laboratory::particleX(int i) { return firstX + i * spacingTwips; }

double Laboratory::restLine() const { return Frame1->height() / 2; }

// The oscillator is the fallback, so Option1 is not read. Both pulse options give the same kind;
// their direction is passed separately in settingsChanged().
SourceKind Laboratory::source() const {
    if (Option4->value()) return SourceKind::Hand;
    if (Option2->value() || Option3->value()) return SourceKind::Pulse;
    return SourceKind::Oscillator;
}

FarEnd Laboratory::farEnd() const {
    if (Option6->value()) return FarEnd::Free;
    if (Option7->value()) return FarEnd::Open;
    return FarEnd::Fixed;
}

// Mode n has n half-waves on the string, so T = 2L / (n·v): with 40 cm, 2 cm/s and n = 4, 80 / 8 =
// 10 s. Mode 0 means none, and the period bar counts.
double Laboratory::drivePeriod() const { return mode() ? 2 * string_.length() / (mode() * celerity()) : period(); }

double Laboratory::driveAmplitude() const {
    if (!mode()) return amplitude();
    // Driven at its own frequency, the string's standing wave grows until the damping takes as
    // much as the source gives: its antinodes reach a v / (γ L) for a source of amplitude a. So
    // the source moves by A γ L / v (at most A), and the antinodes stand about A high. Without
    // damping the finest one sets the amplitude, and the wave grows on, as nothing stops it.
    const double gamma = std::max(damping(), lab::damping.step);
    // For A = 1 cm, L = 40 cm and v = 2 cm/s, a damping of 0.02 /s gives 0.02 × 40 / 2 = 0.4, so
    // the source moves 0.4 cm. At 0.1 /s the factor would be 2, and the minimum holds the source
    // at A.
    return amplitude() * std::min(1.0, gamma * string_.length() / celerity());
}

// Describes the settings of this moment, so it has to be asked for again after a change. The
// lambda keeps this, so a Medium must not be used after its screen has gone.
Medium Laboratory::medium() const {
    Medium m{.chains = {{&Shape1, 0, lab::segments, [this](int i) { return restLine() - Shape1(i).height() / 2.0; }}},
             .crossing = string_.length() / celerity()};  // a slow string takes up to 40 s
    if (source() == SourceKind::Pulse) {
        // A pulse is half a wavelength long: it leaves in half a period.
        m.periodic = false;
        // With v = 2 cm/s and D = 1 s the pulse is 2 cm long, so the wavelength is 4 cm and the
        // period 2 s.
        m.wavelength = 2 * celerity() * duration() * twipsPerCm;
        m.period = 2 * duration();
    } else {
        m.wavelength = wavelength() * twipsPerCm;
        m.period = drivePeriod();
    }
    return m;
}

// The particles are placed before the form is shown, so it first appears with the string at rest.
void Laboratory::init_scene() {
    string_.reset();
    source_.restart();
    sim_time = 0;
    place();
    size_to_display();
    show_form();
}

// String, source and clock go back together because the source is evaluated at the clock's time.
// The settings stay as they are.
void Laboratory::rest() {
    string_.reset();
    source_.restart();
    sim_time = 0;
    place();
    scene_reset();
}

void Laboratory::advance_step() {
    sim_time += speed();
    // The source is passed as a function of time, not as one value for the step, so that the
    // string can ask for its displacement at moments between the old time and the new.
    string_.advanceTo(sim_time, [this](double t) { return source_.at(t); });
    place();
}

void Laboratory::place() {
    const double line = restLine();
    for (int i = 0; i <= lab::segments; ++i) {
        Shape& s = Shape1(i);
        // The displacement is subtracted because tops grow downwards. The result is made a float
        // before the comparison, so that a particle that has not moved compares equal and is not
        // set again.
        const float top = static_cast<float>(line - s.height() / 2.0 - string_.displacement(i) * twipsPerCm);
        if (s.top() != top) s.setTop(top);
    }
}

// The option must already be selected, as settingsChanged() reads it again through source(); kind
// has to agree with it.
void Laboratory::sourceChosen(SourceKind kind) {
    source_.setKind(kind);
    holding_ = false;  // another source: the hand lets go
    // Mode n is the oscillator's.
    if (kind != SourceKind::Oscillator && mode()) HScroll7->setValue(0);
    settingsChanged();
}

void Laboratory::endChosen() {
    if (farEnd() != FarEnd::Fixed && mode()) HScroll7->setValue(0);  // mode n is a fixed string's
    settingsChanged();
}

// The speed bar stops here because advance_step() reads speed() at every step. A non-zero mode
// selects the oscillator and the fixed end; going back to mode 0 leaves both selected.
void Laboratory::scrolled(const HScrollBar& bar) {
    ExperimentScreen::scrolled(bar);
    if (!built_ || &bar == HScroll1) return;
    if (&bar == HScroll7 && mode()) {
        // A harmonic of the string fixed at its far end, driven by the oscillator.
        if (!Option1->value()) {
            Option1->setValue(true);
            source_.setKind(SourceKind::Oscillator);
        }
        if (!Option5->value()) Option5->setValue(true);
    }
    settingsChanged();
}

// Expects the options and bars to have their new values already. It sends every setting, changed
// or not, and resets neither the string nor the clock, so a change can be made in the middle of a
// motion.
void Laboratory::settingsChanged() {
    string_.setCelerity(celerity());
    string_.setDamping(damping());
    string_.setFarEnd(farEnd());
    source_.setOscillator(driveAmplitude(), drivePeriod());
    source_.setPulse(amplitude(), duration(), pulseDirection());

    Label2->setCaption(text({"amplitude A = ", number(amplitude(), 2), " cm"}));
    Label3->setCaption(text({"période T = ", number(period(), 2), " s (f = ", number(1 / period(), 3), " Hz)"}));
    Label4->setCaption(text({"durée de l'impulsion D = ", number(duration(), 2), " s"}));
    Label5->setCaption(text({"célérité v = ", number(celerity(), 2), " cm/s"}));
    Label6->setCaption(text({"amortissement γ = ", number(damping(), 2), " /s"}));
    const double L = string_.length();
    if (mode()) {
        Label7->setCaption(text({"mode n = ", std::to_string(mode()), "\u00A0: T = 2L / (n·v) = ", number(drivePeriod(), 2), " s"}));
    } else {
        Label7->setCaption("mode n\u00A0: aucun");
    }
    std::string readout, hint;
    const double perParticle = lab::spacing;
    // Each kind of drive has its own readout. The hint is given for a pulse or wave that spans too
    // few particle intervals. A mode has none: even at n = 8 its wavelength, 2L / 8, is a quarter
    // of the string.
    if (source() == SourceKind::Pulse) {
        const double length = celerity() * duration();
        readout = text({"longueur de l'impulsion = v·D = ", number(length, 2), " cm"});
        if (length < lab::fewestPerPulse * perParticle) {
            hint = text({"impulsion de moins de ", number(lab::fewestPerPulse, 0), " intervalles\u00A0: la corde ne peut pas la montrer"});
        }
    } else if (mode()) {
        readout = text({"λ = 2L / n = ", number(2 * L / mode(), 2), " cm   f = ", number(1 / drivePeriod(), 3), " Hz   source\u00A0: ",
                         number(driveAmplitude(), 2), " cm"});
    } else {
        readout = text({"λ = v·T = ", number(celerity(), 2), " × ", number(period(), 2), " = ", number(wavelength(), 2), " cm"});
        if (wavelength() < lab::fewestPerWavelength * perParticle) {
            hint = text({"λ de moins de ", number(lab::fewestPerWavelength, 0), " intervalles\u00A0: la corde ne peut pas la montrer"});
        }
    }
    Label8->setCaption(readout);
    Label9->setCaption(hint);
    if (Label9->visible() != !hint.empty()) Label9->setVisible(!hint.empty());

    // The far end as it is held: clamped, on a rod it slides along, or going on out of the frame.
    const double x = particleX(lab::segments), line = restLine();
    // The clamp reaches 600 twips either side of the rest line, from 2250 to 3450 in a frame 5700
    // high, while the rod spans the whole height. An open end shows neither.
    Line1->setX1(x), Line1->setX2(x), Line1->setY1(line - 600), Line1->setY2(line + 600);
    Line2->setX1(x), Line2->setX2(x), Line2->setY1(0), Line2->setY2(Frame1->height());
    if (Line1->visible() != (farEnd() == FarEnd::Fixed)) Line1->setVisible(farEnd() == FarEnd::Fixed);
    if (Line2->visible() != (farEnd() == FarEnd::Free)) Line2->setVisible(farEnd() == FarEnd::Free);

    // The wavelength, period and crossing time may have changed, so instruments that already exist
    // are given a fresh Medium.
    if (Instruments* in = instrumentsIfAny()) in->mediumChanged(medium());
}

void Laboratory::pointer(const Frame& frame, PointerAction action, float x, float y) {
    if (&frame == Frame1 && source() == SourceKind::Hand) {
        const Shape& end = Shape1(0);
        // The press is measured from where the source is now, not from the rest line, so a
        // displaced end can be taken again.
        const float centre = end.top() + end.height() / 2;
        if (action == PointerAction::Press && std::fabs(x - static_cast<float>(particleX(0))) <= handReach &&
            std::fabs(y - centre) <= handReach) {
            holding_ = true;
            // Keeping the offset stops the end from jumping to the pointer: taken 100 twips below
            // its centre, it stays 100 above the pointer as it moves.
            grab_ = y - centre;
            // The hand moves in real time: the string goes with it.
            if (!Timer1->enabled()) resume();
            return;
        }
        if (holding_) {
            // With a frame 5700 high, the centre may go 2850 - 150 = 2700 twips from the rest
            // line, which keeps the circle, 75 in radius, inside the frame.
            const double reach = (Frame1->height() / 2 - sourceSize) / twipsPerCm;
            source_.setHand(std::clamp((restLine() - (y - grab_)) / twipsPerCm, -reach, reach));
            // The position is set before letting go, so the point of release counts.
            if (action == PointerAction::Release) holding_ = false;
            return;
        }
    }
    ExperimentScreen::pointer(frame, action, x, y);
}

// Absent values are skipped and the first fault found is returned. Nothing is changed, so
// applySettings() can refuse before it touches a control.
std::string Laboratory::check(const LabSettings& s) {
    struct Check {
        const std::optional<double>& value;
        const LabBound& bound;
        const char* french;
        const char* english;
        const char* unit;
    };
    const Check checks[] = {
        {s.amplitude, lab::amplitude, "amplitude", "amplitude", "cm"}, {s.period, lab::period, "période", "period", "s"},
        {s.duration, lab::duration, "durée", "duration", "s"}, {s.celerity, lab::celerity, "célérité", "celerity", "cm/s"},
        {s.damping, lab::damping, "amortissement", "damping", "1/s"},
    };
    for (const Check& c : checks) {
        if (c.value && !c.bound.holds(*c.value)) {
            const std::string low = number(c.bound.min, 2), high = number(c.bound.max, 2);
            return text({c.french, " hors de l'intervalle ", low, " à ", high, " ", c.unit, " / the ", c.english, " is ", low, " to ", high, " ", c.unit});
        }
    }
    // Zero passes, as it means no mode, although the message speaks of 1 to 8.
    if (s.mode && (*s.mode < 0 || *s.mode > lab::modes)) return "mode hors de l'intervalle 1 à 8 / the mode is 1 to 8";
    // Without this refusal the mode would win unnoticed: apply() sets its bar last, and scrolled()
    // would then replace the requested source or end.
    if (s.mode && *s.mode > 0) {
        if (s.source && *s.source != SourceKind::Oscillator) return "le mode n est celui de l'oscillateur / mode n drives the oscillator";
        if (s.end && *s.end != FarEnd::Fixed) return "le mode n demande l'extrémité fixe / mode n needs the fixed end";
    }
    return {};
}

// Absent settings keep their present values. The bars are set without a call to settingsChanged(),
// so this relies on setValue() leading to scrolled(). The mode comes last because sourceChosen()
// and endChosen() can clear it.
std::string Laboratory::apply(const LabSettings& s) {
    if (std::string why = check(s); !why.empty()) return why;
    if (s.amplitude) HScroll2->setValue(lab::amplitude.bar(*s.amplitude));
    if (s.period) HScroll3->setValue(lab::period.bar(*s.period));
    if (s.duration) HScroll4->setValue(lab::duration.bar(*s.duration));
    if (s.celerity) HScroll5->setValue(lab::celerity.bar(*s.celerity));
    if (s.damping) HScroll6->setValue(lab::damping.bar(*s.damping));
    if (s.source) {
        // A pulse requested this way goes upwards, as Option2 is the one selected.
        OptionButton* o = *s.source == SourceKind::Pulse ? Option2 : *s.source == SourceKind::Hand ? Option4 : Option1;
        o->setValue(true);
        // The handler's work is called for explicitly, so it does not depend on setValue() acting
        // as a click.
        sourceChosen(*s.source);
    }
    if (s.end) {
        (*s.end == FarEnd::Free ? Option6 : *s.end == FarEnd::Open ? Option7 : Option5)->setValue(true);
        endChosen();
    }
    if (s.mode) HScroll7->setValue(*s.mode);
    // The new settings start from a string at rest and a clock at zero, not from a motion begun
    // under the old ones.
    rest();
    return {};
}

}  // namespace ondes
