/*
 * Builds a spreadsheet sheet model from report rows. TCellBlock is a rectangle of cells with its
 * corners put in order. TExcelSheetBuilder writes into the sheet s_: it pastes text and number
 * cells, sets border lines, alignment and wrapping per cell style, and stores column widths, row
 * heights, print title rows and the sheet name. The border calls overwrite each other's lines, so
 * callers apply them in the order Frame, BottomEdge, InsideHorizontal. PastedNumber accepts only
 * numbers written with a decimal comma.
 */
#include "reports/ExcelSheet.h"

#include "calc/model/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace arv {

// The corners may be given in any order: (7, 1, 3, 8) gives Top 3, Bottom 7, Left 1, Right 8.
TCellBlock::TCellBlock(int top, int left, int bottom, int right)
    : Top(std::min(top, bottom)), Left(std::min(left, right)), Bottom(std::max(top, bottom)),
      Right(std::max(left, right)) {}

// Accepts an optional sign, digits, an optional comma fraction and an optional exponent, with
// blanks trimmed from both ends. At least one mantissa digit is required. Example: " -1,5e3 "
// becomes "-1.5e3", which gives −1500. "1.5" and "," are refused. On failure value is left
// unchanged. An empty string fails at the digit check, before c.front() is reached.
bool PastedNumber(std::string_view cell, double& value) {
    size_t b = 0, e = cell.size();
    while (b < e && cell[b] == ' ') ++b;
    while (e > b && cell[e - 1] == ' ') --e;
    std::string_view s = cell.substr(b, e - b);
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == ',') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
        if (expDigits == 0) return false;
        i = j;
    }
    if (i != s.size()) return false;
    std::string c(s);
    std::replace(c.begin(), c.end(), ',', '.');
    // A leading '+' is removed because from_chars does not accept one.
    if (c.front() == '+') c.erase(0, 1);
    // from_chars ignores the process locale, which the toolkit sets.
    double v = 0;
    auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), v);
    // Anything that fails to parse, leaves characters over, or is not finite is refused.
    if (ec != std::errc() || end != c.data() + c.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Calls f with the row, the column and the style of every cell in the block, row by row.
template <class F> void TExcelSheetBuilder::ForEach(const TCellBlock& b, F f) {
    for (int r = b.Top; r <= b.Bottom; ++r)
        for (int c = b.Left; c <= b.Right; ++c) f(r, c, s_.Cell(r, c).Style);
}

// Rows are pasted starting at (row, column). Empty texts are skipped, leaving those cells as they
// were. A cell becomes a number only if its column is flagged in numbers and its text parses;
// Value always keeps the original text. Columns beyond the end of numbers are text.
void TExcelSheetBuilder::Paste(int row, int column, const std::vector<TReportRow>& rows,
                               const std::vector<bool>& numbers) {
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& text = rows[r][c];
            if (text.empty()) continue;
            TXlsxCell& cell = s_.Cell(row + static_cast<int>(r), column + static_cast<int>(c));
            cell.Value = text;
            // The analyses write their numbers with a decimal point.
            const bool number = c < numbers.size() && numbers[c] &&
                                PastedNumber(ToCommaDecimalUnquoted(text), cell.Number);
            cell.Kind = number ? TXlsxKind::Number : TXlsxKind::Text;
        }
    }
}

void TExcelSheetBuilder::SetText(int row, int column, const std::string& text) {
    TXlsxCell& cell = s_.Cell(row, column);
    cell.Value = text;
    // Empty text marks the cell Blank rather than an empty Text cell.
    cell.Kind = text.empty() ? TXlsxKind::Blank : TXlsxKind::Text;
}

void TExcelSheetBuilder::Frame(const TCellBlock& b) {
    // The first pass puts medium lines around the block's outside.
    ForEach(b, [&](int r, int c, TXlsxStyle& st) {
        if (c == b.Left) st.Left = TXlsxLine::Medium;
        if (r == b.Top) st.Top = TXlsxLine::Medium;
        if (r == b.Bottom) st.Bottom = TXlsxLine::Medium;
        if (c == b.Right) st.Right = TXlsxLine::Medium;
    });
    // The second pass sets thin lines between columns and leaves the outer left and right edges
    // medium. In a block one column wide it changes nothing.
    ForEach(b, [&](int, int c, TXlsxStyle& st) {
        if (c > b.Left) st.Left = TXlsxLine::Thin;
        if (c < b.Right) st.Right = TXlsxLine::Thin;
    });
}

void TExcelSheetBuilder::BottomEdge(const TCellBlock& b, TXlsxLine line) {
    ForEach(b, [&](int r, int, TXlsxStyle& st) {
        if (r == b.Bottom) st.Bottom = line;
    });
}

