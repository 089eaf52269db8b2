// Flows are held in m3/s and the tables show them in the flow unit of the
// options (1: m3/s, 60: m3/min); a typed flow is read in that unit. A unit
// is how a flow is shown, never what it is: a flow cell's text is the text
// typed (or read from a file) in the unit it was typed in, or made from the
// exact flow in m3/s the cell holds beside it (TCellNumber): a run's flow in
// the column's form, or a typed flow after a switch, which keeps the typed
// text for the way back. The calculation and the files read that number, so
// no switch ever changes it.
#pragma once

#include "calc/model/NetworkTables.h"

#include <string>
#include <string_view>
#include <vector>

namespace arv {

// A flow already in `unit` as its column shows it: two decimals for m3/s,
// whole numbers for m3/min; `consumerForm`: the consumer table's "%8.2f" in
// both. Every flow text the tables make comes from here.
std::string FlowColumnText(double flowInUnit, int unit, bool consumerForm = false);

// A flow in m3/s as the result columns show it in `unit`.
std::string FlowTextInUnit(double flowPerSecond, int unit);

// The shortest plain decimal text (decimal comma) that reads back to exactly
// `value`: 17 significant digits at the most.
std::string ExactNumberText(double value);

// The flow (m3/s) a cell of a table in `unit` means: the exact number it
// holds, else its text read as a number and divided by the unit, as the
// calculation reads it; false when it is neither.
bool TryCellFlow(const TStringGridModel& g, int col, int row, int unit, double& perSecond);
// The same, 0 for a cell that is no number.
double CellFlow(const TStringGridModel& g, int col, int row, int unit);

// The text a file of data in `unit` stores for a cell: a required flow
// (column 10 of a branch table) typed in the other unit, or given by another
// program's file, as the shortest text that the calculation reads back as
// its flow (17 significant digits at the most; in m3/min the nearest number
// where no number times 60 is it), any other cell as it shows.
std::string StoredCellText(const TStringGridModel& g, int col, int row, int unit);

// A run's flow (m3/s) written into a cell in the column's form, with the
// cell holding the flow exactly.
void WriteFlowCell(TStringGridModel& g, int col, int row, double flowPerSecond, int unit,
                   bool consumerForm = false);

// The headings that name the flow unit: the flow of the fan table and its
// reverse-mode twin, the consumer table's required and computed flows.
void WriteFlowUnitHeadings(TNetworkTables& t, int unit);
// The speed and depression columns of the branch table belong to the run
// written last; after a fire or a failure their headings say it is the
// emergency one, so that a row is not read as the normal flow's.
void WriteRunHeadings(TNetworkTables& t, bool emergency);
// After a fire or a failure a branch table (or its reverse-mode twin) holds
// two runs: the normal flow in column 11, the emergency run's flow, speed
// and depression in columns 12 to 14. True while column 12 holds flows.
bool HoldsEmergencyFlows(const TModGrid& branches);
// The columns of `branches` that the general table shows, in order, for
// the columns chosen (indexed by column). A row shows one run: in a table
// holding emergency flows the emergency flow takes the normal flow's place
// (when either is chosen), so that its speed and depression read against
// the flow they were computed from.
std::vector<int> GeneralTableColumns(const TModGrid& branches, const std::vector<bool>& chosen);

// One flow cell from `fromUnit` to `toUnit`: a cell that shows the text
// typed in `toUnit` gets it back; a number it holds is converted; a text is
// kept for the way back and the cell shows the converted number: its exact
// text when the column's decimals hold it (or the column would show it as
// 0), else the column's form. A text that is no number stays as it is. True
// when the cell changed.
bool SwitchFlowCell(TStringGridModel& g, int col, int row, int fromUnit, int toUnit,
                    bool consumerForm = false);

// The flows of a reverse-mode branch and fan table, in the data rows up to
// the last ones given, switched to another unit (a reverse-mode file read
// into a data set of another unit).
void RewriteReverseRowsInUnit(TModGrid& branches, TModGrid& fans, int lastBranchRow, int lastFanRow,
                              int fromUnit, int toUnit);

// The flow unit changed from `fromUnit` to `toUnit`: every flow cell of the
// tables is switched (SwitchFlowCell). What the user typed into the consumer
// table and it did not take over yet goes into the branch table first. The
// data are marked modified.
void RewriteFlowsInUnit(TNetworkTables& t, int fromUnit, int toUnit);

// Typed flows of a branch and fan table in `unit` that a file stored as the
// exact numbers of texts typed in the other unit (StoredCellText) shown
// again in the column's form, keeping the typed text for the way back.
// Rows past the last ones given stay as they are (-1: every row).
void AdoptStoredFlows(TModGrid& branches, TModGrid& fans, int unit, int lastBranchRow = -1,
                      int lastFanRow = -1);

} // namespace arv
