/*
 * Shows a TStringGridModel in a QTableView and keeps the two in step. TGridTableModel exposes the
 * non-fixed cells as Qt items, shifted by the fixed row and column counts, and serves the fixed
 * cells as heading text. TGridView receives grid changes through GridChanged and pushes layout,
 * current cell and scroll position into Qt. Scroll bars, column resizes, current-cell changes,
 * keys, focus and double clicks go back to the grid, with handlers run inside RunCommandSafely.
 * The syncing_ flag marks changes the view makes itself, so they are not echoed back. While a cell
 * is being edited, keys reach the grid through TGridDelegate's filter instead.
 */
#include "GridView.h"

#include "QtFonts.h"
#include "QtKeys.h"
#include "QtText.h"
#include "platform/Cp1251.h"
#include "platform/Services.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace arv {

TGridTableModel::TGridTableModel(TStringGridModel& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

// Item row 0 is grid row FixedRows(); a grid of 10 rows with 1 fixed gives 9 items, and std::max
// keeps a grid with fewer rows than fixed ones at 0.
int TGridTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return std::max(0, grid_.RowCount() - grid_.FixedRows());
}

int TGridTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return std::max(0, grid_.ColCount() - grid_.FixedCols());
}

QVariant TGridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return ToQString(
            grid_.Cells(index.column() + grid_.FixedCols(), index.row() + grid_.FixedRows()));
    return {};
}

// An edit reaches the grid only when the text differs, so closing an unchanged editor fires no
// handler. True is returned even then, whatever RunCommandSafely reports.
bool TGridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    int col = index.column() + grid_.FixedCols();
    int row = index.row() + grid_.FixedRows();
    std::string text = FromQString(value.toString());
    // The table's handlers run as a command of their window.
    if (text != grid_.Cells(col, row)) RunCommandSafely([&] { grid_.SetEditText(col, row, text); });
    return true;
}

// Column headings stack that column's fixed-row texts, one per line. Row headings join that row's
// fixed-column texts with spaces; fixed texts "Sum" and "rub" give the heading "Sum rub".
QVariant TGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    QStringList lines;
    if (orientation == Qt::Horizontal) {
        int col = section + grid_.FixedCols();
        for (int r = 0; r < grid_.FixedRows(); ++r) lines << ToQString(grid_.Cells(col, r));
        return lines.join('\n');
    }
    int row = section + grid_.FixedRows();
    for (int c = 0; c < grid_.FixedCols(); ++c) lines << ToQString(grid_.Cells(c, row));
    return lines.join(' ');
}

Qt::ItemFlags TGridTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing is allowed only while the grid reports Editing, which is checked each time Qt asks.
    if (index.isValid() && grid_.Editing()) f |= Qt::ItemIsEditable;
    return f;
}

// An empty reset makes attached views ask again for every count and cell; it is used after the
// grid's structure changes.
void TGridTableModel::Reset() {
    beginResetModel();
    endResetModel();
}

// A fixed-row cell above a shown column refreshes that column's heading, and a fixed-column cell
// beside a shown row refreshes that row's heading. With 1 fixed row and column, grid (3,0)
// refreshes column heading 2. A corner cell or a cell outside the items changes nothing here.
void TGridTableModel::CellChanged(int col, int row) {
    int c = col - grid_.FixedCols();
    int r = row - grid_.FixedRows();
    if (row < grid_.FixedRows() && c >= 0 && c < columnCount()) {
        emit headerDataChanged(Qt::Horizontal, c, c);
        return;
    }
    if (col < grid_.FixedCols() && r >= 0 && r < rowCount()) {
        emit headerDataChanged(Qt::Vertical, r, r);
        return;
    }
    if (c < 0 || r < 0 || c >= columnCount() || r >= rowCount()) return;
    QModelIndex i = index(r, c);
    emit dataChanged(i, i);
}