// Each boundary between rows gets the line on both sides: the bottom of the upper cell and the top
// of the lower one. The block's own top and bottom stay as they were, which is why callers start
// the block one row below the heading.
void TExcelSheetBuilder::InsideHorizontal(const TCellBlock& b, TXlsxLine line) {
    ForEach(b, [&](int r, int, TXlsxStyle& st) {
        if (r > b.Top) st.Top = line;
        if (r < b.Bottom) st.Bottom = line;
    });
}

// Only existing cells count, and the width comes from the byte length of the value. Example: 10
// characters give ceil(11.0) + 1 = 12. 400 characters give 441, which is capped at 255.
void TExcelSheetBuilder::AutoFitColumns(const TCellBlock& b) {
    for (int c = b.Left; c <= b.Right; ++c) {
        size_t longest = 0;
        for (int r = b.Top; r <= b.Bottom; ++r)
            if (const TXlsxCell* cell = s_.Find(r, c)) {
                std::string_view v = cell->Value;
                if (cell->Kind == TXlsxKind::Number) {
                    // A number shows without the blanks it was pasted with.
                    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
                    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
                }
                longest = std::max(longest, v.size());
            }
        // An empty column goes back to the standard width.
        s_.ColumnWidths[c] =
            longest == 0 ? XlsxDefaultColumnWidth
                         : std::min(255.0, std::ceil(static_cast<double>(longest) * 1.1) + 1);
    }
}

void TExcelSheetBuilder::ColumnWidth(const TCellBlock& b, double width) {
    for (int c = b.Left; c <= b.Right; ++c) s_.ColumnWidths[c] = width;
}

void TExcelSheetBuilder::RowHeight(const TCellBlock& b, double height) {
    for (int r = b.Top; r <= b.Bottom; ++r) s_.RowHeights[r] = height;
}

namespace {

// Lines a text breaks into at word boundaries when a line holds `capacity`
// characters; a word longer than a line is broken inside.
int WrappedLineCount(std::string_view text, int capacity) {
    capacity = std::max(1, capacity);
    int lines = 1, used = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ' ') ++end;
        int word = static_cast<int>(end - i);
        // A zero-length word happens only after trailing blanks, so the loop ends.
        if (word == 0) break;
        const int need = used == 0 ? word : used + 1 + word;
        if (need <= capacity) {
            used = need;
        } else {
            if (used > 0) ++lines;
            lines += (word - 1) / capacity;
            used = (word - 1) % capacity + 1;
        }
        i = end;
    }
    return lines;
}

} // namespace

// Only wrapped cells count. A cell's width comes from the sheet's column widths, or the standard
// width if none is set. Example: width 10 gives int(9.0) = 9 characters per line. The row gets the
// larger of minHeight and lines × the standard row height.
void TExcelSheetBuilder::FitWrappedRowHeights(const TCellBlock& b, double minHeight) {
    // A column width counts the digits of the standard font; letters of a
    // heading run wider, so a line is taken to hold a tenth fewer.
    constexpr double kLetterShare = 0.9;
    for (int r = b.Top; r <= b.Bottom; ++r) {
        int lines = 1;
        for (int c = b.Left; c <= b.Right; ++c) {
            const TXlsxCell* cell = s_.Find(r, c);
            if (!cell || !cell->Style.Wrap) continue;
            const auto w = s_.ColumnWidths.find(c);
            const double width = w != s_.ColumnWidths.end() ? w->second : XlsxDefaultColumnWidth;
            lines = std::max(lines,
                             WrappedLineCount(cell->Value, static_cast<int>(width * kLetterShare)));
        }
        s_.RowHeights[r] = std::max(minHeight, lines * XlsxDefaultRowHeight);
    }
}

void TExcelSheetBuilder::WrapText(const TCellBlock& b) {
    ForEach(b, [](int, int, TXlsxStyle& st) { st.Wrap = true; });
}

void TExcelSheetBuilder::HorizontalAlignment(const TCellBlock& b, TXlsxHAlign align) {
    ForEach(b, [&](int, int, TXlsxStyle& st) { st.HAlign = align; });
}

void TExcelSheetBuilder::VerticalAlignment(const TCellBlock& b, TXlsxVAlign align) {
    ForEach(b, [&](int, int, TXlsxStyle& st) { st.VAlign = align; });
}

// These rows repeat at the top of every printed page.
void TExcelSheetBuilder::PrintTitleRows(int first, int last) {
    s_.PrintTitleFirst = first;
    s_.PrintTitleLast = last;
}

void TExcelSheetBuilder::SetName(const std::string& name) {
    s_.Name = name;
}

} // namespace arv
