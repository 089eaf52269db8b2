/*
 * Implements the sparse string grid model: `rows_` holds each row's texts and grows only when a
 * cell is written, and `numbers_` holds the exact numbers by row as maps from column to
 * `TCellNumber`, shifting with their rows and columns. Counts, fixed rows and columns, the current
 * cell and the scroll position are plain integers that `ClampCurrent` pulls back into range after
 * structural changes. Changes are reported through `Notify`, which calls every listener or,
 * between `BeginUpdate` and `EndUpdate`, only records that something changed. The input entry
 * points pass keys and edits on to the events the owner assigns.
 */
#include "StringGrid.h"

#include <algorithm>

namespace arv {

namespace {
// The reference `Cells` returns for any cell that is not stored; it lives for the whole run, so
// the reference never dangles.
const std::string kEmpty;
// Guards against a runaway index allocating the machine away; far beyond
// every table the program keeps.
constexpr int kMaxIndex = 1 << 22;
} // namespace

TStringGridModel::TStringGridModel(std::string name) : name_(std::move(name)) {}

TStringGridModel::~TStringGridModel() = default;

const std::string& TStringGridModel::Cells(int col, int row) const {
    // Reads never grow storage, and they ignore the counts: a cell stored beyond `ColCount` or
    // `RowCount` still reads its text.
    if (col < 0 || row < 0 || row >= static_cast<int>(rows_.size())) return kEmpty;
    const auto& r = rows_[row];
    if (col >= static_cast<int>(r.size())) return kEmpty;
    return r[col];
}

// Grows `rows_` and the row so that the cell exists; callers check first that both indices are
// non-negative and below `kMaxIndex`.
std::string& TStringGridModel::CellRef(int col, int row) {
    if (row >= static_cast<int>(rows_.size())) rows_.resize(row + 1);
    auto& r = rows_[row];
    if (col >= static_cast<int>(r.size())) r.resize(col + 1);
    return r[col];
}

void TStringGridModel::SetCells(int col, int row, std::string_view text) {
    // Writes outside 0..`kMaxIndex`-1 are dropped without a notification.
    if (col < 0 || row < 0 || col >= kMaxIndex || row >= kMaxIndex) return;
    // Written anew, even with the same text, a cell means its text.
    ForgetNumber(col, row);
    // Clearing a cell that is not stored, or is already empty, returns before `CellRef`, so
    // emptying cells never grows storage.
    if (text.empty() && Cells(col, row).empty()) return;
    std::string& c = CellRef(col, row);
    // The same text fires no change, although the number was still forgotten above.
    if (c == text) return;
    c.assign(text);
    Notify(TGridChange::Cell, col, row);
}

void TStringGridModel::ForgetNumber(int col, int row) {
    if (row < static_cast<int>(numbers_.size())) numbers_[row].erase(col);
}

const TCellNumber* TStringGridModel::CellNumber(int col, int row) const {
    if (row < 0 || row >= static_cast<int>(numbers_.size())) return nullptr;
    auto found = numbers_[row].find(col);
    return found == numbers_[row].end() ? nullptr : &found->second;
}

// `SetCells` must come first: it forgets the cell's number, so storing the number before it would
// lose the new one at once.
void TStringGridModel::SetCellNumber(int col, int row, std::string_view text, TCellNumber number) {
    if (col < 0 || row < 0 || col >= kMaxIndex || row >= kMaxIndex) return;
    SetCells(col, row, text);
    if (row >= static_cast<int>(numbers_.size())) numbers_.resize(row + 1);
    numbers_[row][col] = std::move(number);
}

void TStringGridModel::CopyCellFrom(const TStringGridModel& from, int fromCol, int fromRow, int col,
                                    int row) {
    // With a number, the source's text and number go together; without one, `SetCells` also drops
    // any number the target cell held.
    if (const TCellNumber* number = from.CellNumber(fromCol, fromRow))
        SetCellNumber(col, row, from.Cells(fromCol, fromRow), *number);
    else
        SetCells(col, row, from.Cells(fromCol, fromRow));
}

void TStringGridModel::CopyFrom(const TStringGridModel& from) {
    if (&from == this) return;
    // Between `BeginUpdate` and `EndUpdate`, the setters' notifications and the one below merge
    // into a single Structure change; the cells are assigned directly, so no Cell changes fire.
    BeginUpdate();
    rows_ = from.rows_;
    numbers_ = from.numbers_;
    SetColCount(from.colCount_);
    SetRowCount(from.rowCount_);
    SetFixedRows(from.fixedRows_);
    SetFixedCols(from.fixedCols_);
    Notify(TGridChange::Structure);
    EndUpdate();
    // Runs after `EndUpdate`, so `OnSelectCell` is asked and listeners hear Current on its own;
    // when it is refused, or the cell lies outside the new counts, the current cell stays where
    // `ClampCurrent` left it.
    SetCurrent(from.col_, from.row_);
}

// Always exactly `colCount_` texts; cells stored beyond `ColCount` are left out, and unstored ones
// come back as "".
std::vector<std::string> TStringGridModel::Rows(int row) const {
    std::vector<std::string> r(colCount_);
    for (int c = 0; c < colCount_; ++c) r[c] = Cells(c, row);
    return r;
}

// Writes `texts.size()` cells from column 0, whatever `ColCount` is; each write fires its own Cell
// change unless an update is open.
void TStringGridModel::SetRows(int row, const std::vector<std::string>& texts) {
    for (int c = 0; c < static_cast<int>(texts.size()); ++c) SetCells(c, row, texts[c]);
}

std::vector<std::string> TStringGridModel::Cols(int col) const {
    std::vector<std::string> r(rowCount_);
    for (int i = 0; i < rowCount_; ++i) r[i] = Cells(col, i);
    return r;
}

void TStringGridModel::SetCols(int col, const std::vector<std::string>& texts) {
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) SetCells(col, i, texts[i]);
}