// Every cell editor reports its keys to the view. The keys go through the
// delegate's own filter of the editor: a second filter beside it would see
// Enter after the delegate had already queued its own commit, and that commit
// would then reach the view for an editor it had closed.
class TGridDelegate : public QStyledItemDelegate {
public:
    explicit TGridDelegate(TGridView* view) : QStyledItemDelegate(view), view_(view) {}

protected:
    // Returning true swallows the key, so the delegate's own Enter and Escape handling does not
    // also run. Keys the view leaves, and all other events, fall through to it.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && editor->isWidgetType() &&
            view_->EditorKey(static_cast<QWidget*>(editor), static_cast<QKeyEvent*>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TGridView* view_;
};

TGridView::TGridView(TStringGridModel& grid, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(new TGridTableModel(grid, this)) {
    setModel(model_);
    setItemDelegate(new TGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts by typing or by the edit key, never by a double click, which goes to the
    // grid's DblClick.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Per-item scrolling makes a scroll bar value a count of rows or columns, which the handlers
    // below turn into TopRow and LeftCol by adding the fixed counts.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // Headings start at the left edge as the string grid draws them: a
    // heading wider than its column loses its end, not both ends.
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_) return;
        // syncing_ keeps the grid's resulting Scroll notification from setting the bar again.
        syncing_ = true;
        grid_.SetTopRow(grid_.FixedRows() + v);
        syncing_ = false;
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_) return;
        syncing_ = true;
        grid_.SetLeftCol(grid_.FixedCols() + v);
        syncing_ = false;
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (syncing_) return;
                syncing_ = true;
                // A column the user resizes stores its new pixel width in the grid.
                grid_.SetColWidths(section + grid_.FixedCols(), size);
                syncing_ = false;
            });
    // Registered before the first layout so that later grid changes reach GridChanged; the
    // destructor removes it.
    grid_.AddListener(this);
    ApplyLayout();
    ApplyCurrent();
}

TGridView::~TGridView() {
    grid_.RemoveListener(this);
}

// With 1 fixed row and 2 fixed columns, Qt item (row 0, column 0) is grid (2, 1).
TGridCoord TGridView::ToGrid(const QModelIndex& index) const {
    return {index.column() + grid_.FixedCols(), index.row() + grid_.FixedRows()};
}

// A fixed cell or an out-of-range one maps to negative or too-large positions, for which the model
// gives an invalid index.
QModelIndex TGridView::FromGrid(int col, int row) const {
    return model_->index(row - grid_.FixedRows(), col - grid_.FixedCols());
}

int TGridView::ContentWidth(int col) const {
    const int c = col - grid_.FixedCols();
    if (c < 0 || c >= model_->columnCount()) return 0;
    // The heading counts only when fixed rows exist, because without them the header is hidden.
    int width = grid_.FixedRows() > 0 ? horizontalHeader()->sectionSizeHint(c) : 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QModelIndex i = model_->index(r, c);
        width = std::max(width, itemDelegateForIndex(i)->sizeHint(option, i).width());
    }
    // The grid line is drawn inside the column.
    return width + (showGrid() ? 1 : 0);
}

void TGridView::SetWidenToContents(bool widen) {
    widenToContents_ = widen;
    // Turning widening off keeps the widths already set.
    if (widen) ApplyLayout();
}

void TGridView::SetHiddenColumns(std::function<bool(int col)> hidden) {
    hidden_ = std::move(hidden);
    ApplyHiddenColumns();
}

void TGridView::ScheduleHiddenColumns() {
    // A load or a run changes thousands of cells: the columns are asked
    // again once, after the changes, not after each.
    if (!hidden_ || hiddenPending_) return;
    hiddenPending_ = true;
    // The queued call runs once control returns to the event loop; until then hiddenPending_ drops
    // further requests.
    QMetaObject::invokeMethod(
        this,
        [this] {
            hiddenPending_ = false;
            ApplyHiddenColumns();
        },
        Qt::QueuedConnection);
}

void TGridView::ApplyHiddenColumns() {
    if (!hidden_) return;
    for (int c = 0; c < model_->columnCount(); ++c) {
        // The callback takes grid column numbers, so the fixed count is added. Columns are changed
        // only when their state differs, which avoids needless header relayouts.
        const bool hide = hidden_(c + grid_.FixedCols());
        if (isColumnHidden(c) != hide) setColumnHidden(c, hide);
    }
}

void TGridView::WidenColumns() {
    // Widths measured from the texts alone: a large table is laid out
    // again after every load, and a delegate's size hint per cell is slow.
    constexpr int kWidest = 360;
    const QFontMetrics metrics(font());
    // The margin stands in for a cell's padding around its text.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 6;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int col = c + grid_.FixedCols();
        int wanted = grid_.FixedRows() > 0 ? horizontalHeader()->sectionSizeHint(c) : 0;
        for (int row = grid_.FixedRows(); row < grid_.RowCount(); ++row) {
            const std::string& text = grid_.Cells(col, row);
            if (!text.empty())
                wanted = std::max(wanted, metrics.horizontalAdvance(ToQString(text)) + margin);
        }
        wanted = std::min(wanted, kWidest);
        // Columns are only ever widened, never narrowed, and only up to kWidest. This runs inside
        // ApplyLayout with syncing_ set, so the grid's notices for these widths start no further
        // layout.
        if (wanted > grid_.ColWidths(col)) grid_.SetColWidths(col, wanted);
    }
}

