/** \file laboratory.h
 *  \brief `labo`, "Laboratoire": the string the teacher sets. 201 particles 1 mm apart follow
 *  the wave equation with damping (`DampedString`); the left end is moved by an oscillator
 *  (amplitude A, period T), a single pulse up or down (A, duration D) or the hand; the right
 *  end is fixed, free or open. Scroll bars set A, T, D, the celerity v and the damping γ, and
 *  "mode n" drives a fixed string at its n-th harmonic, T = 2L / (n v), with a small amplitude.
 *  λ = v·T is shown as the settings give it; the instruments measure what the string does.
 *
 *  Built from the toolkit's controls like the designed screens, so both front ends show it
 *  with no code of their own. The string is the one chain of the medium, indexed from the source.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "experiments/laboratory/string_source.h"
#include "experiments/protocol/experiment_screen.h"
#include "medium/damped_string.h"

namespace ondes {

/// The settings' bounds, in the units shown; a scroll bar holds a setting as a whole number of
/// its steps.
struct LabBound {
    double min, max, step;
    int bar(double v) const;          ///< the bar's value nearest to v
    double value(int bar) const { return bar * step; }
    bool holds(double v) const { return v >= min - step / 2 && v <= max + step / 2; }
};

namespace lab {
inline constexpr LabBound amplitude{0, 2, 0.01};  ///< cm
inline constexpr LabBound period{0.5, 20, 0.01};  ///< s
inline constexpr LabBound duration{0.1, 5, 0.01};  ///< s, the pulse's
inline constexpr LabBound celerity{0.5, 20, 0.01};  ///< cm/s
inline constexpr LabBound damping{0, 2, 0.01};     ///< 1/s
inline constexpr int modes = 8;                    ///< mode n, 1 to 8; 0 for none
inline constexpr int segments = 200;               ///< particles 0 to 200
inline constexpr double spacing = 0.1;             ///< cm between two particles
/// Fewer particles than these to a wavelength, or to a pulse, and the string cannot show it.
inline constexpr double fewestPerWavelength = 10, fewestPerPulse = 5;
}  // namespace lab

/// What the command line sets on the laboratory; what is absent stays as the screen opens.
struct LabSettings {
    std::optional<SourceKind> source{};
    std::optional<double> amplitude{}, period{}, duration{}, celerity{}, damping{};
    std::optional<FarEnd> end{};
    std::optional<int> mode{};
    bool any() const { return source || amplitude || period || duration || celerity || damping || end || mode; }
};

class Laboratory final : public ExperimentScreen {
public:
    explicit Laboratory(Toolkit& toolkit);
    static std::unique_ptr<Form> make(Toolkit& toolkit) { return std::make_unique<Laboratory>(toolkit); }

    ControlArray<Shape> Shape1;  // the string, 0 (the source end) to 200
    Line* Line1 = nullptr;       // the clamp of a fixed end
    Line* Line2 = nullptr;       // the rod a free end slides on
    Frame *Frame2 = nullptr, *Frame3 = nullptr;  // "Source", "Extrémité"
    OptionButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;  // the sources
    OptionButton *Option5 = nullptr, *Option6 = nullptr, *Option7 = nullptr;                      // the ends
    HScrollBar *HScroll2 = nullptr, *HScroll3 = nullptr, *HScroll4 = nullptr;  // A, T, D
    HScrollBar *HScroll5 = nullptr, *HScroll6 = nullptr, *HScroll7 = nullptr;  // v, γ, mode n
    Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;  // vitesse, A, T, D
    Label *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;  // v, γ, mode n
    Label* Label8 = nullptr;  // λ = v·T
    Label* Label9 = nullptr;  // what the string cannot show
    CommandButton *depart_cmd = nullptr, *arret_cmd = nullptr, *Cmd_pasapas = nullptr, *Cmd_repos = nullptr, *fin_cmd = nullptr;

    double clock() const override { return sim_time; }
    Medium medium() const override;
    void pointer(const Frame& frame, PointerAction action, float x, float y) override;
    void scrolled(const HScrollBar& bar) override;

    // ---- The settings, as the controls hold them ----
    double amplitude() const { return lab::amplitude.value(HScroll2->value()); }
    double period() const { return lab::period.value(HScroll3->value()); }
    double duration() const { return lab::duration.value(HScroll4->value()); }
    double celerity() const { return lab::celerity.value(HScroll5->value()); }
    double damping() const { return lab::damping.value(HScroll6->value()); }
    int mode() const { return HScroll7->value(); }
    SourceKind source() const;
    int pulseDirection() const { return Option3->value() ? -1 : 1; }
    FarEnd farEnd() const;
    /// The oscillator's period and amplitude: T and A, or in mode n T = 2L / (n v) and an
    /// amplitude small enough that the standing wave stays about A high at its antinodes.
    double drivePeriod() const;
    double driveAmplitude() const;
    /// The wavelength the settings give, cm: v·T, 2L / n in mode n.
    double wavelength() const { return celerity() * drivePeriod(); }

    const DampedString& string() const { return string_; }
    const StringSource& stringSource() const { return source_; }
    /// Centre of particle i, twips from the frame's left edge; the rest line, from its top.
    static double particleX(int i);
    double restLine() const;

    /// The command line's settings, checked and applied, then the string put at rest at time 0.
    /// Empty when done, else what is wrong, "French / English", with nothing applied.
    std::string apply(const LabSettings& settings);
    /// What `apply` would refuse in `settings`, with nothing applied: empty when they hold.
    static std::string check(const LabSettings& settings);

private:
    void init_scene() override;
    void advance_step() override;

    void depart_cmd_Click() { resume(); }  // goes on from where the string stands
    void arret_cmd_Click() { stop(); }
    void Cmd_pasapas_Click() { single_step(); }
    void Cmd_repos_Click() { rest(); }
    void fin_cmd_Click() { back_to_menu(); }
    void Timer1_Timer() { timer_tick(); }
    void Option1_Click() { sourceChosen(SourceKind::Oscillator); }
    void Option2_Click() { sourceChosen(SourceKind::Pulse); }  // up
    void Option3_Click() { sourceChosen(SourceKind::Pulse); }  // down
    void Option4_Click() { sourceChosen(SourceKind::Hand); }
    void sourceChosen(SourceKind kind);
    void endChosen();  // Option5 to Option7

    /// "Remettre au repos": the string at rest, the clock at 0, the source from its start.
    void rest();
    /// A setting changed: the string, the source, the captions and the instruments follow.
    void settingsChanged();
    /// The markers where the string stands.
    void place();

    DampedString string_;
    StringSource source_;
    double sim_time = 0;
    bool built_ = false;  // the layout exists: the scroll bars' writes reach the settings
    bool holding_ = false;  // the hand holds the source end
    float grab_ = 0;        // twips between the end's centre and where the hand took it
};

}  // namespace ondes
