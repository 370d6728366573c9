/*
 * Builds the menu's option buttons from a table and opens the screen that belongs to the one
 * clicked. A second table pairs screen names with entry names and feeds the lookups and the lists
 * of screens. The handlers pass their screen names to open() as literals, so a renamed screen has
 * to change both there and in that table. The laboratory is in neither table and is added by hand
 * where it counts as a screen.
 */
#include "menu.h"

#include <array>
#include <iterator>
#include <utility>

#include "toolkit/toolkit.h"

namespace ondes {

using namespace colours;

menu::menu(Toolkit& toolkit)
    : Form(toolkit, "menu",
           {.caption = "Menu", .backColor = lightGrey, .foreColor = lightCyan, .windowState = WindowState::Maximized}) {
    Frame1 = &frame("Frame1", {.at = {720, 360, 10700, 7215}, .backColor = lightGrey, .font = {"MS Sans Serif", 24, true}});
    const Font entryFont{"Arial", 15.75f, true};
    // Top to bottom, as the entries read; the tab order is the design's own.
    struct Entry {
        OptionButton** control;
        const char* name;
        const char* caption;
        Rect at;
        Colour colour;
        int tab;
        void (menu::*handler)();
    };
    // Each row carries the address of the member pointer that the loop below fills in. Row order
    // and tab order differ: Option7 is the third row but has tab index 6, while Option6 is the
    // seventh row with 7.
    const Entry entries[] = {
        {&Option1, "Option1", "Choisir une option", {480, 360, 6375, 375}, grey, 1, nullptr},
        {&Option2, "Option2", "Ebranlement", {480, 840, 6615, 375}, blue, 2, &menu::Option2_Click},
        {&Option7, "Option7", "Propagation d'une onde transversale", {480, 1440, 6375, 375}, blue, 6, &menu::Option7_Click},
        {&Option8, "Option8", "Propagation d'une onde longitudinale", {480, 1920, 9015, 675}, blue, 8, &menu::Option8_Click},
        {&Option10, "Option10", "Réfexion d'un ébranlement sur une extrémité fixe", {480, 2880, 9735, 255}, blue, 10, &menu::Option10_Click},
        {&Option11, "Option11", "Réflexion d'un signal sur une extrémité libre", {480, 3480, 9135, 315}, blue, 11, &menu::Option11_Click},
        {&Option6, "Option6", "Ebranlement de 2 signaux sinusoïdaux et superposition", {480, 3960, 10100, 615}, blue, 7, &menu::Option6_Click},
        {&Option3, "Option3", "Superposition constructive de 2 signaux", {480, 4680, 8655, 375}, blue, 3, &menu::Option3_Click},
        {&Option9, "Option9", "Superposition destructive de 2 signaux", {480, 5280, 7215, 435}, blue, 9, &menu::Option9_Click},
        {&Option4, "Option4", "Superposition de deux ondes sinusoïdales transversales", {480, 5760, 9975, 735}, blue, 4, &menu::Option4_Click},
        {&Option5, "Option5", "Sortie du programme", {480, 6480, 7215, 435}, darkPurple, 5, &menu::Option5_Click},
    };
    for (const Entry& e : entries) {
        std::function<void()> onClick;
        // The first row has no handler, so its callback stays empty and choosing it opens nothing.
        // The member pointer is captured by value because the table is gone once the constructor
        // returns, while the callback is still needed.
        if (e.handler) onClick = [this, h = e.handler] { (this->*h)(); };
        *e.control = &option(e.name,
                             {.at = e.at, .caption = e.caption, .backColor = lightGrey, .foreColor = e.colour,
                              .font = entryFont, .tabIndex = e.tab},
                             std::move(onClick), Frame1);
    }
}

namespace {

// Each screen and its entry, as the entries' handlers open them.
constexpr std::pair<std::string_view, std::string_view> entries[] = {
    {"Form2", "Option2"},      {"sup_signal", "Option3"}, {"sup_ondes", "Option4"},
    {"sup_ondes2", "Option6"}, {"Form1", "Option7"},      {"Form3", "Option8"},
    {"Form4", "Option9"},      {"Form5", "Option10"},     {"Form6", "Option11"}};

}  // namespace

// An unknown name gives an empty view, and so does the laboratory's, since it has no entry;
// callers use emptiness as the test for "not in the menu".
std::string_view menuEntryFor(std::string_view screen) {
    for (auto [s, e] : entries) {
        if (s == screen) return e;
    }
    return {};
}

std::span<const std::string_view> experimentScreens() {
    // The array is static because the returned span only refers to it; a local one would leave the
    // caller with a dangling view. It is filled once, on the first call.
    static const auto names = [] {
        std::array<std::string_view, std::size(entries)> n;
        for (std::size_t i = 0; i < n.size(); ++i) n[i] = entries[i].first;
        return n;
    }();
    return names;
}

std::span<const std::string_view> everyScreen() {
    static const auto names = [] {
        // One place more than the table, so the loop fills all but the last and back() takes the
        // laboratory without overwriting an experiment.
        std::array<std::string_view, std::size(entries) + 1> n;
        for (std::size_t i = 0; i < std::size(entries); ++i) n[i] = entries[i].first;
        n.back() = laboratoryScreen;
        return n;
    }();
    return names;
}

bool isScreen(std::string_view name) { return name == laboratoryScreen || !menuEntryFor(name).empty(); }

void menu::open(std::string_view screen) {
    Toolkit& tk = toolkit();
    // The menu can be reached while a screen is up (a window manager brings it forward): one
    // experiment at a time, so another screen goes first. The same entry brings its screen
    // to the front as it stands.
    const std::vector<Form*> loaded = tk.loaded();
    // The loop runs over its own vector of pointers, so unloading a form does not disturb the
    // iteration. The menu is skipped because it has to stay loaded beneath the screen.
    for (Form* f : loaded) {
        if (f != this && f->name() != screen) tk.unload(*f);
    }
    tk.show(tk.load(screen));
}

// Unloading the form whose handler is running must remain the last action here: no member is
// touched afterwards.
void menu::Option5_Click() { toolkit().unload(*this); }

}  // namespace ondes