void TGridView::GridChanged(TStringGridModel&, TGridChange what, int col, int row) {
    // While syncing_ is set only cell changes pass, so texts still refresh while the view's own
    // layout, current-cell and scroll updates do not recurse.
    if (syncing_) {
        if (what == TGridChange::Cell) model_->CellChanged(col, row);
        return;
    }
    switch (what) {
    case TGridChange::Cell:
        model_->CellChanged(col, row);
        ScheduleHiddenColumns();
        break;
    case TGridChange::Structure:
        // The counts may have changed, so the model is reset before the layout and current cell
        // are applied.
        model_->Reset();
        ApplyLayout();
        ApplyCurrent();
        break;
    case TGridChange::Current:
        ApplyCurrent();
        break;
    case TGridChange::Scroll:
        ApplyScroll();
        break;
    case TGridChange::Layout:
        ApplyLayout();
        break;
    }
}

void TGridView::ApplyLayout() {
    // syncing_ covers the whole layout: resizeSection below fires sectionResized, whose handler
    // would otherwise write every width back into the grid.
    syncing_ = true;
    // A grid without a parent window is shown by whoever owns it.
    if (!grid_.Visible())
        hide();
    else if (parentWidget())
        show();
    QFont f = grid_.FontName().empty() ? SubstitutedFont(font()) : WindowsFont(grid_.FontName(), 0);
    // The point size never goes below 6, whatever the grid holds.
    f.setPointSize(std::max(6, grid_.FontSize()));
    setFont(f);
    if (widenToContents_) WidenColumns();
    horizontalHeader()->setVisible(grid_.FixedRows() > 0);
    verticalHeader()->setVisible(grid_.FixedCols() > 0);
    // A row is never shorter than the font's height plus 4 pixels, so a small grid default cannot
    // clip the text.
    verticalHeader()->setDefaultSectionSize(
        std::max(grid_.DefaultRowHeight(), fontMetrics().height() + 4));
    for (int c = 0; c < model_->columnCount(); ++c)
        horizontalHeader()->resizeSection(c, grid_.ColWidths(c + grid_.FixedCols()));
    // The fixed columns, shown as row headings, keep their own widths and
    // their heading text in the corner above them.
    if (grid_.FixedCols() > 0) {
        int width = 0;
        for (int c = 0; c < grid_.FixedCols(); ++c) width += grid_.ColWidths(c);
        // The heading column is as wide as all fixed columns together, at least 24 pixels.
        verticalHeader()->setFixedWidth(std::max(width, 24));
        QStringList lines;
        for (int r = 0; r < grid_.FixedRows(); ++r)
            for (int c = 0; c < grid_.FixedCols(); ++c) lines << ToQString(grid_.Cells(c, r));
        if (!corner_) {
            corner_ = new QLabel(this);
            corner_->setObjectName("FixedColumnHeading");
            corner_->setAlignment(Qt::AlignCenter);
            corner_->setAutoFillBackground(true);
        }
        corner_->setFont(horizontalHeader()->font());
        corner_->setText(lines.join('\n'));
        corner_->show();
    } else {
        // Resetting both limits undoes the fixed width set by an earlier layout that had fixed
        // columns.
        verticalHeader()->setMinimumWidth(0);
        verticalHeader()->setMaximumWidth(QWIDGETSIZE_MAX);
        if (corner_) corner_->hide();
    }
    PlaceCorner();
    // A reset model shows every column again.
    ApplyHiddenColumns();
    syncing_ = false;
    // Runs after syncing_ clears and uses the row height just set.
    UpdateVisibleCounts();
}

void TGridView::PlaceCorner() {
    if (!corner_ || !corner_->isVisibleTo(this)) return;
    const int f = frameWidth();
    // The label covers the header corner, inside the frame, with the vertical header's width and
    // the horizontal header's height.
    corner_->setGeometry(f, f, verticalHeader()->width(), horizontalHeader()->height());
    corner_->raise();
}

void TGridView::ApplyCurrent() {
    QModelIndex i = FromGrid(grid_.Col(), grid_.Row());
    // A grid current cell inside the fixed area has no item; Qt's current cell and the scroll
    // position are then left alone.
    if (!i.isValid()) return;
    syncing_ = true;
    if (currentIndex() != i) setCurrentIndex(i);
    syncing_ = false;
    ApplyScroll();
}

