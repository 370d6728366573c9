/** \file menu.h
 *  \brief "Menu": nine experiment entries and the way out, one group of option buttons.
 *  It opens maximized and runs no code when it loads.
 */
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "toolkit/form.h"

namespace ondes {

/// The menu entry (option button) that opens a screen; empty for a name that is no screen.
std::string_view menuEntryFor(std::string_view screen);
/// The nine experiment screens, in the order of the menu's entries.
std::span<const std::string_view> experimentScreens();
/// The laboratory: a screen of its own, which no entry of the menu's design opens.
inline constexpr std::string_view laboratoryScreen = "labo";
/// Whether a screen of that name opens from the menu: the nine experiments and the laboratory.
bool isScreen(std::string_view name);
/// The nine experiment screens, then the laboratory.
std::span<const std::string_view> everyScreen();

class menu final : public Form {
public:
    explicit menu(Toolkit& toolkit);
    static std::unique_ptr<Form> make(Toolkit& toolkit) { return std::make_unique<menu>(toolkit); }

    /// Loads the screen (its Form_Load builds it at time 0) and shows it over the menu, which
    /// stays loaded beneath. Another screen still loaded is unloaded first.
    void open(std::string_view screen);

    Frame* Frame1 = nullptr;
    OptionButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr,
                 *Option6 = nullptr, *Option7 = nullptr, *Option8 = nullptr, *Option9 = nullptr,
                 *Option10 = nullptr, *Option11 = nullptr;

private:
    void Option2_Click() { open("Form2"); }
    void Option3_Click() { open("sup_signal"); }
    void Option4_Click() { open("sup_ondes"); }
    void Option5_Click();
    void Option6_Click() { open("sup_ondes2"); }
    void Option7_Click() { open("Form1"); }
    void Option8_Click() { open("Form3"); }
    void Option9_Click() { open("Form4"); }
    void Option10_Click() { open("Form5"); }
    void Option11_Click() { open("Form6"); }
};

}  // namespace ondes
