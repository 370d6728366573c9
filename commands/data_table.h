/** \file data_table.h
 *  \brief A screen's markers as a table for the class's spreadsheet: the state as it stands,
 *  one row a marker, or followed markers step by step, one row a step; written the way French
 *  spreadsheets and lab software read numbers (a decimal comma, fields apart by ";").
 */
#pragma once

#include <string>
#include <vector>

namespace ondes {

class ExperimentScreen;
class Toolkit;

struct DataTable {
    std::vector<std::string> header;  ///< each column's name with its unit
    std::vector<int> decimals;        ///< places shown, column by column
    std::vector<std::vector<double>> rows;
};

/// One row per visible driven marker: the screen's clock t (s), the same on every row, so that
/// the table says when it was taken; the marker's chain (1, 2, 3 in design order), its index,
/// x (cm) of its centre from the frame's left edge, and its displacement (cm) from its chain's
/// rest line, upward (or, where the layers move along the medium, to the right).
DataTable markerTable(const ExperimentScreen& screen);
/// The marked particles M and N step by step, as --suivre gives followed markers: "t (s)",
/// then their displacements (cm), from the instruments' log. Empty with no mark.
DataTable marksTable(const ExperimentScreen& screen);
/// The header of a table of followed markers (of the followed chain: the sum on three-chain
/// screens): "t (s)", then one column each. Empty when an index is not a driven marker.
DataTable followedTable(const ExperimentScreen& screen, const std::vector<int>& markers);
/// The row of the screen's state now: its clock, then each marker's displacement.
std::vector<double> followedRow(const ExperimentScreen& screen, const std::vector<int>& markers);
/// Adds that row.
void addFollowedRow(DataTable& table, const ExperimentScreen& screen, const std::vector<int>& markers);

/// UTF-8 with a byte-order mark, ";" between fields, a decimal comma, lines ended by CR LF.
std::string csvText(const DataTable& table);
/// The same, a part at a time, for a table too long to hold: the byte-order mark and the
/// header line (the table's rows left out), then each row's line.
std::string csvHeader(const DataTable& table);
std::string csvRow(const DataTable& table, const std::vector<double>& row);
/// Tab-separated with a decimal comma, as a spreadsheet pastes it.
std::string tabText(const DataTable& table);

}  // namespace ondes
