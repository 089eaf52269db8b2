/*
 * Builds and links the network's tables: branches, fans, consumers, node pressures, the
 * initial-data table, the reverse-mode twins of branches and fans, and two hidden work tables. The
 * consumer page is rebuilt from the branch rows with a required flow whenever the branch table is
 * left (TablDanExit), and a snapshot records what it showed (ConsumersShown). Only the cells the
 * user changed go back to the branch table (WriteBackConsumers), on leaving the page or on moving
 * between cells. Other members jump to a branch or node row, keep fan, consumer and node
 * references in step when numbers change, and read the branch links from a table.
 */
#include "calc/model/NetworkTables.h"

#include "calc/model/CalcModel.h"
#include "calc/model/DecimalText.h"

#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

#include <map>

namespace arv {

namespace {

// Each line starts with its type code, padded by blanks; the first line starts with blanks only,
// so choosing it writes an empty type.
const char* const kTypePickerLines[] = {
    "         Выработка",         "=      Фикс.расход",  "В      Вентилятор",
    "ВО   Вентилятор остановлен", "Р      Регулятор",    "ЕТ  Ест.тяга",
    "ОЗ  Очистной забой",         "ТЗ  Тупиковый забой", "ВМП Место установки ВМП",
    "АУ  Анализ устойчивости",
};

// Only the blank character is dropped, so column 10 counts as given when anything else is left in
// it.
std::string WithoutBlanks(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += c;
    return r;
}

// Pair c fills column c: first goes into heading row 0 and second into row 1. The grid's column
// count is not changed here.
void SetHeadings(TModGrid& grid, const std::vector<std::pair<std::string, std::string>>& h) {
    for (int c = 0; c < static_cast<int>(h.size()); ++c) {
        grid.SetCells(c, 0, h[c].first);
        grid.SetCells(c, 1, h[c].second);
    }
}

// Every row from 0 is copied, heading rows included, up to the source's row count.
void CopyColumn(const TModGrid& from, int fromCol, TModGrid& to, int toCol) {
    for (int r = 0; r < from.RowCount(); ++r) to.CopyCellFrom(from, fromCol, r, toCol, r);
}

} // namespace

// Lines are joined by CR LF with no separator after the last one; no lines give an empty text.
std::string TMemo::Text() const {
    std::string t;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i) t += "\r\n";
        t += Lines[i];
    }
    return t;
}

TNetworkTables::TNetworkTables(TCalcContext& calc) : calc_(calc) {
    NormalResults.Watch(TablDan);
    NormalResults.Watch(TablVen);
    ReverseResults.Watch(TablDanRev);
    ReverseResults.Watch(TablVenRev);
    for (const char* line : kTypePickerLines) VybTip.Items.push_back(Ru(line));
    for (TModGrid* g : {&TablDan, &TablVen, &TablPotr, &TablDavl, &TablID, &TablDanRev, &TablVenRev,
                        &TempTableM, &TempTableS}) {
        g->SetFixedCols(0);
        // Four rows with two of them fixed gives two heading rows and two data rows; the hidden
        // work tables drop their fixed rows below.
        g->SetRowCount(4);
        g->SetFixedRows(2);
        // Without a fixed column the first column is the leftmost one shown.
        g->SetLeftCol(0);
        g->SetCurrent(0, g->FixedRows());
    }
    for (TModGrid* g : {&TempTableM, &TempTableS}) {
        g->SetFixedRows(0);
        g->SetVisible(false);
    }
    TempTableM.SetColCount(8);
    TempTableS.SetColCount(7);
    TablID.SetVisible(false);
    TablDanRev.SetVisible(false);
    TablVenRev.SetVisible(false);

    // Leaving the branch table rebuilds the consumer page; leaving it, moving in it or pressing
    // keys on the consumer table reaches the branch table.
    TablDan.OnExit = [this](TStringGridModel&) { TablDanExit(); };
    TablPotr.OnExit = [this](TStringGridModel&) { TablPotrExit(); };
    TablPotr.OnSelectCell = [this](TStringGridModel&, int c, int r, bool& can) {
        TablPotrSelectCell(c, r, can);
    };
    TablPotr.OnKeyDown = [this](TStringGridModel&, int& key, TShiftState s) {
        TablPotrKeyDown(key, s);
    };
    InitTables();
}

void TNetworkTables::WriteHeadings() {
    SetHeadings(TablDan, Headings("TablDan"));
    SetHeadings(TablVen, Headings("TablVen"));
    SetHeadings(TablPotr, Headings("TablPotr"));
    SetHeadings(TablDavl, Headings("TablDavl"));
}

