/*
 * Finds where the network tables' data ends: the last branch row holding any non-blank cell, and
 * whether a stored-route table has a row filled past its first column.
 */
#include "calc/model/TableRows.h"

#include "platform/Cp1251.h"

namespace arv {

int LastBranchRow(const TStringGridModel& branches) {
    auto blank = [&branches](int row) {
        for (int col = 0; col < branches.ColCount(); ++col)
            if (!Trim(branches.Cells(col, row)).empty()) return false;
        return true;
    };
    // Walks up from the bottom row; with only heading rows left it stops at FirstDataRow - 1.
    int last = branches.RowCount() - 1;
    while (last >= FirstDataRow && blank(last)) --last;
    return last;
}

bool HoldsStoredRoutes(const TNetworkTables& t) {
    for (const TModGrid* g : {&t.TempTableM, &t.TempTableS})
        for (int r = 0; r < g->RowCount(); ++r)
            if (g->LastFilledCol(r) >= 1) return true;
    return false;
}

} // namespace arv
