// Tables for the spreadsheet: a screen's markers as they stand and followed markers step by
// step, compared row by row with the model, and read back the way a French spreadsheet reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "commands/data_table.h"
#include "tests/support/screen_session.h"

namespace ondes {
namespace {

// What LibreOffice Calc in a French locale or Excel in French does with the file: a byte-order
// mark says UTF-8, ";" parts the fields, the comma is the decimal separator.
std::vector<std::vector<std::string>> fields(const std::string& text, const std::string& bom, char between) {
    EXPECT_EQ(text.substr(0, bom.size()), bom);
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text.substr(bom.size()));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> row;
        std::string field;
        std::istringstream cells(line);
        while (std::getline(cells, field, between)) row.push_back(field);
        out.push_back(row);
    }
    return out;
}

// A number as a French spreadsheet reads it: all of the field, a decimal comma, no point.
double frenchValue(const std::string& s) {
    EXPECT_EQ(s.find('.'), std::string::npos) << s;
    std::string c = s;
    for (char& ch : c) {
        if (ch == ',') ch = '.';
    }
    std::size_t used = 0;
    const double v = std::stod(c, &used);
    EXPECT_EQ(used, c.size()) << s;
    return v;
}

struct Tables : ::testing::Test, ScreenSession {
    ExperimentScreen& openScreen(std::string_view name, int steps) {
        auto& f = open<ExperimentScreen>(name);
        for (int k = 0; k < steps; ++k) press(f.stepButton());
        return f;
    }
};

TEST_F(Tables, MarkersAsTheyStandRowByRow) {
    struct Case {
        const char* screen;
        int steps, view;
        std::size_t rows;
    };
    // Form1: the 81 driven markers; Form3: 101 layers, its hidden chains left out; Form5 after
    // the pulse has been along part of it, where only the sum shows; sup_ondes in view 1.
    const Case table[] = {{"Form1", 300, 0, 81}, {"Form3", 120, 0, 101}, {"Form5", 400, 0, 0}, {"sup_ondes", 50, 1, 81}};
    for (const Case& c : table) {
        auto& f = openScreen(c.screen, c.steps);
        if (c.view) press(f.findControl("Option" + std::to_string(c.view)));
        const Medium m = f.medium();
        const DataTable t = markerTable(f);
        const auto rows = fields(csvText(t), "\xEF\xBB\xBF", ';');
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], (std::vector<std::string>{"t (s)", "chaîne", "marqueur", "x (cm)", m.alongChain ? "dx (cm)" : "y (cm)"}));
        std::size_t expected = 0;
        for (const MediumChain& chain : m.chains) {
            for (int i = chain.first; i <= chain.last; ++i) expected += (*chain.markers)(i).visible();
        }
        if (c.rows) {
            EXPECT_EQ(expected, c.rows) << c.screen;
        }
        ASSERT_EQ(rows.size(), expected + 1) << c.screen;
        std::size_t r = 1;
        for (std::size_t k = 0; k < m.chains.size(); ++k) {
            const MediumChain& chain = m.chains[k];
            for (int i = chain.first; i <= chain.last; ++i) {
                const Shape& s = (*chain.markers)(i);
                if (!s.visible()) continue;
                const auto& row = rows[r++];
                ASSERT_EQ(row.size(), 5u);
                // The snapshot's moment on every row: c.steps steps of 0,008 s.
                EXPECT_NEAR(frenchValue(row[0]), c.steps * 0.008, 0.0005) << c.screen;
                EXPECT_EQ(frenchValue(row[1]), double(k + 1));
                EXPECT_EQ(frenchValue(row[2]), double(i));
                EXPECT_NEAR(frenchValue(row[3]), (s.left() + s.width() / 2) * 2.54 / 1440, 0.000501) << c.screen << " " << i;
                const double displacement = m.alongChain ? s.left() - chain.rest(i) : chain.rest(i) - s.top();
                EXPECT_NEAR(frenchValue(row[4]), displacement * 2.54 / 1440, 0.000501) << c.screen << " " << i;
            }
        }
        press(f.findControl(std::string_view(c.screen) == "Form1" ? "Cmd_menu" : "fin_cmd"));
    }
}

TEST_F(Tables, Form1WaveReadBackAsNumbers) {
    // After 300 steps (2,4 s) marker i is at A cos(6,28 (2,4 / 5 - i / 40)) above its rest line.
    auto& f = openScreen("Form1", 300);
    const auto rows = fields(csvText(markerTable(f)), "\xEF\xBB\xBF", ';');
    ASSERT_EQ(rows.size(), 82u);
    const double amplitude = 2747.5, t = f.clock();
    for (int i = 0; i <= 80; ++i) {
        const auto& row = rows[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(row[0], "2,400");
        EXPECT_NEAR(frenchValue(row[3]), (147.0 * i + 67.5) / (1440 / 2.54), 0.0005);
        EXPECT_NEAR(frenchValue(row[4]), -amplitude * std::cos(6.28 * (t / 5 - i / 40.0)) / (1440 / 2.54), 0.0006) << i;
    }
}

TEST_F(Tables, FollowedMarkersStepByStep) {
    struct Case {
        const char* screen;
        std::vector<int> markers;
        int steps;
        std::string header;
    };
    const Case table[] = {
        {"Form1", {6, 46}, 40, "t (s);y6 (cm);y46 (cm)"},
        {"Form3", {20}, 30, "t (s);dx20 (cm)"},
        {"sup_signal", {40}, 30, "t (s);y40 (cm)"},  // the sum
    };
    for (const Case& c : table) {
        auto& f = openScreen(c.screen, 0);
        const Medium m = f.medium();
        DataTable t = followedTable(f, c.markers);
        std::vector<std::vector<double>> model;
        auto keep = [&] {
            addFollowedRow(t, f, c.markers);
            std::vector<double> row{f.clock()};
            for (int i : c.markers) row.push_back(m.displacement(m.followed(), i) / twipsPerCm);
            model.push_back(row);
        };
        keep();
        for (int n = 0; n < c.steps; ++n) {
            press(f.stepButton());
            keep();
        }
        const auto rows = fields(csvText(t), "\xEF\xBB\xBF", ';');
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.steps) + 2);
        std::string header;
        for (std::size_t k = 0; k < rows[0].size(); ++k) header += (k ? ";" : "") + rows[0][k];
        EXPECT_EQ(header, c.header);
        for (std::size_t r = 0; r < model.size(); ++r) {
            ASSERT_EQ(rows[r + 1].size(), model[r].size());
            EXPECT_NEAR(frenchValue(rows[r + 1][0]), 0.008 * static_cast<double>(r), 1e-6) << c.screen;
            for (std::size_t k = 0; k < model[r].size(); ++k) EXPECT_NEAR(frenchValue(rows[r + 1][k]), model[r][k], 0.0005);
        }
        press(f.findControl(std::string_view(c.screen) == "Form1" ? "Cmd_menu" : "fin_cmd"));
    }
}