// The row stays in `rows_` as an empty row, so later rows keep their indices.
void TStringGridModel::ClearRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    rows_[row].clear();
    if (row < static_cast<int>(numbers_.size())) numbers_[row].clear();
    Notify(TGridChange::Structure);
}

// Counts, current cell, scroll position and column widths stay.
void TStringGridModel::ClearAll() {
    rows_.clear();
    numbers_.clear();
    Notify(TGridChange::Structure);
}

// Scans the stored rows from the last one down and looks at every cell, including cells beyond
// `ColCount`.
int TStringGridModel::LastFilledRow() const {
    for (int r = static_cast<int>(rows_.size()) - 1; r >= 0; --r)
        for (const auto& c : rows_[r])
            if (!c.empty()) return r;
    return -1;
}

// Each row is scanned from its end down to just above the best column found so far. For example,
// with rows {"a","","b"} and {"c","d"}, the first row gives 2 and the second row's loop never
// runs.
int TStringGridModel::LastFilledCol() const {
    int best = -1;
    for (const auto& r : rows_)
        for (int c = static_cast<int>(r.size()) - 1; c > best; --c)
            if (!r[c].empty()) {
                best = c;
                break;
            }
    return best;
}

int TStringGridModel::LastFilledCol(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return -1;
    const auto& r = rows_[row];
    for (int c = static_cast<int>(r.size()) - 1; c >= 0; --c)
        if (!r[c].empty()) return c;
    return -1;
}

