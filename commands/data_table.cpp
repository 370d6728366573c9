/*
 * Turns a screen's state into a DataTable, then into text. The table builders divide twips by
 * twipsPerCm and keep header, decimals and row values in the same column order, since the text
 * writers match them by index alone. A long recording need not store its rows: followedTable
 * supplies the columns, csvHeader the opening line, then followedRow and csvRow one line per step.
 */
#include "data_table.h"

#include "experiments/protocol/experiment_screen.h"

namespace ondes {

DataTable markerTable(const ExperimentScreen& screen) {
    const Medium m = screen.medium();
    DataTable t{{"t (s)", "chaîne", "marqueur", "x (cm)", m.alongChain ? "dx (cm)" : "y (cm)"}, {3, 0, 0, 3, 3}, {}};
    for (std::size_t c = 0; c < m.chains.size(); ++c) {
        const MediumChain& chain = m.chains[c];
        // Both first and last are driven markers, hence the inclusive bound. Hidden markers give
        // no row, so the indices listed may have gaps.
        for (int i = chain.first; i <= chain.last; ++i) {
            if (!(*chain.markers)(i).visible()) continue;
            t.rows.push_back({screen.clock(), double(c + 1), double(i), Medium::centre(chain, i) / twipsPerCm, m.displacement(chain, i) / twipsPerCm});
        }
    }
    return t;
}

DataTable marksTable(const ExperimentScreen& screen) {
    const Medium m = screen.medium();
    const Instruments& in = screen.instruments();
    const auto& marks = in.marks();
    if (marks.empty()) return {};
    DataTable t{{"t (s)"}, {3}, {}};
    // The last chain goes unnamed in headers: with three chains, a mark at 40 on the first gives
    // "y40 chaîne 1 (cm)", on the third "y40 (cm)".
    const int followed = static_cast<int>(m.chains.size()) - 1;
    for (const Instruments::Mark& k : marks) {
        // As --suivre names them; a mark on another chain than the followed one says which.
        std::string name = (m.alongChain ? "dx" : "y") + std::to_string(k.index);
        if (k.chain != followed) name += " chaîne " + std::to_string(k.chain + 1);
        t.header.push_back(name + " (cm)");
        t.decimals.push_back(3);
    }
    for (const Marks::Sample& s : in.marksLog()) {
        std::vector<double> row{s.t};
        // A sample's displacements are indexed like marks, so this order must stay the header's.
        for (std::size_t k = 0; k < marks.size(); ++k) row.push_back(s.displacement[k] / twipsPerCm);
        t.rows.push_back(std::move(row));
    }
    return t;
}

DataTable followedTable(const ExperimentScreen& screen, const std::vector<int>& markers) {
    const Medium m = screen.medium();
    DataTable t{{"t (s)"}, {3}, {}};
    for (int i : markers) {
        // One index outside the chain empties the whole table, header included. followedRow makes
        // no such check, so validate the markers here first.
        if (i < m.followed().first || i > m.followed().last) return {};
        t.header.push_back((m.alongChain ? "dx" : "y") + std::to_string(i) + " (cm)");
        t.decimals.push_back(3);
    }
    return t;
}

std::vector<double> followedRow(const ExperimentScreen& screen, const std::vector<int>& markers) {
    const Medium m = screen.medium();
    std::vector<double> row{screen.clock()};
    for (int i : markers) row.push_back(m.displacement(m.followed(), i) / twipsPerCm);
    return row;
}

void addFollowedRow(DataTable& table, const ExperimentScreen& screen, const std::vector<int>& markers) {
    table.rows.push_back(followedRow(screen, markers));
}

namespace {

std::string headerLine(const DataTable& t, const std::string& between, const std::string& end) {
    std::string out;
    for (std::size_t k = 0; k < t.header.size(); ++k) out += (k ? between : "") + t.header[k];
    return out + end;
}

std::string rowLine(const DataTable& t, const std::vector<double>& row, const std::string& between, const std::string& end) {
    std::string out;
    // Precondition: the row has no more values than the table has decimals.
    for (std::size_t k = 0; k < row.size(); ++k) out += (k ? between : "") + spreadsheetNumber(row[k], t.decimals[k]);
    return out + end;
}

std::string text(const DataTable& t, const std::string& between, const std::string& end) {
    std::string out = headerLine(t, between, end);
    for (const auto& row : t.rows) out += rowLine(t, row, between, end);
    return out;
}

}  // namespace

std::string csvText(const DataTable& table) { return "\xEF\xBB\xBF" + text(table, ";", "\r\n"); }

std::string csvHeader(const DataTable& table) { return "\xEF\xBB\xBF" + headerLine(table, ";", "\r\n"); }

// Reads only the table's decimals, so a table without rows is enough.
std::string csvRow(const DataTable& table, const std::vector<double>& row) { return rowLine(table, row, ";", "\r\n"); }

std::string tabText(const DataTable& table) { return text(table, "\t", "\n"); }

}  // namespace ondes