void TGridView::ApplyScroll() {
    syncing_ = true;
    verticalScrollBar()->setValue(grid_.TopRow() - grid_.FixedRows());
    horizontalScrollBar()->setValue(grid_.LeftCol() - grid_.FixedCols());
    syncing_ = false;
}

// Rows are the viewport height divided by the default row height. Columns are the whole columns
// from LeftCol that fit: widths 100, 100, 100 in a 250-pixel viewport give 2.
void TGridView::UpdateVisibleCounts() {
    int rowH = std::max(1, verticalHeader()->defaultSectionSize());
    int rows = viewport()->height() / rowH;
    int cols = 0;
    int width = 0;
    for (int c = grid_.LeftCol(); c < grid_.ColCount(); ++c) {
        width += grid_.ColWidths(c);
        if (width > viewport()->width()) break;
        ++cols;
    }
    grid_.SetVisibleCounts(cols, rows);
}

void TGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceCorner();
    UpdateVisibleCounts();
}

void TGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only changes made in Qt go to SetCurrent. If the grid refuses one or its handler fails,
    // ApplyCurrent puts Qt back on the grid's current cell.
    if (syncing_ || !current.isValid()) return;
    TGridCoord c = ToGrid(current);
    syncing_ = true;
    bool ok = false;
    RunCommandSafely([&] { ok = grid_.SetCurrent(c.X, c.Y); });
    syncing_ = false;
    if (!ok) ApplyCurrent();
}

namespace {
// The character a key event types, as CP1251; Ctrl with a letter gives the
// control character (Ctrl+C = 3) as on the original platform.
char KeyChar(QKeyEvent* e) {
    // Ctrl+A gives 1 and Ctrl+Z 26. Enter, Escape and Backspace give 13, 27 and 8 whatever text Qt
    // reports. Any other key gives its first typed character converted to CP1251, or 0 when it
    // types nothing.
    int k = e->key();
    if ((e->modifiers() & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
        return static_cast<char>(k - Qt::Key_A + 1);
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return '\r';
    if (k == Qt::Key_Escape) return 27;
    if (k == Qt::Key_Backspace) return 8;
    QString t = e->text();
    if (t.isEmpty()) return 0;
    std::string s = FromQString(t.left(1));
    return s.empty() ? 0 : s[0];
}

} // namespace

bool TGridView::DeliverKey(QKeyEvent* event) {
    bool taken = false;
    // A key's handlers run as a command of the table's window; a key whose
    // handler failed is taken.
    if (!RunCommandSafely([&] {
            // The virtual key goes to KeyDown first, then the typed character to KeyPress. A key
            // not taken falls through to Qt's own handling, such as moving the current cell.
            int vk = VirtualKey(event);
            if (vk != 0) {
                int key = vk;
                grid_.KeyDown(key, ShiftState(event->modifiers()));
                // A handler that sets the key to 0 has used it; the character step is skipped and
                // Qt never sees the key.
                if (key == 0) {
                    taken = true;
                    return;
                }
            }
            char ch = KeyChar(event);
            if (ch != 0) {
                grid_.KeyPress(ch);
                // After KeyPress, a character of 0 or Enter counts as taken.
                taken = ch == 0 || ch == '\r';
            }
        }))
        return true;
    return taken;
}

void TGridView::keyPressEvent(QKeyEvent* event) {
    if (DeliverKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TGridView::EditorKey(QWidget* editor, QKeyEvent* ke) {
    bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    // Enter is always reported handled, so the delegate does not commit an editor that has already
    // been closed.
    if (enter) {
        // Store the typed text first, so that Enter's handler sees it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        setFocus();
    }
    return DeliverKey(ke) || enter;
}

void TGridView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // hasFocusInside_ fires DoEnter once per entry into the grid, not again when focus comes back
    // from the grid's own cell editor.
    if (!hasFocusInside_) {
        hasFocusInside_ = true;
        RunCommandSafely([this] { grid_.DoEnter(); });
    }
}

void TGridView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    // Focus that moves into the cell editor stays inside the grid.
    QWidget* next = QApplication::focusWidget();
    if (next && (next == this || isAncestorOf(next))) return;
    if (hasFocusInside_) {
        hasFocusInside_ = false;
        RunCommandSafely([this] { grid_.DoExit(); });
    }
}

void TGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The clicked cell becomes current before DblClick runs, so the handler sees it. QTableView's
    // double-click handling is not called, so no editor opens.
    QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid()) setCurrentIndex(i);
    RunCommandSafely([this] { grid_.DblClick(); });
    event->accept();
}

} // namespace arv
