/*
 * Lists the records of a dbf table read-only and transfers them into the network tables. OpenTable
 * checks that the file opens, has the required fields and no more records than MaxBranchCount, and
 * only then keeps the table and fills DBGrid1, with field titles in row 0 and record r in row r +
 * 1. The navigation methods move the grid's current row, RecNo is derived from that row, and
 * BitBtn2Click runs the transfer. One window exists, reached through ImpOrnal.
 */
#include "calc/window/OrnalImport.h"

#include "calc/files/OldImports.h"
#include "calc/model/DecimalText.h"

#include "platform/Cp1251.h"
#include "platform/Services.h"

namespace arv {

TImpOrnal::TImpOrnal() {
    DBGrid1.SetFixedRows(1);
    DBGrid1.SetFixedCols(0);
    DBGrid1.SetEditing(false);
    // Two rows, so a data row exists beneath the title row even before a table is opened.
    DBGrid1.SetRowCount(2);
}

void TImpOrnal::Notify() {
    if (Changed) Changed();
}

bool TImpOrnal::OpenTable(const std::string& fileName) {
    TDbfTable table;
    std::string error;
    // Each failure shows a message and returns false, leaving the table and the grid loaded before
    // untouched.
    if (!table.Open(fileName, &error)) {
        MessageBox(error, "", TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    }
    std::vector<std::string> missing = MissingOrnalFields(table);
    if (!missing.empty()) {
        std::string list;
        // The missing field names are joined with ", ".
        for (const std::string& f : missing) list += (list.empty() ? "" : ", ") + f;
        MessageBox(Ru("В таблице ") + fileName + Ru(" нет полей: ") + list, "", TMsgButtons::Ok,
                   TMsgIcon::Error);
        return false;
    }
    if (table.RecordCount() > MaxBranchCount) {
        MessageBox(Ru("В таблице ") + fileName + Ru(" записей больше, чем допускает программа"), "",
                   TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    }
    Table = std::move(table);
    FillGrid();
    return true;
}

void TImpOrnal::FillGrid() {
    const auto& fields = Table.Fields();
    DBGrid1.BeginUpdate();
    DBGrid1.ClearAll();
    DBGrid1.SetColCount(static_cast<int>(fields.size()));
    // At least two rows: 0 records give 2 rows, 10 records give 11.
    DBGrid1.SetRowCount(std::max(2, Table.RecordCount() + 1));
    for (int c = 0; c < static_cast<int>(fields.size()); ++c) {
        std::string title = OrnalFieldTitle(fields[c].Name);
        // The field's own name is used when no title is known for it.
        DBGrid1.SetCells(c, 0, title.empty() ? fields[c].Name : title);
        for (int r = 0; r < Table.RecordCount(); ++r)
            DBGrid1.SetCells(c, r + 1, OrnalFieldText(Table, r, c));
    }
    DBGrid1.SetCurrent(0, 1);
    DBGrid1.EndUpdate();
}

void TImpOrnal::Show() {
    Visible = true;
    Notify();
}

void TImpOrnal::Close() {
    Visible = false;
    Notify();
}

int TImpOrnal::RecNo() const {
    // Grid row 1 is record 0; -1 when the table has no records.
    return Table.RecordCount() == 0 ? -1 : DBGrid1.Row() - 1;
}

void TImpOrnal::First() {
    if (Table.RecordCount() > 0) DBGrid1.SetRow(1);
}

void TImpOrnal::Prior() {
    if (RecNo() > 0) DBGrid1.SetRow(DBGrid1.Row() - 1);
}

void TImpOrnal::Next() {
    // With 3 records and the cursor on row 3 (RecNo 2), 2 + 1 < 3 fails and the cursor stays.
    if (RecNo() >= 0 && RecNo() + 1 < Table.RecordCount()) DBGrid1.SetRow(DBGrid1.Row() + 1);
}

void TImpOrnal::Last() {
    if (Table.RecordCount() > 0) DBGrid1.SetRow(Table.RecordCount());
}

void TImpOrnal::BitBtn2Click(TNetworkTables& t) {
    // Nothing happens until a table is open. The cursor goes to the first record before the
    // transfer and to the last one after it.
    if (!Table.Active()) return;
    First();
    TransferOrnalTable(Table, t);
    PutBranchNumbersInColumnForm(t.TablDan, FirstDataRow);
    Last();
    MessageBox(Ru("Исправьте общие данные."), "", TMsgButtons::Ok, TMsgIcon::Information);
}

TImpOrnal& ImpOrnal() {
    static TImpOrnal window;
    return window;
}

} // namespace arv