TEST_F(Tables, MAndNStepByStepFromTheWindowAsTheCommandLineFollowsThem) {
    // Form1, M and N on 6 and 46 from the start: one row a step from t = 0, y = -A cos(6,28
    // (t / 5 - i / 40)) after the first step (the scene is built straight); marked later, as
    // far back as the record reaches (11 s at least), then every step.
    auto& f = openScreen("Form1", 0);
    f.setMeasuresShown(true);
    f.instruments().toggleMark({0, 6});
    f.instruments().toggleMark({0, 46});
    for (int n = 0; n < 200; ++n) press(f.stepButton());
    const auto rows = fields(csvText(marksTable(f)), "\xEF\xBB\xBF", ';');
    ASSERT_EQ(rows.size(), 202u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"t (s)", "y6 (cm)", "y46 (cm)"}));
    for (std::size_t r = 2; r < rows.size(); ++r) {
        const double t = 0.008 * static_cast<double>(r - 1);
        EXPECT_NEAR(frenchValue(rows[r][0]), t, 1e-6);
        EXPECT_NEAR(frenchValue(rows[r][1]), -2747.5 * std::cos(6.28 * (t / 5 - 6 / 40.0)) * 2.54 / 1440, 0.0006) << r;
        EXPECT_NEAR(frenchValue(rows[r][2]), -2747.5 * std::cos(6.28 * (t / 5 - 46 / 40.0)) * 2.54 / 1440, 0.0006) << r;
    }
    // N on 20 instead, after 3000 steps (24 s): the log goes back 11 s, and on.
    for (int n = 0; n < 2800; ++n) press(f.stepButton());
    f.instruments().toggleMark({0, 46});
    f.instruments().toggleMark({0, 20});
    for (int n = 0; n < 10; ++n) press(f.stepButton());
    const DataTable later = marksTable(f);
    EXPECT_EQ(later.header, (std::vector<std::string>{"t (s)", "y6 (cm)", "y20 (cm)"}));
    ASSERT_GT(later.rows.size(), 1375u);  // 11 s of steps
    EXPECT_LE(later.rows.front()[0], f.clock() - 11);
    EXPECT_NEAR(later.rows.back()[0], f.clock(), 1e-9);
    for (std::size_t r = 1; r < later.rows.size(); ++r) EXPECT_NEAR(later.rows[r][0] - later.rows[r - 1][0], 0.008, 1e-5);
    // A mark on another chain than the sum says which; "départ" starts it again from 0.
    press(f.findControl("Cmd_menu"));
    auto& g = openScreen("sup_ondes", 0);
    g.setMeasuresShown(true);
    g.instruments().toggleMark({0, 10});
    g.instruments().toggleMark({2, 10});
    for (int n = 0; n < 50; ++n) press(g.stepButton());
    EXPECT_EQ(marksTable(g).header, (std::vector<std::string>{"t (s)", "y10 chaîne 1 (cm)", "y10 (cm)"}));
    EXPECT_EQ(marksTable(g).rows.size(), 51u);
    press(g.findControl("depart_cmd"));
    press(g.findControl("arret_cmd"));
    ASSERT_EQ(marksTable(g).rows.size(), 1u);
    EXPECT_EQ(marksTable(g).rows[0][0], 0);
}

TEST_F(Tables, NoTableOfMarkersThatAreNotDriven) {
    auto& f = openScreen("Form1", 0);
    EXPECT_TRUE(followedTable(f, {81}).header.empty());
    EXPECT_TRUE(followedTable(f, {-1}).header.empty());
    EXPECT_FALSE(followedTable(f, {80}).header.empty());
}

TEST(TableText, TheClipboardGetsTabsAndTheFileABomAndSemicolons) {
    const DataTable t{{"t (s)", "y1 (cm)"}, {3, 3}, {{0, -1.25}, {0.008, 0.0001}}};
    EXPECT_EQ(csvText(t), "\xEF\xBB\xBFt (s);y1 (cm)\r\n0,000;-1,250\r\n0,008;0,000\r\n");
    EXPECT_EQ(tabText(t), "t (s)\ty1 (cm)\n0,000\t-1,250\n0,008\t0,000\n");
    // Written a row at a time, the same bytes.
    EXPECT_EQ(csvHeader(t) + csvRow(t, t.rows[0]) + csvRow(t, t.rows[1]), csvText(t));
}

}  // namespace
}  // namespace ondes
