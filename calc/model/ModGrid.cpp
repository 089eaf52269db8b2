/*
 * Carries out the editing commands of a network table: Enter walks the cells and appends a row
 * after the last one, F7 and F8 insert and remove rows, and copy, cut and paste act on the current
 * cell through the clipboard service. Typing and row changes set Modified. Cut and paste go
 * through SetEditText, so they meet the same checks as typing.
 */
#include "calc/model/ModGrid.h"

#include "platform/NumberFormat.h"
#include "platform/Services.h"

#include <algorithm>

namespace arv {

void TModGrid::InsertRowBelow() {
    int below = Row() + 1;
    // Every row below, hidden ones too, moves down with its cells.
    InsertRow(below);
    ClearRow(below);
    SetCurrent(FixedCols(), below);
    Modified = true;
}

void TModGrid::RemoveCurrentRow() {
    if (RowCount() <= 0) return;
    // A handler that returns false keeps the row; without a handler the row goes.
    if (OnAcceptRemoveRow && !OnAcceptRemoveRow(*this, Row())) return;
    DeleteRow(Row());
    Modified = true;
}

void TModGrid::ClearRowsFrom(int first) {
    BeginUpdate();
    for (int r = std::max(RowCount() - 1, LastFilledRow()); r >= first; --r) ClearRow(r);
    EndUpdate();
}

bool TModGrid::OnDataCell() const {
    return Row() >= FixedRows() && Row() < RowCount() && Col() >= FixedCols() && Col() < ColCount();
}

void TModGrid::CopyCell() {
    if (OnDataCell()) Clipboard().SetText(Cells(Col(), Row()));
}

// A cut or a paste changes the cell as typing does, through the same
// checks and the same column form.
void TModGrid::CutCell() {
    if (!OnDataCell()) return;
    Clipboard().SetText(Cells(Col(), Row()));
    // Cutting an empty cell makes no edit.
    if (!Cells(Col(), Row()).empty()) SetEditText(Col(), Row(), "");
}

void TModGrid::PasteCell() {
    if (!OnDataCell()) return;
    const std::string text = Clipboard().GetText();
    // Pasting the text the cell already holds makes no edit.
    if (text != Cells(Col(), Row())) SetEditText(Col(), Row(), text);
}

void TModGrid::AdvanceCell() {
    int col = Col() + 1;
    int row = Row();
    // After the last column the cursor goes to the first non-fixed column of the next row, a row
    // is added when it stands on the last one, and the view scrolls fully left.
    if (Col() >= ColCount() - 1) {
        col = FixedCols();
        if (row >= RowCount() - 1) SetRowCount(RowCount() + 1);
        row = row + 1;
        SetLeftCol(FixedCols());
    }
    if (col >= ColCount() || row >= RowCount()) return;
    SetCurrent(col, row);
    // Keep the next column in sight. A column of width 0 as the divisor
    // counts as one column; there is no column right of the last one.
    int shown = ColCount() - FixedCols();
    if (VisibleColCount() < shown && col > VisibleColCount() + LeftCol() - 2 &&
        col + 1 < ColCount()) {
        int leftWidth = ColWidths(LeftCol());
        // Scrolls by the next column's width counted in left-column widths: a 120-wide next column
        // over a 60-wide left column moves LeftCol by 2, never past the last column.
        int w = leftWidth > 0
                    ? static_cast<int>(Round(static_cast<double>(ColWidths(col + 1)) / leftWidth))
                    : 1;
        SetLeftCol(std::min(LeftCol() + w, ColCount() - 1));
    }
    // Scrolling one row down keeps the new current row in view.
    if (row > VisibleRowCount() + TopRow() - 1) SetTopRow(TopRow() + 1);
}

void TModGrid::KeyPress(char& key) {
    if (key == '\r')
        AdvanceCell();
    else
        Modified = true;
    // The key is saved because the base handler takes it by reference and may change it; the codes
    // 3, 22 and 24 then copy, paste or cut.
    char typed = key;
    TStringGridModel::KeyPress(key);
    switch (typed) {
    case 3:
        CopyCell();
        break;
    case 22:
        PasteCell();
        break;
    case 24:
        CutCell();
        break;
    default:
        break;
    }
}

void TModGrid::KeyDown(int& key, TShiftState shift) {
    TStringGridModel::KeyDown(key, shift);
    // Only Shift, Ctrl and Alt count, so Ctrl+Shift+Insert neither pastes nor copies.
    TShiftState mods = shift & (ssShift | ssCtrl | ssAlt);
    switch (key) {
    case VK_F7:
        // Rows 0 and 1 are refused, which are the heading rows of the network tables.
        if (Row() > 1) InsertRowBelow();
        break;
    case VK_F8:
        if (Row() > 1) RemoveCurrentRow();
        break;
    case VK_INSERT:
        if (mods == ssShift)
            PasteCell();
        else if (mods == ssCtrl)
            CopyCell();
        break;
    case VK_DELETE:
        if (mods == ssCtrl) CutCell();
        break;
    default:
        break;
    }
}

} // namespace arv