void TNetworkTables::InitTables() {
    TablDan.BeginUpdate();
    TablVen.BeginUpdate();
    WriteHeadings();
    TablDan.SetColCount(23);
    TablVen.SetColCount(8);
    TablPotr.SetColCount(6);
    TablDavl.SetColCount(7);
    // Rows up to the maximum counts are cleared whatever the row count, so no old cell shows again
    // when the table grows.
    for (int r = FirstDataRow; r <= MaxBranchCount; ++r) TablDan.ClearRow(r);
    for (int r = FirstDataRow; r <= MaxFanRows; ++r) TablVen.ClearRow(r);
    TablDan.SetFixedRows(2);
    TablVen.SetFixedRows(2);
    TablDavl.SetFixedRows(2);
    // The branch table is shown at the start; the initial data take its
    // place only once they are made or loaded.
    TablDan.SetVisible(true);
    TablID.SetVisible(false);
    TablDan.EndUpdate();
    TablVen.EndUpdate();
    // The twins take their sizes from the branch and fan tables, so the copy has to follow the
    // column counts set above.
    CopyHeadingsToReverseTables();
}

void TNetworkTables::CopyHeadingsToReverseTables() {
    // Sizes, fixed rows and the two heading rows are copied; the twins' data rows are left as they
    // are.
    auto copy = [](const TModGrid& from, TModGrid& to) {
        to.BeginUpdate();
        to.SetColCount(from.ColCount());
        to.SetRowCount(from.RowCount());
        to.SetFixedRows(from.FixedRows());
        for (int c = 0; c < from.ColCount(); ++c) {
            to.SetCells(c, 0, from.Cells(c, 0));
            to.SetCells(c, 1, from.Cells(c, 1));
        }
        to.EndUpdate();
    };
    copy(TablDan, TablDanRev);
    copy(TablVen, TablVenRev);
}

void TNetworkTables::BuildTablID(char tag) {
    // Any tag other than 'H' or 'R' leaves the table untouched.
    if (tag != 'H' && tag != 'R') return;
    TablID.BeginUpdate();
    TablID.ClearAll();
    // For 'H', columns 0 to 2 come from the branch table, 3 to 5 are headed from TablIDPressure
    // (three entries are read) and 6 is branch column 4. For 'R', branch column 4 becomes column
    // 3.
    TablID.SetColCount(tag == 'H' ? 7 : 4);
    // There are enough rows to take every branch row while copying; the count goes back to 4
    // afterwards.
    TablID.SetRowCount(std::max(TablDan.RowCount(), 4));
    for (int c = 0; c < 3; ++c) CopyColumn(TablDan, c, TablID, c);
    if (tag == 'H') {
        auto h = Headings("TablIDPressure");
        for (int c = 0; c < 3; ++c) {
            TablID.SetCells(3 + c, 0, h[c].first);
            TablID.SetCells(3 + c, 1, h[c].second);
        }
        CopyColumn(TablDan, 4, TablID, 6);
    } else {
        CopyColumn(TablDan, 4, TablID, 3);
    }
    TablID.SetRowCount(4);
    TablID.SetFixedRows(2);
    TablID.SetFont(TablDan.FontName(), TablDan.FontSize());
    TablID.EndUpdate();
}

void TNetworkTables::EmptyAllTables() {
    for (TModGrid* g : {&TablDan, &TablVen, &TablPotr, &TablDavl, &TablID, &TablDanRev, &TablVenRev,
                        &TempTableM, &TempTableS}) {
        g->BeginUpdate();
        int fixed = g->FixedRows();
        // Every non-fixed row up to the last filled one is cleared, even past the row count;
        // heading rows stay.
        int last = std::max(g->RowCount(), g->LastFilledRow() + 1);
        for (int r = fixed; r < last; ++r) g->ClearRow(r);
        g->EndUpdate();
    }
    // TablID and the reverse twins keep their row counts; the other tables go back to four rows.
    for (TModGrid* g : {&TablDan, &TablVen, &TablDavl, &TablPotr, &TempTableM, &TempTableS})
        g->SetRowCount(4);
}

