// Number texts in the tables carry either separator: users type both, the
// exchange files carry points and the program writes commas.
#pragma once

#include <string>
#include <string_view>

namespace arv {

class TStringGridModel;

// Blanks (code 32 only) dropped, '.' becomes ','.
std::string ToCommaDecimal(std::string_view s);
// Blanks dropped, ',' becomes '.'.
std::string ToPointDecimal(std::string_view s);
// Blanks kept, ',' becomes '.', apostrophes become blanks.
std::string ToPointDecimalUnquoted(std::string_view s);
// Blanks kept, '.' becomes ',', apostrophes become blanks.
std::string ToCommaDecimalUnquoted(std::string_view s);

// A cell read as a number: ToPointDecimal, then the locale-free conversion.
bool TryCellToFloat(std::string_view cell, double& value);
// A cell read as an integer with blanks dropped; anything unreadable is 0.
int CellToIntDef0(std::string_view cell);

// A number as column `col` of the branch table shows numbers (every digit
// it has where the column has no form of its own).
std::string NumberInColumnForm(int col, double value);
// A number of the branch table as its column shows numbers, whatever form it
// was typed or imported in; text that is no number stays as it is.
std::string BranchNumberInColumnForm(int col, std::string_view text);
// A number typed into the branch table: in its column's form when that form
// holds the number typed ("0.005" as "0,005", "4" as "4,00"), else as typed
// with the decimal comma ("4,125" stays): the form is for showing, and the
// calculation reads the cell.
std::string TypedNumberInColumnForm(int col, std::string_view text);
// Every number of the branch table's rows from firstRow in its column's form.
void PutBranchNumbersInColumnForm(TStringGridModel& grid, int firstRow);

class TModGrid;

// A cell that is no number, told so that the user finds it: the table, the
// data row (counted from 1) and the column by its heading, as in
// "Таблица \"Сеть\", строка 3: неверное число \"NaN\" в столбце \"Номер ветви\"".
std::string BadCellText(const TModGrid& g, std::string_view table, int col, int row);
// A cell as an integer or a real (blanks dropped, either separator). A cell
// that is no number raises EConvertError with BadCellText: the exports stop
// on it in words the user reads.
int StrictCellInt(const TModGrid& g, std::string_view table, int col, int row);
double StrictCellReal(const TModGrid& g, std::string_view table, int col, int row);

} // namespace arv