// `std::clamp` needs lo <= hi, so with no non-fixed cells the lambda returns max(0, hi) instead.
// For example, ColCount 1 with one fixed column gives `col_` 0. The top row and left column use a
// hi that is never below their lo. The selection shrinks to the current cell.
void TStringGridModel::ClampCurrent() {
    auto clamp = [](int v, int lo, int hi) {
        if (hi < lo) return std::max(0, hi);
        return std::clamp(v, lo, hi);
    };
    col_ = clamp(col_, fixedCols_, colCount_ - 1);
    row_ = clamp(row_, fixedRows_, rowCount_ - 1);
    topRow_ = clamp(topRow_, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    leftCol_ = clamp(leftCol_, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    selection_ = {col_, row_, col_, row_};
}

void TStringGridModel::SetColCount(int n) {
    // Counts are kept within 0..`kMaxIndex`; cells beyond a smaller count stay stored and show
    // again when the count grows.
    n = std::clamp(n, 0, kMaxIndex);
    if (n == colCount_) return;
    colCount_ = n;
    ClampCurrent();
    Notify(TGridChange::Structure);
}

void TStringGridModel::SetRowCount(int n) {
    n = std::clamp(n, 0, kMaxIndex);
    if (n == rowCount_) return;
    rowCount_ = n;
    ClampCurrent();
    Notify(TGridChange::Structure);
}

void TStringGridModel::SetFixedRows(int n) {
    n = std::clamp(n, 0, kMaxIndex);
    if (n == fixedRows_) return;
    fixedRows_ = n;
    ClampCurrent();
    Notify(TGridChange::Structure);
}

void TStringGridModel::SetFixedCols(int n) {
    n = std::clamp(n, 0, kMaxIndex);
    if (n == fixedCols_) return;
    fixedCols_ = n;
    ClampCurrent();
    Notify(TGridChange::Structure);
}

void TStringGridModel::InsertRow(int at) {
    if (at < 0 || at >= kMaxIndex) return;
    // Only stored rows at or after `at` shift; past the end of storage nothing needs to move. The
    // count grows even when `at` lies beyond `RowCount`, and the current cell keeps its index.
    if (at < static_cast<int>(rows_.size()))
        rows_.insert(rows_.begin() + at, std::vector<std::string>{});
    if (at < static_cast<int>(numbers_.size())) numbers_.insert(numbers_.begin() + at, {});
    ++rowCount_;
    Notify(TGridChange::Structure);
}

void TStringGridModel::DeleteRow(int at) {
    // Only rows inside `RowCount` can be deleted; cells stored beyond it stay.
    if (at < 0 || at >= rowCount_) return;
    if (at < static_cast<int>(rows_.size())) rows_.erase(rows_.begin() + at);
    if (at < static_cast<int>(numbers_.size())) numbers_.erase(numbers_.begin() + at);
    --rowCount_;
    ClampCurrent();
    Notify(TGridChange::Structure);
}

void TStringGridModel::MoveRow(int from, int to) {
    if (from < 0 || to < 0 || from >= kMaxIndex || to >= kMaxIndex || from == to) return;
    // Storage is grown to cover both indices. Erasing and then inserting puts the row at index
    // `to` of the new order: rows A B C D with MoveRow(0, 2) become B C A D. Counts are not
    // checked, and the current cell keeps its index.
    int need = std::max(from, to) + 1;
    if (static_cast<int>(rows_.size()) < need) rows_.resize(need);
    auto moved = std::move(rows_[from]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    if (static_cast<int>(numbers_.size()) < need) numbers_.resize(need);
    auto movedNumbers = std::move(numbers_[from]);
    numbers_.erase(numbers_.begin() + from);
    numbers_.insert(numbers_.begin() + to, std::move(movedNumbers));
    Notify(TGridChange::Structure);
}

void TStringGridModel::SwapRows(int a, int b) {
    if (a < 0 || b < 0 || a >= kMaxIndex || b >= kMaxIndex || a == b) return;
    int need = std::max(a, b) + 1;
    if (static_cast<int>(rows_.size()) < need) rows_.resize(need);
    std::swap(rows_[a], rows_[b]);
    if (static_cast<int>(numbers_.size()) < need) numbers_.resize(need);
    std::swap(numbers_[a], numbers_[b]);
    Notify(TGridChange::Structure);
}

// Each row gets a new map because renumbering keys in place could collide. A negative place drops
// the number; if two columns were given the same place, `emplace` keeps the first.
void TStringGridModel::RenumberCols(const std::function<int(int)>& place) {
    for (auto& numbers : numbers_) {
        std::map<int, TCellNumber> moved;
        for (auto& [col, number] : numbers)
            if (int to = place(col); to >= 0) moved.emplace(to, std::move(number));
        numbers = std::move(moved);
    }
}

void TStringGridModel::InsertCol(int at) {
    if (at < 0 || at >= kMaxIndex) return;
    // Numbers and stored texts at or after `at` shift one column right; a stored width list that
    // reaches `at` gets the default width for the new column.
    RenumberCols([at](int c) { return c < at ? c : c + 1; });
    for (auto& r : rows_)
        if (at < static_cast<int>(r.size())) r.insert(r.begin() + at, std::string{});
    if (at < static_cast<int>(colWidths_.size()))
        colWidths_.insert(colWidths_.begin() + at, defaultColWidth_);
    ++colCount_;
    Notify(TGridChange::Structure);
}

void TStringGridModel::DeleteCol(int at) {
    if (at < 0 || at >= colCount_) return;
    // The deleted column's numbers are dropped (place -1), and later columns move one to the left.
    RenumberCols([at](int c) { return c < at ? c : c == at ? -1 : c - 1; });
    for (auto& r : rows_)
        if (at < static_cast<int>(r.size())) r.erase(r.begin() + at);
    if (at < static_cast<int>(colWidths_.size())) colWidths_.erase(colWidths_.begin() + at);
    --colCount_;
    ClampCurrent();
    Notify(TGridChange::Structure);
}

void TStringGridModel::MoveCol(int from, int to) {
    if (from < 0 || to < 0 || from >= kMaxIndex || to >= kMaxIndex || from == to) return;
    // Same order as `MoveRow`. With from 1 and to 3, column 1 goes to 3 and columns 2 and 3 go to
    // 1 and 2. With from 3 and to 1, column 3 goes to 1 and columns 1 and 2 go to 2 and 3.
    RenumberCols([from, to](int c) {
        if (c == from) return to;
        if (from < to) return c > from && c <= to ? c - 1 : c;
        return c >= to && c < from ? c + 1 : c;
    });
    int need = std::max(from, to) + 1;
    for (auto& r : rows_) {
        // Every stored row is grown to cover both columns, and the width list is grown with
        // default widths.
        if (static_cast<int>(r.size()) < need) r.resize(need);
        auto moved = std::move(r[from]);
        r.erase(r.begin() + from);
        r.insert(r.begin() + to, std::move(moved));
    }
    if (static_cast<int>(colWidths_.size()) < need) colWidths_.resize(need, defaultColWidth_);
    int w = colWidths_[from];
    colWidths_.erase(colWidths_.begin() + from);
    colWidths_.insert(colWidths_.begin() + to, w);
    Notify(TGridChange::Structure);
}

bool TStringGridModel::SetCurrent(int col, int row) {
    // Fixed cells can be current, but indices outside the counts are refused before anyone is
    // asked.
    if (col < 0 || row < 0) return false;
    if (col >= colCount_ || row >= rowCount_) return false;
    bool can = true;
    // `OnSelectCell` is asked only when the cell really changes, so setting the same cell again
    // cannot be vetoed.
    if (OnSelectCell && (col != col_ || row != row_)) OnSelectCell(*this, col, row, can);
    if (!can) return false;
    col_ = col;
    row_ = row;
    selection_ = {col, row, col, row};
    // Make the new cell visible, as the grid did when its cell was set.
    int top = topRow_;
    // Scrolling to a row above the top makes it the top row; scrolling past the visible rows makes
    // it the last visible one. With top 1, 10 visible rows and row 15, top becomes 6. A visible
    // count of 0 never scrolls down.
    if (row >= fixedRows_) {
        if (row < top)
            top = row;
        else if (visibleRows_ > 0 && row >= top + visibleRows_)
            top = row - visibleRows_ + 1;
    }
    int left = leftCol_;
    if (col >= fixedCols_) {
        if (col < left)
            left = col;
        else if (visibleCols_ > 0 && col >= left + visibleCols_)
            left = col - visibleCols_ + 1;
    }
    bool scrolled = top != topRow_ || left != leftCol_;
    topRow_ = top;
    leftCol_ = left;
    Notify(TGridChange::Current, col, row);
    if (scrolled) Notify(TGridChange::Scroll);
    return true;
}

// Takes the rectangle as given, without checks, and notifies even when it has not changed.
void TStringGridModel::SetSelection(TGridRect r) {
    selection_ = r;
    Notify(TGridChange::Current);
}

// The top row is kept within fixedRows..max(fixedRows, RowCount-1).
void TStringGridModel::SetTopRow(int r) {
    r = std::max(r, fixedRows_);
    r = std::min(r, std::max(fixedRows_, rowCount_ - 1));
    if (r == topRow_) return;
    topRow_ = r;
    Notify(TGridChange::Scroll);
}

void TStringGridModel::SetLeftCol(int c) {
    c = std::max(c, fixedCols_);
    c = std::min(c, std::max(fixedCols_, colCount_ - 1));
    if (c == leftCol_) return;
    leftCol_ = c;
    Notify(TGridChange::Scroll);
}

// Fires no change. Negative counts become 0, which `SetCurrent` treats as no limit on scrolling
// down.
void TStringGridModel::SetVisibleCounts(int cols, int rows) {
    visibleCols_ = std::max(0, cols);
    visibleRows_ = std::max(0, rows);
}

void TStringGridModel::SetDefaultColWidth(int w) {
    defaultColWidth_ = w;
    Notify(TGridChange::Layout);
}

// Columns without a stored width follow `defaultColWidth_`, so changing the default changes all of
// them.
int TStringGridModel::ColWidths(int col) const {
    if (col >= 0 && col < static_cast<int>(colWidths_.size())) return colWidths_[col];
    return defaultColWidth_;
}

void TStringGridModel::SetColWidths(int col, int w) {
    if (col < 0 || col >= kMaxIndex) return;
    // Growing the list fills the gap with the current default, fixing those columns' widths from
    // then on.
    if (col >= static_cast<int>(colWidths_.size())) colWidths_.resize(col + 1, defaultColWidth_);
    if (colWidths_[col] == w) return;
    colWidths_[col] = w;
    Notify(TGridChange::Layout, col, -1);
}

void TStringGridModel::SetDefaultRowHeight(int h) {
    defaultRowHeight_ = h;
    Notify(TGridChange::Layout);
}

void TStringGridModel::SetFont(std::string_view name, int size) {
    fontName_ = name;
    fontSize_ = size;
    Notify(TGridChange::Layout);
}

void TStringGridModel::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Notify(TGridChange::Layout);
}

// The key is passed by reference, so a handler can set it to 0 and the caller can see it was
// taken.
void TStringGridModel::KeyDown(int& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(*this, key, shift);
}

void TStringGridModel::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(*this, key);
}

void TStringGridModel::DoEnter() {
    if (OnEnter) OnEnter(*this);
}

void TStringGridModel::DoExit() {
    if (OnExit) OnExit(*this);
}

void TStringGridModel::DblClick() {
    if (OnDblClick) OnDblClick(*this);
}

// `SetCells` forgets the cell's number, which is why unchanged text returns first.
// `OnAcceptEditText` can veto the store; `OnSetEditText` hears only stored text.
void TStringGridModel::SetEditText(int col, int row, std::string_view text) {
    // Enter on a cell left as it shows changes nothing: a flow shown in its
    // column's form holds more than its text says.
    if (text == Cells(col, row)) return;
    if (OnAcceptEditText && !OnAcceptEditText(*this, col, row, std::string(text))) return;
    SetCells(col, row, text);
    if (OnSetEditText) OnSetEditText(*this, col, row, std::string(text));
}

// Duplicates are ignored, so each listener hears a change once; the pointers are not owned.
void TStringGridModel::AddListener(IGridListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void TStringGridModel::RemoveListener(IGridListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void TStringGridModel::BeginUpdate() {
    ++updateDepth_;
}

void TStringGridModel::EndUpdate() {
    // An unbalanced `EndUpdate` at depth 0 does nothing. The outermost one sends a single
    // Structure change, and only when something was notified during the update.
    if (updateDepth_ > 0 && --updateDepth_ == 0 && pendingChange_) {
        pendingChange_ = false;
        Notify(TGridChange::Structure);
    }
}

void TStringGridModel::Notify(TGridChange what, int col, int row) {
    if (updateDepth_ > 0) {
        pendingChange_ = true;
        return;
    }
    // Loops over a copy, so a listener that adds or removes listeners in `GridChanged` does not
    // break the loop; a listener removed during the loop still hears this change.
    auto copy = listeners_;
    for (auto* l : copy) l->GridChanged(*this, what, col, row);
}

} // namespace arv
