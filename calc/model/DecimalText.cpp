/*
 * Converts table cell text between decimal point and decimal comma, formats numbers in the
 * per-column forms of the branch table, and reads numbers strictly, reporting the table, row and
 * column heading of a bad cell.
 */
#include "calc/model/DecimalText.h"

#include "calc/model/ModGrid.h"
#include "calc/model/NetworkTables.h"
#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/StringGrid.h"

namespace arv {

// Drops spaces and turns points into commas, for example "1 234.5" becomes "1234,5".
std::string ToCommaDecimal(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        if (c == ' ') continue;
        r += c == '.' ? ',' : c;
    }
    return r;
}

std::string ToPointDecimal(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        if (c == ' ') continue;
        r += c == ',' ? '.' : c;
    }
    return r;
}

// Keeps spaces, and turns apostrophes into spaces instead of dropping them.
std::string ToPointDecimalUnquoted(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c == ',')
            c = '.';
        else if (c == '\'')
            c = ' ';
    }
    return r;
}

std::string ToCommaDecimalUnquoted(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c == '.')
            c = ',';
        else if (c == '\'')
            c = ' ';
    }
    return r;
}

// Parses through the point form; on failure value keeps what it had before.
bool TryCellToFloat(std::string_view cell, double& value) {
    double v = 0;
    int code = 0;
    Val(ToPointDecimal(cell), v, code);
    if (code != 0) return false;
    value = v;
    return true;
}

// Spaces are removed; anything that is not an integer gives 0.
int CellToIntDef0(std::string_view cell) {
    std::string t;
    for (char c : cell)
        if (c != ' ') t += c;
    return StrToIntDef(t, 0);
}

namespace {

const char* ColumnForm(int col) {
    switch (col) {
    case 6:  // section
    case 18: // natural draught
    case 20: // height
    case 22: // angle
        // Two decimals, as the imports have always written these columns.
        return "##0.00";
    case 4:  // resistance
    case 5:  // length
    case 7:  // aerodynamic coefficient
    case 8:  // regulator resistance set
    case 16: // gas
        // Every digit the number has, none it has not: "2,5", not "2,500000".
        return "0.############";
    default:
        // nullptr means the column keeps its text as written; NumberInColumnForm then uses the
        // all-digits form.
        return nullptr;
    }
}

} // namespace

std::string NumberInColumnForm(int col, double value) {
    const char* form = ColumnForm(col);
    return FormatFloat(form ? form : "0.############", value);
}

std::string BranchNumberInColumnForm(int col, std::string_view text) {
    double value = 0;
    // Text comes back unchanged for a column without a form, a blank cell or a non-number, so
    // names and types are never reformatted.
    if (!ColumnForm(col) || ToPointDecimal(text).empty() || !TryCellToFloat(text, value))
        return std::string(text);
    return NumberInColumnForm(col, value);
}

std::string TypedNumberInColumnForm(int col, std::string_view text) {
    std::string formed = BranchNumberInColumnForm(col, text);
    double typed = 0, shown = 0;
    // The typed text is kept, comma-separated, only when the column form would change its value.
    // For example, "2.345" in column 6 forms to two decimals, reads back as 2.35 rather than
    // 2.345, and so is returned as "2,345".
    if (formed == text || !TryCellToFloat(text, typed) ||
        (TryCellToFloat(formed, shown) && shown == typed))
        return formed;
    return ToCommaDecimal(text);
}

void PutBranchNumbersInColumnForm(TStringGridModel& grid, int firstRow) {
    for (int row = firstRow; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col) {
            const std::string& cell = grid.Cells(col, row);
            if (cell.empty()) continue;
            std::string formed = BranchNumberInColumnForm(col, cell);
            // Only cells whose text changes are written back.
            if (formed != cell) grid.SetCells(col, row, formed);
        }
}

std::string BadCellText(const TModGrid& g, std::string_view table, int col, int row) {
    std::string heading = Trim(g.Cells(col, 0));
    const std::string second = Trim(g.Cells(col, 1));
    // Rows 0 and 1 together make the heading, joined by a space.
    if (!second.empty()) heading += (heading.empty() ? "" : " ") + second;
    // A table without headings names the column by its place.
    heading = heading.empty() ? IntToStr(col + 1) : "\"" + heading + "\"";
    // The row is counted from the first data row as 1.
    return Ru("Таблица \"") + std::string(table) + Ru("\", строка ") +
           IntToStr(row - FirstDataRow + 1) + Ru(": неверное число \"") + g.Cells(col, row) +
           Ru("\" в столбце ") + heading;
}

int StrictCellInt(const TModGrid& g, std::string_view table, int col, int row) {
    int v = 0;
    // Spaces are stripped and points become commas before the integer parse; a failure throws
    // EConvertError carrying the BadCellText message.
    if (!TryStrToInt(Trim(ToCommaDecimal(g.Cells(col, row))), v))
        throw EConvertError(BadCellText(g, table, col, row));
    return v;
}

double StrictCellReal(const TModGrid& g, std::string_view table, int col, int row) {
    double v = 0;
    if (!TryCellToFloat(g.Cells(col, row), v)) throw EConvertError(BadCellText(g, table, col, row));
    return v;
}

} // namespace arv
