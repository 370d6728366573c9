#include "frame_menu.h"

#include <algorithm>
#include <cstdio>

namespace ondes {

std::string pictureName(const std::string& caption, double clock) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", clock);
    std::string t = buf;
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    std::replace(t.begin(), t.end(), '.', ',');  // the French decimal comma
    std::string name = caption + " - t = " + t;
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

const std::vector<ChronoChoice>& chronoChoices() {
    static const std::vector<ChronoChoice> choices = [] {
        struct Interval {
            double seconds;
            const char* text;  // with the decimal comma
        };
        std::vector<ChronoChoice> c{{0, 0, "Aucune"}};
        for (int k : {2, 4, 6, 8}) {
            for (const Interval dt : {Interval{0.25, "0,25"}, Interval{0.5, "0,5"}, Interval{1.0, "1"}}) {
                c.push_back({k, dt.seconds, std::to_string(k) + " instants, " + dt.text + " s d'\xC3\xA9" "cart"});
            }
        }
        return c;
    }();
    return choices;
}

}  // namespace ondes