void TNetworkTables::TablDanExit() {
    TablPotr.BeginUpdate();
    // Each consumer keeps the results it was shown with (also those of a row
    // hidden for a while), when another consumer moves it to another row as
    // well; no row shows another one's results.
    TModGrid kept{"kept"};
    std::map<std::string, int> results;
    // Rows past the row count are read too, so consumers on rows hidden for a while keep their
    // results.
    int last = std::max(TablPotr.RowCount() - 1, TablPotr.LastFilledRow());
    for (int r = FirstDataRow; r <= last; ++r) {
        std::string key = Trim(TablPotr.Cells(0, r));
        // The first row with a number wins; a later row with the same number, or a row with no
        // number, keeps nothing.
        if (key.empty() || !results.emplace(key, r).second) continue;
        for (int col = 0; col < TablPotr.ColCount(); ++col)
            kept.CopyCellFrom(TablPotr, col, r, col, r);
    }
    // Only the heading rows are left. Each consumer then appends a row and clears it, since cells
    // past the row count would show again.
    TablPotr.SetRowCount(2);
    for (int r = FirstDataRow; r < TablDan.RowCount(); ++r) {
        // A branch is a consumer when column 10, its required flow, holds anything but blanks.
        if (WithoutBlanks(TablDan.Cells(10, r)).empty()) continue;
        int row = TablPotr.RowCount();
        TablPotr.SetRowCount(row + 1);
        TablPotr.ClearRow(row);
        auto found = results.find(Trim(TablDan.Cells(0, r)));
        // Results (columns 3 and 4) follow the number, not the row: consumer 7 shown on row 4 that
        // is now second in order gets row 4's results on row 3.
        if (found != results.end()) {
            TablPotr.CopyCellFrom(kept, 3, found->second, 3, row);
            TablPotr.CopyCellFrom(kept, 4, found->second, 4, row);
        }
        // A consumer whose branch row is as it was when the row was last
        // shown keeps its texts: a run writes them in its own format, and
        // leaving the branch table must not rewrite the same values.
        auto source = consumerSources_.find(Trim(TablDan.Cells(0, r)));
        // Both a row found under the old number and an unchanged source are needed; a new consumer
        // or an edited branch takes its texts from the branch table.
        if (found != results.end() && source != consumerSources_.end() &&
            source->second == ConsumerSource(r)) {
            for (int col : {0, 1, 2, 5}) TablPotr.CopyCellFrom(kept, col, found->second, col, row);
            continue;
        }
        // The number, type (column 3), required flow and column 15 come from the branch row;
        // CopyCellFrom brings the flow cell as the branch table holds it.
        TablPotr.SetCells(0, row, TablDan.Cells(0, r));
        TablPotr.SetCells(1, row, TablDan.Cells(3, r));
        TablPotr.CopyCellFrom(TablDan, 10, r, 2, row);
        TablPotr.SetCells(5, row, TablDan.Cells(15, r));
    }
    if (TablPotr.RowCount() > 2) TablPotr.SetFixedRows(2);
    TablPotr.EndUpdate();
    // WriteBackConsumers compares edits against the snapshot taken here.
    ConsumersShown();
}

// Holds the three branch texts a consumer row mirrors; TablDanExit keeps a consumer's texts only
// while these are unchanged.
std::array<std::string, 3> TNetworkTables::ConsumerSource(int danRow) const {
    return {TablDan.Cells(3, danRow), TablDan.Cells(10, danRow), TablDan.Cells(15, danRow)};
}

void TNetworkTables::ConsumersShown() {
    // Keyed by trimmed number; when a number is on several consumer rows, the first row's texts
    // are kept.
    consumersShown_.clear();
    for (int p = FirstDataRow; p < TablPotr.RowCount(); ++p)
        consumersShown_.emplace(
            Trim(TablPotr.Cells(0, p)),
            std::array{TablPotr.Cells(1, p), TablPotr.Cells(2, p), TablPotr.Cells(5, p)});
    consumerSources_.clear();
    // Sources are recorded only for branches shown on the page; a duplicated branch number records
    // its first row.
    for (int d = FirstDataRow; d < TablDan.RowCount(); ++d) {
        std::string key = Trim(TablDan.Cells(0, d));
        if (consumersShown_.count(key)) consumerSources_.emplace(key, ConsumerSource(d));
    }
}

void TNetworkTables::WriteBackConsumers() {
    // Only what was edited here goes back: the consumer table shows the
    // required flows rounded, and a visit must not make 0,13 of 0,125 nor
    // bring back what the branch table was given since the page was made.
    for (int p = FirstDataRow; p < TablPotr.RowCount(); ++p) {
        std::string key = Trim(TablPotr.Cells(0, p));
        // A consumer row without a branch number belongs to no branch.
        if (key.empty()) continue;
        auto shown = consumersShown_.find(key);
        // Every branch row carrying that number receives the edit.
        for (int d = FirstDataRow; d < TablDan.RowCount(); ++d) {
            if (Trim(TablDan.Cells(0, d)) != key) continue;
            // The consumer's edit is the branch table's now, unsaved.
            auto take = [&](int danCol, int potrCol, int shownAt) {
                // A cell equal to what was shown counts as unedited. A consumer missing from the
                // snapshot is compared with the branch cell itself instead.
                const std::string& cell = TablPotr.Cells(potrCol, p);
                if (shown != consumersShown_.end() ? cell == shown->second[shownAt]
                                                   : cell == TablDan.Cells(danCol, d))
                    return;
                TablDan.CopyCellFrom(TablPotr, potrCol, p, danCol, d);
                TablDan.Modified = true;
            };
            take(3, 1, 0);
            take(10, 2, 1);
            take(15, 5, 2);
        }
    }
    // A new snapshot makes a value just written back count as shown, so it is not taken again.
    ConsumersShown();
}

