// The left panel of the main window: the property inspector's grid on the
// page "Свойства", the current branch's table row on the page "Расчет", the
// scheme check's log on the page "Лог", and the tool button that shows the
// panel.
#include "app/PropGridBinding.h"
#include "app/ui/DrawWinForm.h"
#include "app/ui/PropDialogsQt.h"
#include "app/ui/RxDrawGridWidget.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace arv {

namespace {

// An edit of the data page goes to the branch table on Enter, as the page's
// key press does; an edit left any other way is dropped, so that the page
// goes on showing what the table holds.
class TDatagridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set by `BuildPropPanel`. It is called with the edited row and the editor's text, only for an
    // edit that ended on Enter.
    std::function<void(int row, const std::string& text)> Entered;

    // Clears the flag, so that an Enter seen during an earlier edit cannot carry over into this
    // one.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        enter_ = false;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // Writes nothing into the model itself; the cell's text is set by the `Entered` handler from
    // the branch table. Without a handler, or without Enter, the edit is dropped.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (!enter_ || !Entered) return;
        // Cleared before the call, so that a second commit from the same editor sends nothing.
        enter_ = false;
        // Only a line edit's text is passed on; other editor kinds are dropped.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            Entered(index.row(), FromQString(line->text()));
    }

protected:
    // Runs before the base filter, which commits the editor on Enter. `enter_` is therefore
    // already set when `setModelData` follows, and any other key, such as Tab, clears it.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            enter_ = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    // `mutable` because `createEditor` and `setModelData` are const overrides that must change it.
    mutable bool enter_ = false;
};

} // namespace

// Builds the whole panel and wires it to the controller `w_`. The grid model is made before the
// widget that is handed a reference to it. The dock starts hidden and `panel2_` is set last, so
// `SyncPanel2` does nothing until the dock exists; after that the controller's flags decide
// whether it shows.
void TIDrawWinForm::BuildPropPanel() {
    gridPropModel_ = std::make_unique<TRxDrawGrid>("GridProp");
    propDialogs_ = std::make_unique<TQtPropDialogs>(this, w_.Doc());

    auto* dock = new QDockWidget(this);
    dock->setObjectName("Panel2");
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget as the title bar takes the place of the dock's own title, so the dock shows
    // no caption or buttons.
    dock->setTitleBarWidget(new QWidget(dock));
    auto* panel = new QWidget(dock);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    nameStat_ = new QLabel(panel);
    nameStat_->setObjectName("NameStat");
    nameStat_->setWordWrap(true);
    // Room for two wrapped lines plus 4 pixels; with a font 15 pixels high that is 34.
    nameStat_->setMinimumHeight(2 * nameStat_->fontMetrics().height() + 4);
    layout->addWidget(nameStat_);
    pageBook_ = new QTabWidget(panel);
    pageBook_->setObjectName("PageBook");
    gridProp_ = new TRxDrawGridWidget(*gridPropModel_);
    gridProp_->setObjectName("GridProp");
    pageBook_->addTab(gridProp_, QString::fromUtf8("Свойства"));
    // Column 0 holds the titles and column 1 the values, matching the `Cells(c, r)` indexes that
    // `SyncPropPanel` copies.
    datagrid_ = new QTableWidget(0, 2);
    datagrid_->setObjectName("Datagrid");
    datagrid_->horizontalHeader()->hide();
    datagrid_->verticalHeader()->hide();
    // Editing starts off; `SyncPropPanel` switches the triggers on only while `w_.DatagridEditing`
    // holds.
    datagrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    datagrid_->horizontalHeader()->setStretchLastSection(true);
    datagrid_->verticalHeader()->setDefaultSectionSize(18);
    auto* datagridEdits = new TDatagridDelegate(datagrid_);
    // Writes the entered text into column 1 of the branch table, makes that cell current and sends
    // the Enter key through the page's key handler. It then rewrites the cell from the table, so
    // the cell shows whatever the table kept rather than what was typed.
    datagridEdits->Entered = [this](int row, const std::string& text) {
        Run([this, row, &text] {
            w_.Datagrid.SetCells(1, row, text);
            w_.Datagrid.SetCurrent(1, row);
            w_.DatagridKeyPress('\r');
        });
        if (QTableWidgetItem* item = datagrid_->item(row, 1))
            item->setText(ToQString(w_.Datagrid.Cells(1, row)));
    };
    datagrid_->setItemDelegate(datagridEdits);
    pageBook_->addTab(datagrid_, QString::fromUtf8("Расчет"));
    // The log page is added only when a logger exists, so page index 2 is valid only then.
    if (logger_) pageBook_->addTab(logger_, QString::fromUtf8("Лог"));
    layout->addWidget(pageBook_, 1);
    dock->setWidget(panel);
    dock->setMinimumWidth(230);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->hide();
    panel2_ = dock;

    BindGridProp(w_, *gridPropModel_);
    gridProp_->SetLastColumnFills(true);
    w_.SetPropDialogs(propDialogs_.get());
    // Any change the property dialogs make to the grid redraws the whole panel from the
    // controller.
    propDialogs_->GridChanged = [this] { SyncPropPanel(); };
    propDialogs_->MenuChosen = [this](int item) {
        Run([this, item] { w_.EditPropertyByMenu(item); });
    };
    // Gives the screen point at the bottom-left corner of a grid cell: the model's cell rectangle
    // is mapped through the grid's viewport to global coordinates.
    propDialogs_->CellBottomLeft = [this](int col, int row) {
        const TCanvasRect r = gridPropModel_->CellRect(col, row);
        return gridProp_->viewport()->mapToGlobal(QPoint(r.left, r.bottom));
    };
    // Tab changes are written back to the controller; page 0 is the property grid, and turning to
    // it has the controller refill it.
    connect(pageBook_, &QTabWidget::currentChanged, this, [this](int index) {
        w_.PageBookIndex = index;
        w_.PagePropActive = index == 0;
        if (index == 0) Run([this] { w_.PagePropShow(); });
    });
    // The document reports selection changes while it works; the rows
    // follow once it is done.
    auto previous = w_.Doc().OnChange;
    // The handler that was there before still runs first. The zero-delay timer queues the refresh
    // until control is back in the event loop.
    w_.Doc().OnChange = [this, previous] {
        if (previous) previous();
        QTimer::singleShot(0, this, [this] { Run([this] { w_.ShowProperties(false); }); });
    };
    // "Замеры" runs the tool bar's measuring-station command.
    w_.RunTBZamSt = [this] { w_.TBZamStClick(); };
    // The measuring button is enabled here unconditionally.
    w_.TBZamStEnabled = true;

    // The action is stored under "Prop" even when no tool bar named "ToolBar1" is found, so
    // `CheckAction("Prop", ...)` still finds it.
    QToolBar* bar = findChild<QToolBar*>("ToolBar1");
    auto* prop = new QAction(QString::fromUtf8("Свойства объекта"), this);
    prop->setObjectName("Prop");
    prop->setCheckable(true);
    // `triggered` passes the check state after the toggle; `SyncPanel2` later sets the check again
    // from `w_.PropDown`.
    connect(prop, &QAction::triggered, this,
            [this](bool down) { Run([this, down] { w_.PropClick(down); }); });
    actions_["Prop"] = prop;
    if (bar) {
        bar->addSeparator();
        bar->addAction(prop);
    }
    // The first sync, so the panel starts from the controller's current state.
    SyncPropPanel();
}

