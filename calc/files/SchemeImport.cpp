/*
 * Converts a MINE file into the Tresk text with an external converter, reads that text into the
 * network tables, and then fills the shared base data from them. The base data holds nodes, branch
 * rows, branch names and turn points. The scheme host builds the drawing from it. ImportMineFile
 * runs the conversion and then ReadConvertedMineFile, which reads the text before it calls the
 * host. ConvertedMineFileReads makes the same read on scratch tables and clears the base data
 * afterwards. FillBaseFromDataTables fills the base from tables that are already loaded, without
 * any turn points.
 */
#include "calc/files/SchemeImport.h"

#include "calc/model/DecimalText.h"

#include "calc/files/TreskImport.h"

#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/NumberParse.h"
#include "platform/Process.h"
#include "platform/Services.h"

#include <memory>
#include <unordered_set>

namespace arv {

namespace {

// The number of turn slots the base starts with, and how many it grows by each time it fills up.
constexpr int kTurnGrowth = 10;
constexpr int kConverterTimeoutMs = 60000;

// Each row of the table from the first data row; rows without a number are
// the empty tail of a short table and carry nothing.
template <class TRow> void ForEachNumberedRow(const TModGrid& g, TRow row) {
    for (int r = FirstDataRow; r < g.RowCount(); ++r)
        if (!Trim(g.Cells(0, r)).empty()) row(r);
}

// Value-initialised, with the turn index at -1, which marks a branch that has no turn points.
TBaseBranch EmptyBranchRow() {
    TBaseBranch b{};
    b[kBaseTurnIndex] = -1;
    return b;
}

// The integer of a cell, 0 for an empty one; a text that is no number stops
// the scheme with a message that says where the cell is.
int32_t CellInt(const TModGrid& g, const char* table, int col, int row) {
    // An empty cell gives 0, so TakeInt on an empty cell also yields 0. Any other text must parse,
    // or StrictCellInt throws EConvertError, which ReadConvertedText catches.
    std::string text = Trim(g.Cells(col, row));
    return text.empty() ? 0 : StrictCellInt(g, Ru(table), col, row);
}

constexpr const char* kBranchTable = "Сеть";
constexpr const char* kNodeTable = "Узлы";

// Takes the cell's integer and empties the cell.
int32_t TakeInt(TModGrid& g, int col, int row) {
    // The value moves from the table into the base row, and the cell is left empty.
    int32_t v = CellInt(g, kBranchTable, col, row);
    g.SetCells(col, row, "");
    return v;
}

void FillBaseFromImport(TNetworkTables& t) {
    TBaseData& base = BaseData();
    base.Clear();
    // Starts with 10 slots; TurnCount counts how many are used.
    base.BaseTurns.resize(kTurnGrowth);
    ForEachNumberedRow(t.TablDavl, [&](int r) {
        TModGrid& g = t.TablDavl;
        // Columns 5 and 6 hold the coordinates that the import already mirrored and scaled, and
        // column 1 holds the surface flag the import kept.
        base.BaseNodes.push_back({CellInt(g, kNodeTable, 0, r), CellInt(g, kNodeTable, 5, r),
                                  CellInt(g, kNodeTable, 6, r), CellInt(g, kNodeTable, 1, r)});
    });
    TModGrid& d = t.TablDan;
    ForEachNumberedRow(d, [&](int r) {
        TBaseBranch b = EmptyBranchRow();
        // This is the index that the push_back at the end of this lambda gives the branch, so the
        // turn record can point back to it.
        const int i = static_cast<int>(base.BaseBranches.size());
        // Number, begin node and end node must be integers: a bad or empty cell throws and stops
        // the whole fill.
        b[kBaseNumber] = StrictCellInt(d, Ru(kBranchTable), 0, r);
        b[kBaseBeginNode] = StrictCellInt(d, Ru(kBranchTable), 1, r);
        b[kBaseEndNode] = StrictCellInt(d, Ru(kBranchTable), 2, r);
        b[kBaseFreshAir] = TakeInt(d, TreskFreshAirCol, r);
        b[kBaseOutsideType] = TakeInt(d, TreskOutsideTypeCol, r);
        if (!Trim(d.Cells(TreskPlaPositionCol, r)).empty()) {
            b[kBasePlaPosition] = TakeInt(d, TreskPlaPositionCol, r);
            b[kBasePlaColour] = StrToIntDef(Trim(d.Cells(TreskPlaColourCol, r)), 0);
        }
        // Emptied even when there is no position, so no colour stays in the table.
        d.SetCells(TreskPlaColourCol, r, "");
        base.BaseBranchNames.push_back(d.Cells(15, r));
        if (!Trim(d.Cells(TreskTurnCountCol, r)).empty()) {
            TBaseTurns turns;
            turns.BranchIndex = i;
            // A negative count is taken as 0, so no points are read.
            turns.Count = std::max(0, TakeInt(d, TreskTurnCountCol, r));
            for (int k = 0; k < turns.Count; ++k)
                turns.Points.push_back({TakeInt(d, TreskFirstTurnCol + 2 * k, r),
                                        TakeInt(d, TreskFirstTurnCol + 2 * k + 1, r)});
            b[kBaseTurnIndex] = base.TurnCount;
            base.BaseTurns[base.TurnCount++] = std::move(turns);
            // Grows as soon as the last slot is used, so BaseTurns[TurnCount] is always in range.
            // For example, the 10th turn makes TurnCount 10, which equals the size of 10, so the
            // size becomes 20.
            if (base.TurnCount == static_cast<int>(base.BaseTurns.size()))
                base.BaseTurns.resize(base.BaseTurns.size() + kTurnGrowth);
        }
        base.BaseBranches.push_back(b);
    });
}

bool WriteBatchFile(const std::string& batchName, const std::string& mineFileName,
                    const std::string& outputName) {
    TTextFileWriter bat(batchName);
    bat.WriteLine("@echo off");
    bat.WriteLine("\"" + ProgramDir() + "Halvard.exe\" \"" + mineFileName + "\" \"" + outputName +
                  "\"");
    return bat.Commit();
}

} // namespace

namespace {
// Null until InstallSchemeHost is called; SchemeHost returns whatever was installed last.
ISchemeHost* schemeHost = nullptr;
} // namespace

void InstallSchemeHost(ISchemeHost* host) {
    schemeHost = host;
}

ISchemeHost* SchemeHost() {
    return schemeHost;
}

TBaseData& BaseData() {
    // A single instance shared by the import, the scheme check and FillBaseFromDataTables; every
    // fill clears it first.
    static TBaseData data;
    return data;
}

int RunConverterAndWait(const std::string& program, const std::vector<std::string>& args) {
    // Stays -1 if the run does not finish within 60 s, started in the program folder, so the
    // caller sees a failure whatever the converter would have returned.
    int exitCode = -1;
    if (RunAndWait(program, args, kConverterTimeoutMs, exitCode, ProgramDir()) !=
        TRunResult::Finished)
        return -1;
    return exitCode;
}

bool ConvertMineFile(const std::string& mineFileName, const TConverterRunner& run) {
    const std::string batchName = ProgramDir() + "temp.bat";
    const std::string outputName = ProgramDir() + "tresktxt.tresk";
    if (!WriteBatchFile(batchName, mineFileName, outputName)) {
        MessageBox(Ru("Не удалось записать файл ") + batchName, "", TMsgButtons::Ok,
                   TMsgIcon::Error);
        return false;
    }
    // The converter is started directly, not through the batch file; an
    // output left by an earlier run must not pass for this one's.
    DeleteFile(outputName);
    // Success needs both exit code 0 and the output file: a converter that exits cleanly but
    // writes nothing still counts as a failure.
    if (run(ProgramFile("halvard"), {mineFileName, outputName}) == 0 && FileExists(outputName))
        return true;
    MessageBox(Ru("Ошибка преобразования файла MINE"), "", TMsgButtons::Ok, TMsgIcon::Error);
    return false;
}

namespace {

// The converted text read into the tables and the base data filled from
// them; failures told to the user.
bool ReadConvertedText(TNetworkTables& t, TCalcContext& c, bool announce) {
    // Widened to 30 columns for the import, and set back to 23 on every path out of this function.
    t.TablDan.SetColCount(30);
    // Cleared first, so only this read can set it; ImportTreskText sets it to 1 once the file has
    // opened and read without a record error.
    c.DataLoadedFlag = 0;
    ImportTreskText(ProgramDir() + "tresktxt.tresk", t, c, announce);
    if (!c.DataLoadedFlag) {
        t.TablDan.SetColCount(23);
        MessageBox(Ru("Ошибка преобразования файла MINE"), "", TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    }
    try {
        FillBaseFromImport(t);
    } catch (const EConvertError& e) {
        t.TablDan.SetColCount(23);
        // A fill that threw part-way may have left some rows behind; clearing removes them.
        BaseData().Clear();
        MessageBox(e.Message(), "", TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    }
    t.TablDan.SetColCount(23);
    // Rewrites every non-empty cell from row 2 downwards in its column's number form.
    PutBranchNumbersInColumnForm(t.TablDan, 2);
    return BaseDataBuildsAScheme();
}

} // namespace

bool ConvertedMineFileReads() {
    // Private context and tables, so the caller's data is untouched. BaseData is cleared
    // afterwards whatever the result, and no announcement is shown.
    auto c = std::make_unique<TCalcContext>();
    TNetworkTables t(*c);
    const bool reads = ReadConvertedText(t, *c, false);
    BaseData().Clear();
    return reads;
}

bool ReadConvertedMineFile(const std::string& mineFileName, TNetworkTables& t, TCalcContext& c,
                           ISchemeHost& host) {
    if (!ReadConvertedText(t, c, true)) return false;
    // Builds from the BaseData that ReadConvertedText just filled. The scheme then takes the MINE
    // name with the .grh extension, for example mine.mine becomes mine.grh.
    host.BuildSchemeFromBase();
    host.SchemeImported(ChangeFileExt(mineFileName, ".grh"));
    host.IndexCalcDataGrids();
    host.LinkBranchesToCalcData();
    host.CheckSchemeAgainstCalcData();
    return true;
}

bool ImportMineFile(const std::string& mineFileName, TNetworkTables& t, TCalcContext& c,
                    ISchemeHost& host, const TConverterRunner& run) {
    // Short-circuits: nothing is read if the conversion failed.
    return ConvertMineFile(mineFileName, run) && ReadConvertedMineFile(mineFileName, t, c, host);
}

bool BaseDataBuildsAScheme() {
    TBaseData& base = BaseData();
    std::unordered_set<int32_t> placed;
    // Node numbers that have a place on the plan.
    for (const TBaseNode& n : base.BaseNodes) placed.insert(n.Number);
    for (const TBaseBranch& b : base.BaseBranches)
        if (placed.count(b[kBaseBeginNode]) && placed.count(b[kBaseEndNode])) return true;
    base.Clear();
    MessageBox(Ru("Ошибка загрузки документа"), "", TMsgButtons::Ok, TMsgIcon::Error);
    return false;
}

// EConvertError from StrictCellInt is not caught here; it reaches the caller, with the base
// already cleared and possibly partly filled.
void FillBaseFromDataTables(const TNetworkTables& t) {
    TBaseData& base = BaseData();
    base.Clear();
    base.BaseTurns.resize(kTurnGrowth);
    ForEachNumberedRow(t.TablDavl, [&](int r) {
        const TModGrid& g = t.TablDavl;
        const std::string table = Ru(kNodeTable);
        // Coordinates are read from columns 4 and 5 here, not 5 and 6 as on the import path.
        base.BaseNodes.push_back({StrictCellInt(g, table, 0, r), StrictCellInt(g, table, 4, r),
                                  StrictCellInt(g, table, 5, r), StrictCellInt(g, table, 1, r)});
    });
    ForEachNumberedRow(t.TablDan, [&](int r) {
        // Only three fields come from the table; the rest keep the values of
        // an empty row, so that nothing reads beyond what was filled.
        TBaseBranch b = EmptyBranchRow();
        for (int k = 0; k < 3; ++k) b[k] = StrictCellInt(t.TablDan, Ru(kBranchTable), k, r);
        base.BaseBranches.push_back(b);
        // Keeps the names parallel to BaseBranches, one entry per branch.
        base.BaseBranchNames.push_back("");
    });
}

} // namespace arv
