/*
 * Writes a TXlsxSheet to an .xlsx file through libxlsxwriter. WriteXlsx creates a workbook at a
 * temporary path beside the target and adds one worksheet. It then applies column widths, row
 * heights and cells, turning each distinct non-default TXlsxStyle into one library format through
 * a cache, and finally sets print titles and the A4 fit. The first library error stops further
 * writes, but the workbook is still closed. On failure the temporary file is removed; only after a
 * successful close is it renamed over the target.
 */
#include "platform/office/XlsxWriter.h"

#include "platform/ClassicLocale.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

#include <xlsxwriter.h>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace arv {

namespace {

// Any value other than Thin or Medium, None included, gives no border.
uint8_t BorderOf(TXlsxLine line) {
    switch (line) {
    case TXlsxLine::Thin:
        return LXW_BORDER_THIN;
    case TXlsxLine::Medium:
        return LXW_BORDER_MEDIUM;
    default:
        return LXW_BORDER_NONE;
    }
}

// Builds one workbook-owned format from a style. Borders are always set, even to none. General
// horizontal and Bottom vertical alignment leave the format's alignment untouched, so the
// spreadsheet's defaults apply.
lxw_format* MakeFormat(lxw_workbook* book, const TXlsxStyle& s) {
    lxw_format* f = workbook_add_format(book);
    format_set_left(f, BorderOf(s.Left));
    format_set_top(f, BorderOf(s.Top));
    format_set_right(f, BorderOf(s.Right));
    format_set_bottom(f, BorderOf(s.Bottom));
    if (s.Wrap) format_set_text_wrap(f);
    switch (s.HAlign) {
    case TXlsxHAlign::Left:
        format_set_align(f, LXW_ALIGN_LEFT);
        break;
    case TXlsxHAlign::Center:
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    case TXlsxHAlign::Right:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
    default:
        break;
    }
    switch (s.VAlign) {
    case TXlsxVAlign::Top:
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        break;
    case TXlsxVAlign::Center:
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        break;
    default:
        break;
    }
    return f;
}

// A longer text is cut: the file would be refused whole otherwise.
std::string CellText(const std::string& cp1251) {
    // Cutting before conversion counts characters, since CP1251 has one byte per character; a
    // 40000-character text keeps its first 32767.
    return Cp1251ToUtf8(cp1251.size() > XlsxMaxTextLength ? cp1251.substr(0, XlsxMaxTextLength)
                                                          : cp1251);
}

// Formats a library error as "what: reason" and always returns false, so callers can return its
// result directly.
bool Fail(std::string* errorText, const std::string& what, lxw_error e) {
    if (errorText) *errorText = what + ": " + lxw_strerror(e);
    return false;
}

} // namespace

// Looks a cell up without creating one, unlike Cell; an absent cell gives null.
const TXlsxCell* TXlsxSheet::Find(int row, int column) const {
    auto it = Cells.find({row, column});
    return it == Cells.end() ? nullptr : &it->second;
}

bool WriteXlsx(const TXlsxSheet& sheet, const std::string& fileName, std::string* errorText) {
    // The library prints every number (cells, widths, heights) with printf.
    TClassicNumbers classic;
    // The library writes the file itself; it goes to a temporary name beside
    // the target and is renamed over it only when complete.
    const std::filesystem::path target = NativePath(fileName);
    // The process id in the suffix keeps two processes writing the same target from sharing one
    // temporary file.
    std::filesystem::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    lxw_workbook_options options{};
    options.tmpdir = nullptr;
    lxw_workbook* book = workbook_new_opt(temp.c_str(), &options);
    if (!book) {
        if (errorText) *errorText = "cannot create " + FromNativePath(temp);
        return false;
    }
    // An unnamed sheet gets the name the Russian spreadsheet gives a new one.
    const std::string name = sheet.Name.empty() ? "Лист1" : Cp1251ToUtf8(sheet.Name);
    // The library refuses some names; the workbook is then closed to free it, and any temporary
    // file is removed.
    lxw_worksheet* ws = workbook_add_worksheet(book, name.c_str());
    if (!ws) {
        workbook_close(book);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        if (errorText) *errorText = "invalid sheet name";
        return false;
    }

    // TXlsxStyle orders by its defaulted <=>, so cells with equal styles share one format. A
    // default style gives null, which the library writes with its default format.
    std::map<TXlsxStyle, lxw_format*> formats;
    auto formatOf = [&](const TXlsxStyle& s) -> lxw_format* {
        if (s.IsDefault()) return nullptr;
        auto it = formats.find(s);
        if (it == formats.end()) it = formats.emplace(s, MakeFormat(book, s)).first;
        return it->second;
    };

    lxw_error error = LXW_NO_ERROR;
    for (const auto& [column, width] : sheet.ColumnWidths) {
        // Columns count from 1 in the sheet and from 0 in the library, so column 3 becomes index
        // 2.
        const auto c = static_cast<lxw_col_t>(column - 1);
        if (error == LXW_NO_ERROR) error = worksheet_set_column(ws, c, c, width, nullptr);
    }
    for (const auto& [row, height] : sheet.RowHeights)
        if (error == LXW_NO_ERROR)
            error = worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), height, nullptr);
    // The map yields cells row by row, left to right within a row.
    for (const auto& [at, cell] : sheet.Cells) {
        if (error != LXW_NO_ERROR) break;
        const auto r = static_cast<lxw_row_t>(at.first - 1);
        const auto c = static_cast<lxw_col_t>(at.second - 1);
        lxw_format* f = formatOf(cell.Style);
        switch (cell.Kind) {
        case TXlsxKind::Text:
            error = worksheet_write_string(ws, r, c, CellText(cell.Value).c_str(), f);
            break;
        case TXlsxKind::Number:
            error = worksheet_write_number(ws, r, c, cell.Number, f);
            break;
        default:
            // A blank cell is written only when it has a format, so borders on empty cells still
            // show; an unstyled blank writes nothing.
            if (f) error = worksheet_write_blank(ws, r, c, f);
            break;
        }
    }
    // Title rows 1 to 2, for example, become library rows 0 to 1.
    if (error == LXW_NO_ERROR && sheet.PrintTitleFirst > 0)
        error = worksheet_repeat_rows(ws, static_cast<lxw_row_t>(sheet.PrintTitleFirst - 1),
                                      static_cast<lxw_row_t>(sheet.PrintTitleLast - 1));
    if (sheet.FitToA4Width) {
        constexpr uint8_t kA4 = 9;
        worksheet_set_paper(ws, kA4);
        // One page across and 0 down means no limit on the number of pages down.
        worksheet_fit_to_pages(ws, 1, 0);
    }
    // Closing runs even after an error so the workbook is freed. The first error wins: a close
    // error is reported only when everything before it succeeded.
    lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR) error = closed;
    std::error_code ec;
    if (error != LXW_NO_ERROR) {
        std::filesystem::remove(temp, ec);
        return Fail(errorText, "xlsx", error);
    }
    // The temporary file sits in the target's directory, so the rename replaces the target in one
    // step.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        if (errorText) *errorText = ec.message();
        return false;
    }
    return true;
}

} // namespace arv