// Copies the controller's state into every control of the panel and then the panel's visibility
// and page. It returns at once if `BuildPropPanel` has not yet made the grid model.
void TIDrawWinForm::SyncPropPanel() {
    if (!gridPropModel_) return;
    SyncGridProp(w_, *gridPropModel_);
    gridProp_->setEnabled(w_.GridProp.Enabled);
    gridProp_->viewport()->update();
    nameStat_->setText(ToQString(w_.NameStat));

    const TStringGridModel& g = w_.Datagrid;
    datagrid_->setEnabled(w_.DatagridEnabled);
    // The values of a branch the table holds take edits; the titles never.
    datagrid_->setEditTriggers(w_.DatagridEditing ? QAbstractItemView::DoubleClicked |
                                                        QAbstractItemView::EditKeyPressed |
                                                        QAbstractItemView::AnyKeyPressed
                                                  : QAbstractItemView::NoEditTriggers);
    // Shrinking drops the surplus rows; rows that are kept reuse their items, and new rows get
    // items in the loop below.
    datagrid_->setRowCount(g.RowCount());
    // A colour value of 0 draws the text black; any other value draws it grey (128,128,128).
    const QColor text = w_.DatagridFontColor == 0 ? QColor(Qt::black) : QColor(128, 128, 128);
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = datagrid_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                // Title items lose `ItemIsEditable`, so even while edit triggers are on only
                // column 1 opens an editor.
                if (c == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                datagrid_->setItem(r, c, item);
            }
            item->setText(ToQString(g.Cells(c, r)));
            item->setForeground(text);
        }
    // The title column fits its text and the value column takes the rest of the width.
    datagrid_->resizeColumnToContents(0);

    EnableAction("MResteNBr", w_.MResteNBrEnabled);
    EnableAction("MResetNENd", w_.MResetNENdEnabled);
    EnableAction("MRotateBr", w_.MRotateBrEnabled);
    EnableAction("MResetBranch", w_.MResetBranchEnabled);
    EnableAction("FromExt", w_.FromExtEnabled);
    EnableAction("AddExt", w_.AddExtEnabled);
    SyncPanel2();
}

void TIDrawWinForm::SyncPanel2() {
    // The controller owns whether the panel shows and which page: its button,
    // a failed scheme check and the user's choice of a tab all end there.
    if (!panel2_) return;
    CheckAction("Prop", w_.PropDown);
    // `isHidden()` equal to `Panel2Visible` means the dock and the controller disagree. For
    // example, hidden (true) while visible is wanted (true) leads to a show. When they agree,
    // nothing is touched.
    if (panel2_->isHidden() == w_.Panel2Visible) panel2_->setVisible(w_.Panel2Visible);
    // An index outside the tabs is ignored: without the log page the count is 2, so index 2 is
    // left alone. The current page changes only when it differs.
    if (w_.PageBookIndex >= 0 && w_.PageBookIndex < pageBook_->count() &&
        pageBook_->currentIndex() != w_.PageBookIndex)
        pageBook_->setCurrentIndex(w_.PageBookIndex);
}

} // namespace arv