void TNetworkTables::CommitConsumerEdits() {
    // Nothing is written back without edits since the last commit; TablPotrExit writes back
    // whatever the flag says and leaves it set.
    if (!TablPotr.Modified) return;
    WriteBackConsumers();
    TablPotr.Modified = false;
}

void TNetworkTables::TablPotrExit() {
    WriteBackConsumers();
}

void TNetworkTables::TablPotrSelectCell(int, int, bool&) {
    // Each cell move commits pending edits, so the branch table follows while the user moves on.
    CommitConsumerEdits();
}

void TNetworkTables::TablPotrKeyDown(int& key, TShiftState) {
    // F8 works only on a data row. The branch with that number loses its type and required flow,
    // so it is no consumer at the next rebuild. Numbers go through CellToIntDef0, so an unreadable
    // number matches the first branch that also reads as 0, and only the first match changes.
    if (key != VK_F8 || TablPotr.Row() <= 1) return;
    int number = CellToIntDef0(TablPotr.Cells(0, TablPotr.Row()));
    for (int d = FirstDataRow; d < TablDan.RowCount(); ++d) {
        if (CellToIntDef0(TablDan.Cells(0, d)) != number) continue;
        TablDan.SetCells(3, d, "");
        TablDan.SetCells(10, d, "");
        break;
    }
}

void TNetworkTables::ShowTypePicker() {
    VybTip.Visible = true;
}

void TNetworkTables::WriteSelectedType() {
    if (VybTip.ItemIndex < 0 || VybTip.ItemIndex >= static_cast<int>(VybTip.Items.size())) return;
    // The trimmed start of the chosen line (Copy from 1, length 3) is the code. It goes to column
    // 3 of the branch table on the network page, or of its twin on the reverse page, and nowhere
    // on other pages.
    std::string code = Trim(Copy(VybTip.Items[VybTip.ItemIndex], 1, 3));
    TModGrid* grid = ActivePage == PageNetwork   ? &TablDan
                     : ActivePage == PageReverse ? &TablDanRev
                                                 : nullptr;
    // Without data rows the cursor stands on a heading row.
    if (grid && grid->Row() >= FirstDataRow) grid->SetCells(3, grid->Row(), code);
}

void TNetworkTables::VybTipKeyPress(char key) {
    // Any key closes the picker; only Enter writes the chosen type.
    if (key == '\r') WriteSelectedType();
    VybTip.Visible = false;
}

void TNetworkTables::VybTipMouseDown(int index) {
    // A click outside the list keeps the previous choice, which is still written.
    if (index >= 0 && index < static_cast<int>(VybTip.Items.size())) VybTip.ItemIndex = index;
    WriteSelectedType();
    VybTip.Visible = false;
}

void ScrollRowIntoView(TModGrid& grid, int row) {
    // Scrolls only when the row is out of view; the row then shows with two rows above it, and the
    // top never goes above row 2 (row 40 gives top row 38).
    if (row < grid.TopRow() || row > grid.TopRow() + grid.VisibleRowCount())
        grid.SetTopRow(std::max(row - 2, 2));
}

void TNetworkTables::ShowRow(TModGrid& grid, int row) {
    grid.SetLeftCol(grid.FixedCols());
    ScrollRowIntoView(grid, row);
    // Column 0, unless the branch number column is fixed: the cursor cannot
    // stand in a fixed column.
    grid.SetCurrent(grid.FixedCols(), row);
}

