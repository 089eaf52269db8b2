// The cells of the branch table that say which drawn branch a row is (its
// number, begin and end node) change only through here, however they change:
// typed, pasted, cut, from the plan's data page, or the row removed. The
// plan and the tables stay one network; what would part them is refused.
#include "app/DrawWin.h"

#include "calc/model/NetworkTables.h"
#include "calc/window/DataWindowController.h"
#include "document/Branch.h"
#include "document/Constants.h"
#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/Services.h"

#include <algorithm>

namespace arv {

namespace {

int32_t CellNumber(const TStringGridModel& grid, int col, int row, bool& ok) {
    int32_t n = 0;
    ok = TryStrToInt(Trim(grid.Cells(col, row)), n);
    return n;
}

bool Refuse(const std::string& text) {
    MessageBox(text, "", TMsgButtons::Ok, TMsgIcon::Error);
    return false;
}

} // namespace

TGBranch* TIDrawWin::DrawnBranchOfRow(int row) const {
    const TStringGridModel* grid = WindowState().BranchGrid;
    if (!doc_ || !grid) return nullptr;
    bool numbered = false, begins = false, ends = false;
    const int32_t number = CellNumber(*grid, 0, row, numbered);
    const int32_t begin = CellNumber(*grid, 1, row, begins);
    const int32_t end = CellNumber(*grid, 2, row, ends);
    if (!numbered || number < 1) return nullptr;
    TGBranch* only = nullptr;
    int figures = 0;
    for (int32_t i = 0; i < doc_->Count(); ++i) {
        TGBranch* b = doc_->BranchAt(i);
        if (!b || b->number != number) continue;
        const TBranchLink link = PlanLinkOf(*doc_, *b);
        if (begins && ends && link.begin == begin && link.end == end) return b;
        only = b;
        ++figures;
    }
    return figures == 1 ? only : nullptr;
}

void TIDrawWin::FollowBranchRenumber(int32_t from, int32_t to) {
    if (dataWindow_) dataWindow_->Tables().FollowBranchRenumber(from, to);
    BranchesRenumbered({{from, to}});
}

void TIDrawWin::FollowNodeRenumber(int32_t from, int32_t to) {
    ReplaceNodeInBranchTable(IntToStr(from), IntToStr(to));
    surfaceNodes_ = RenumberedInList(surfaceNodes_, from, to);
    if (dataWindow_) dataWindow_->Tables().FollowNodeRenumber(from, to);
}

void TIDrawWin::ReplaceNodeInBranchTable(const std::string& oldNumber,
                                         const std::string& newNumber) {
    TStringGridModel* grid = WindowState().BranchGrid;
    int oldValue = 0, newValue = 0;
    // Cells are compared as numbers: the tables write them with and without
    // leading blanks.
    if (!grid || !TryStrToInt(Trim(oldNumber), oldValue) || !TryStrToInt(Trim(newNumber), newValue))
        return;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
        for (int c = 1; c <= 2; ++c) {
            int cell = 0;
            if (TryStrToInt(Trim(grid->Cells(c, r)), cell) && cell == oldValue)
                grid->SetCells(c, r, IntToStr(newValue));
        }
    }
}

bool TIDrawWin::MoveEndToNodeThere(TGBranch& b, bool beginEnd, int32_t number) {
    TStringGridModel* grid = WindowState().BranchGrid;
    // The rows are found by the ends the branch has before the move.
    const std::vector<int32_t> rows =
        grid ? RowsOfDrawnBranch(*doc_, *grid, b) : std::vector<int32_t>{};
    if (!doc_->MoveBranchEndToNode(b, beginEnd, number)) return false;
    for (int32_t row : rows) grid->SetCells(beginEnd ? 1 : 2, row, IntToStr(number));
    if (grid && !rows.empty()) grid->Modified = true;
    return true;
}

// The plan draws the tables' network, so a typed number or end of a drawn
// branch goes to its figure too, or is refused when the figure cannot follow.
bool TIDrawWin::BranchRowTyped(int col, int row, const std::string& typed) {
    TStringGridModel* grid = WindowState().BranchGrid;
    if (!doc_ || !grid || row >= grid->RowCount()) return true;
    TGCollFigure& doc = *doc_;
    bool numbered = false;
    const int32_t number = CellNumber(*grid, 0, row, numbered);
    TGBranch* drawn = DrawnBranchOfRow(row);
    int32_t value = 0;
    const bool whole = TryStrToInt(Trim(typed), value);
    auto done = [&] {
        grid->SetCells(col, row, typed);
        DrawingModified = true;
        IndexCalcDataGrids();
        LinkBranchesToCalcData();
        ShowProperties(false);
        Repaint();
        return true;
    };
    if (col == 1 || col == 2) {
        if (!drawn) return true;
        const TBranchLink link = PlanLinkOf(doc, *drawn);
        if (whole && value == (col == 1 ? link.begin : link.end)) return true;
        // Another node at the same point (the other end of a shaft) may take
        // the end: the figure stays where it is drawn.
        if (whole && doc.MoveBranchEndToNode(*drawn, col == 1, value)) return done();
        return Refuse(Ru("Ветвь ") + IntToStr(number) +
                      Ru(" есть на схеме: ее начальный и конечный узлы меняются на схеме, в "
                         "свойствах ветви"));
    }
    if (col != 0) return true;
    // In rows the plan does not draw, words and fractions stay the
    // calculation's to refuse, as before.
    if (!whole) return drawn ? Refuse(DrawingMessages().invalidValue) : true;
    if (drawn && value == number) return true;
    // Numbers below 1 are the plan's marks of branches not numbered yet.
    if (drawn && value < 1) return Refuse(DrawingMessages().invalidValue);
    bool inTable = false;
    for (int r = grid->FixedRows(); r < grid->RowCount() && !inTable; ++r) {
        bool ok = false;
        inTable = r != row && CellNumber(*grid, 0, r, ok) == value && ok;
    }
    // Another drawn branch of that number keeps it, unless this row already
    // describes that very branch (same ends) and none other does.
    const TGBranch* other = nullptr;
    for (int32_t i = 0; i < doc.Count() && value > 0 && !other; ++i)
        if (const TGBranch* b = doc.BranchAt(i); b && b != drawn && b->number == value) other = b;
    bool begins = false, ends = false;
    const bool sameEnds = other && CellNumber(*grid, 1, row, begins) == other->beginNode &&
                          begins && CellNumber(*grid, 2, row, ends) == other->endNode && ends;
    if ((inTable && (drawn || other)) || (other && (drawn || !sameEnds)))
        return Refuse(DrawingMessages().branchNumberUsed);
    if (!drawn) return true;
    drawn->number = value;
    FollowBranchRenumber(number, value);
    return done();
}

bool TIDrawWin::BranchRowRemoving(int row) {
    TStringGridModel* grid = WindowState().BranchGrid;
    TGBranch* drawn = DrawnBranchOfRow(row);
    if (!grid || !drawn) return true;
    // A second row of the same branch may go; the last one goes with the
    // figure, on the plan.
    const std::vector<int32_t> rows = RowsOfDrawnBranch(*doc_, *grid, *drawn);
    if (std::any_of(rows.begin(), rows.end(), [row](int32_t r) { return r != row; })) return true;
    return Refuse(Ru("Ветвь ") + IntToStr(drawn->number) +
                  Ru(" есть на схеме: ее строка удаляется вместе с ветвью, на схеме"));
}

} // namespace arv