void TNetworkTables::GotoBranchRow(int mode, int value) {
    // Option 40 picks the table: 'N' the branch table, 'A' its reverse twin, and any other value
    // does nothing. The page switches before the checks below, so it changes even when no row is
    // then shown.
    char m = calc_.CalcOptions[40];
    TModGrid* grid;
    if (m == 'N') {
        grid = &TablDan;
        ActivePage = PageNetwork;
    } else if (m == 'A') {
        grid = &TablDanRev;
        ActivePage = PageReverse;
    } else {
        return;
    }
    if (grid->RowCount() <= FirstDataRow) return;
    int row = -1;
    if (mode == 0) {
        // In mode 0, value is a branch number and the first row carrying it is shown; an absent
        // number shows nothing, and unreadable numbers read as 0.
        for (int r = FirstDataRow; r < grid->RowCount(); ++r)
            if (CellToIntDef0(grid->Cells(0, r)) == value) {
                row = r;
                break;
            }
        if (row < 0) return;
    } else {
        // A row index from outside the table shows the nearest row.
        row = std::clamp(value, FirstDataRow, grid->RowCount() - 1);
    }
    ShowRow(*grid, row);
}

void TNetworkTables::GotoTableRow(int node) {
    ActivePage = PageNodes;
    // The first node row with that number is shown; a node that is not in the table only switches
    // the page.
    for (int r = FirstDataRow; r < TablDavl.RowCount(); ++r)
        if (CellToIntDef0(TablDavl.Cells(0, r)) == node) {
            ShowRow(TablDavl, r);
            return;
        }
}

TNetworkTables& NetworkTables() {
    // One instance serves the whole program; it is made on the first call and shared by every
    // caller.
    static TNetworkTables tables;
    return tables;
}

namespace {
// Cells of the column holding `from` as a number (with or without blanks)
// take `to`.
void RenumberColumn(TModGrid& grid, int col, int from, int to) {
    // Rows past the row count are renumbered too, so they show the new number when the table
    // grows.
    const int last = std::max(grid.RowCount() - 1, grid.LastFilledRow());
    for (int r = grid.FixedRows(); r <= last; ++r) {
        int cell = 0;
        // The match ignores blanks around the number; the new text is the plain number.
        if (TryStrToInt(Trim(grid.Cells(col, r)), cell) && cell == from) {
            grid.SetCells(col, r, IntToStr(to));
            grid.Modified = true;
        }
    }
}

template <class Map> void Rekey(Map& map, const std::string& from, const std::string& to) {
    // Without an entry for from, nothing changes; when to is already a key, the entry for from is
    // dropped and to keeps its own.
    auto node = map.extract(from);
    if (node.empty() || map.count(to)) return;
    node.key() = to;
    map.insert(std::move(node));
}
} // namespace

void TNetworkTables::FollowBranchRenumber(int from, int to) {
    // Renumbering branch 5 to 12 changes the fan and consumer rows reading 5 and moves the
    // snapshots from key "5" to "12", so the page keeps what it showed.
    if (from == to) return;
    RenumberColumn(TablVen, 0, from, to);
    // The consumer page knows its rows by number: they keep what they showed.
    RenumberColumn(TablPotr, 0, from, to);
    Rekey(consumersShown_, IntToStr(from), IntToStr(to));
    Rekey(consumerSources_, IntToStr(from), IntToStr(to));
}

void TNetworkTables::FollowNodeRenumber(int from, int to) {
    if (from == to) return;
    RenumberColumn(TablDavl, 0, from, to);
    // Items of the list that name the old node take the new one.
    UzPov = RenumberedInList(UzPov, from, to);
}

std::string RenumberedInList(const std::string& list, int from, int to) {
    std::string out;
    size_t start = 0;
    // Items are split at ';' and compared trimmed; a matching item becomes the plain new number,
    // and the others, empty ones and separators stay verbatim. For example, "3; 5;7" with 5
    // becoming 9 gives "3;9;7", and a trailing ';' stays.
    while (start < list.size()) {
        size_t end = list.find(';', start);
        const bool last = end == std::string::npos;
        if (last) end = list.size();
        std::string item = list.substr(start, end - start);
        int n = 0;
        if (TryStrToInt(Trim(item), n) && n == from) item = IntToStr(to);
        out += item;
        if (!last) out += ';';
        start = end + 1;
    }
    return out;
}

std::vector<TBranchLink> TableNetworkLinks(const TStringGridModel& branchTable) {
    std::vector<TBranchLink> links;
    for (int row = FirstDataRow; row < branchTable.RowCount(); ++row) {
        TBranchLink l;
        // A row counts only when its number, begin node and end node (columns 0 to 2) all read as
        // integers; other rows are skipped, and the links keep row order.
        if (TryStrToInt(Trim(branchTable.Cells(0, row)), l.number) &&
            TryStrToInt(Trim(branchTable.Cells(1, row)), l.begin) &&
            TryStrToInt(Trim(branchTable.Cells(2, row)), l.end))
            links.push_back(l);
    }
    return links;
}

} // namespace arv
