/*
 * Qt widgets that show a TRxDrawGrid and pass the user's input to it. TRxDrawGridWidget is a
 * scroll area that paints the whole grid into an image through a TQtCanvas, forwards keys, mouse
 * and focus to the grid, and keeps its scroll bars matched to the grid's top row and left column.
 * It listens to the grid, so each grid change repaints it and most changes also recompute the
 * bars. TRxInplaceEditWidget is a line edit on the viewport that mirrors the grid's in-place
 * editor: the editor pushes changes through ViewNotify into Sync, typing goes back through
 * TextEdited, and the syncing_ flag stops each side from echoing the other. TPopupListWidget is
 * the pick list, a separate top-level window that Sync places and fills.
 */
#include "app/ui/RxDrawGridWidget.h"

#include "app/EditMask.h"
#include "platform/Services.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtText.h"

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace arv {

namespace {

// Right and middle are mapped; any other button, including extra buttons and no button, counts as
// left.
TGridMouseButton ButtonOf(Qt::MouseButton b) {
    if (b == Qt::RightButton) return TGridMouseButton::mbRight;
    if (b == Qt::MiddleButton) return TGridMouseButton::mbMiddle;
    return TGridMouseButton::mbLeft;
}

// Adds the buttons held during the event to the keyboard modifiers. On a release, Qt leaves the
// released button out of buttons().
TShiftState MouseShift(const QMouseEvent* e) {
    TShiftState s = ShiftState(e->modifiers());
    if (e->buttons() & Qt::LeftButton) s |= ssLeft;
    if (e->buttons() & Qt::RightButton) s |= ssRight;
    if (e->buttons() & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// Canvas rects have an exclusive right and bottom edge, so {10,20,110,45} becomes a 100×25 QRect
// at (10,20).
QRect ToQRect(const TCanvasRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Milliseconds since the first call. The clock starts on that first call, so the first result is
// 0.
unsigned Ticks() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return static_cast<unsigned>(clock.elapsed());
}

} // namespace

// --- Pick list ------------------------------------------------------------------

TPopupListWidget::TPopupListWidget(TRxInplaceEdit& edit) : QListWidget(nullptr), edit_(edit) {
    // Frameless, always on top and never taking focus. Together with the two settings below, the
    // line edit keeps the keyboard while the list is open.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // Uniform sizes let the height of row 0 stand for every row when the list is sized.
    setUniformItemSizes(true);
}

// The base handler runs first so that currentRow is the clicked item. That row is copied into the
// model's list before ListMouseUp, which is told whether the release fell inside the list.
void TPopupListWidget::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (TPopupListbox* list = edit_.ActiveList()) list->ItemIndex = currentRow();
    edit_.ListMouseUp(rect().contains(event->position().toPoint()));
}

// --- In-place editor --------------------------------------------------------------

TRxInplaceEditWidget::TRxInplaceEditWidget(TRxInplaceEdit& edit, TRxDrawGridWidget& owner)
    : QLineEdit(owner.viewport()), edit_(edit), owner_(owner) {
    // Starts hidden and is shown only when a Bounds sync finds the editor visible.
    setFrame(false);
    setMouseTracking(true);
    hide();
    // The list has no parent and is a window of its own, so the destructor deletes it.
    list_ = new TPopupListWidget(edit);
    // The button is one scroll bar wide. The model uses this width for its button rect, and the
    // margin code reserves it.
    edit_.ButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    edit_.TickCount = &Ticks;
    // The model asks which row lies at a point given in list coordinates. indexAt works in
    // viewport coordinates, so the point is mapped first; -1 means no row.
    edit_.ListItemAt = [this](int x, int y) {
        QPoint p = list_->viewport()->mapFrom(list_, QPoint(x, y));
        QModelIndex i = list_->indexAt(p);
        return i.isValid() ? i.row() : -1;
    };
    edit_.ViewNotify = [this](TInplaceEditChange what) { Sync(what); };
    connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

// Clears the callbacks that capture this, so the model cannot call into a destroyed widget.
TRxInplaceEditWidget::~TRxInplaceEditWidget() {
    edit_.ViewNotify = nullptr;
    edit_.ListItemAt = nullptr;
    delete list_;
}

std::string TRxInplaceEditWidget::CurrentText() const {
    // The displayed text, with its mask placeholders, goes through MaskedEditText only when both
    // the model and the line edit have a mask. A model mask that produced no Qt mask falls back to
    // the plain text.
    if (edit_.EditMask().empty() || inputMask().isEmpty()) return FromQString(text());
    return MaskedEditText(edit_.EditMask(), FromQString(displayText()));
}

void TRxInplaceEditWidget::TextChanged() {
    // Text set by Sync itself is not reported back to the model as an edit.
    if (syncing_) return;
    edit_.TextEdited(CurrentText(), cursorPosition());
}

void TRxInplaceEditWidget::Sync(TInplaceEditChange what) {
    switch (what) {
    case TInplaceEditChange::Contents: {
        syncing_ = true;
        TQtEditMask mask = DelphiMaskToQt(edit_.EditMask());
        // The old mask is cleared before the length and text are set, so it cannot reshape the new
        // text. The new mask is set before setText so that the text is fitted to it. A model
        // length of 0 or less becomes 32767.
        setInputMask(QString());
        setMaxLength(edit_.MaxLength() > 0 ? edit_.MaxLength() : 32767);
        if (!mask.InputMask.empty()) setInputMask(ToQString(mask.InputMask));
        setText(ToQString(edit_.Text()));
        Qt::Alignment a = Qt::AlignLeft;
        if (edit_.Alignment() == TAlignment::taRightJustify) a = Qt::AlignRight;
        if (edit_.Alignment() == TAlignment::taCenter) a = Qt::AlignHCenter;
        setAlignment(a | Qt::AlignVCenter);
        bool button = edit_.EditStyle() != TInplaceEditStyle::ieSimple;
        // The right margin keeps text from running under the drop-down or ellipsis button.
        setTextMargins(0, 0, button ? edit_.ButtonWidth : 0, 0);
        setCursorPosition(edit_.SelStart());
        syncing_ = false;
        update();
        break;
    }
    case TInplaceEditChange::Selection:
        // Selections this widget just pushed to the model during a key press come back here while
        // syncing_ is set and are dropped.
        if (syncing_) break;
        syncing_ = true;
        if (edit_.SelLength() > 0)
            setSelection(edit_.SelStart(), edit_.SelLength());
        else
            setCursorPosition(edit_.SelStart());
        syncing_ = false;
        break;
    case TInplaceEditChange::Bounds:
        // A visible editor becomes the grid's focus proxy, so focus given to the grid lands in the
        // editor. It takes focus now only if the grid holds it.
        if (edit_.Visible()) {
            setGeometry(ToQRect(edit_.BoundsRect()));
            show();
            owner_.setFocusProxy(this);
            if (owner_.Grid().Focused() && !hasFocus()) setFocus(Qt::OtherFocusReason);
        } else {
            // The focus stays with the grid when its editor goes.
            bool had = hasFocus();
            // The proxy is cleared before the editor hides, so the focus handed back to the grid
            // stays there.
            owner_.setFocusProxy(nullptr);
            if (had) owner_.setFocus(Qt::OtherFocusReason);
            hide();
        }
        break;
    case TInplaceEditChange::Button:
        setTextMargins(0, 0,
                       edit_.EditStyle() != TInplaceEditStyle::ieSimple ? edit_.ButtonWidth : 0, 0);
        update();
        break;
    case TInplaceEditChange::List:
        SyncList();
        break;
    }
}

void TRxInplaceEditWidget::SyncList() {
    TPopupListbox* list = edit_.ActiveList();
    // With no open list, the model's ListRect is emptied so its mouse tests find no list.
    if (!edit_.ListVisible() || !list) {
        list_->hide();
        edit_.ListRect = {};
        return;
    }
    // The list is filled and placed only when it opens. While it stays open, only the current row
    // below is updated. Each item's width is its text advance plus 8.
    if (!list_->isVisible()) {
        list_->clear();
        list_->setFont(font());
        list_->setPalette(palette());
        QFontMetrics fm(font());
        int widest = 0;
        for (const std::string& item : list->Items) {
            QString s = ToQString(item);
            list_->addItem(s);
            widest = std::max(widest, fm.horizontalAdvance(s) + 8);
        }
        // An empty list still gets a row height of the font height plus 2 for PickListBounds.
        int itemHeight = list->Items.empty() ? fm.height() + 2 : list_->sizeHintForRow(0);
        QPoint topLeft = mapToGlobal(QPoint(0, 0));
        TCanvasRect onScreen{topLeft.x(), topLeft.y(), topLeft.x() + width(),
                             topLeft.y() + height()};
        QScreen* scr = screen();
        // Without a screen the height is 1<<20, so in effect there is no bottom edge to avoid.
        int screenHeight = scr ? scr->geometry().bottom() + 1 : 1 << 20;
        TCanvasRect r =
            PickListBounds(onScreen, screenHeight, static_cast<int>(list->Items.size()), itemHeight,
                           widest, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        list_->setGeometry(ToQRect(r));
        list_->show();
        list_->raise();
        // ListRect is stored in the line edit's own coordinates, with the same size as the screen
        // rect, so the model can hit-test the mouse positions it receives here.
        QPoint local = mapFromGlobal(QPoint(r.left, r.top));
        edit_.ListRect = {local.x(), local.y(), local.x() + r.right - r.left,
                          local.y() + r.bottom - r.top};
        setFocus(Qt::OtherFocusReason);
    }
    // An index of -1 or one past the items leaves no row selected.
    if (list->ItemIndex >= 0 && list->ItemIndex < list_->count()) {
        list_->setCurrentRow(list->ItemIndex);
        list_->scrollToItem(list_->item(list->ItemIndex));
    } else {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
    update();
}

void TRxInplaceEditWidget::keyPressEvent(QKeyEvent* event) {
    // The editor decides with the line's selection as it stands.
    syncing_ = true;
    if (hasSelectedText())
        edit_.SetSelection(selectionStart(), static_cast<int>(selectedText().size()));
    else
        edit_.SetSelection(cursorPosition(), 0);
    syncing_ = false;

    int vk = VirtualKey(event);
    TShiftState shift = ShiftState(event->modifiers());
    QString text = event->text();
    bool hasChar = !text.isEmpty();
    if (vk != 0) {
        int key = vk;
        // The owner's handlers run as a command of the window.
        if (!RunCommandSafely([&] { edit_.KeyDown(key, shift); })) return;
        if (key == 0) {
            // Ctrl+Enter in the ellipsis style took its character with it.
            bool ctrlEnter = vk == VK_RETURN && shift == ssCtrl &&
                             edit_.EditStyle() == TInplaceEditStyle::ieEllipsis;
            // A consumed key with no character stops here. A consumed key with a character still
            // goes to TypeChar, except Ctrl+Enter in the ellipsis style. Unconsumed keys without a
            // character, such as arrows, go to the line edit.
            if (!hasChar || ctrlEnter) return;
        } else if (!hasChar) {
            QLineEdit::keyPressEvent(event);
            return;
        }
    }
    if (!hasChar) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // TypeChar may reject the first code point (returns 0) or replace it. The line edit handles
    // the key itself when the result is a control character or the typed one; a different
    // character is inserted in its place. It also stops if TypeChar hid the editor.
    char32_t u = text.toUcs4().value(0);
    char c = 0;
    if (!RunCommandSafely([&] { c = edit_.TypeChar(u); })) return;
    if (c == 0 || !isVisible()) return;
    auto k = static_cast<unsigned char>(c);
    // For a non-ASCII key, the returned single byte is compared after conversion to a QString.
    bool same = (u < 0x80 && k == u) || (u >= 0x80 && ToQString(std::string(1, c)) == text);
    if (k < 32 || same)
        QLineEdit::keyPressEvent(event);
    else
        insert(ToQString(std::string(1, c)));
}

void TRxInplaceEditWidget::mousePressEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    edit_.MouseDown(ButtonOf(event->button()), MouseShift(event), p.x(), p.y());
    // A press on the button reaches the model only, so the cursor and selection stay put.
    if (edit_.IgnoreDblClick(p.x(), p.y())) return; // a press on the button
    QLineEdit::mousePressEvent(event);
}

void TRxInplaceEditWidget::mouseMoveEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    // Tracking is read before MouseMove, so the line edit's drag selection stays off for any move
    // that began while the model tracked or the list was open.
    bool tracking = edit_.Tracking() || edit_.ListVisible();
    edit_.MouseMove(MouseShift(event), p.x(), p.y());
    setCursor(edit_.ArrowCursorAt(p.x(), p.y()) ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (!tracking) QLineEdit::mouseMoveEvent(event);
}

void TRxInplaceEditWidget::mouseReleaseEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    edit_.MouseUp(ButtonOf(event->button()), MouseShift(event), p.x(), p.y());
    QLineEdit::mouseReleaseEvent(event);
}

void TRxInplaceEditWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    // Double clicks on the button are ignored, like presses.
    if (edit_.IgnoreDblClick(p.x(), p.y())) return;
    QLineEdit::mouseDoubleClickEvent(event);
}

void TRxInplaceEditWidget::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (edit_.EditStyle() != TInplaceEditStyle::ieSimple) PaintButton();
}

// In the ellipsis style, a pressed button is a flat rect with a dark border and an unpressed one
// is raised, with the model's dots drawn as 2×2 black squares. The drop-down style draws a
// sunken-or-raised button with an arrow inset by 3 px, shifted 1 px when pressed and greyed when
// there is no active list.
void TRxInplaceEditWidget::PaintButton() {
    QPainter p(this);
    QRect r = ToQRect(edit_.ButtonRect());
    QBrush face = palette().button();
    if (edit_.EditStyle() == TInplaceEditStyle::ieEllipsis) {
        if (edit_.Pressed())
            qDrawPlainRect(&p, r, palette().dark().color(), 1, &face);
        else
            qDrawWinButton(&p, r, palette(), false, &face);
        for (const TCanvasPoint& d : edit_.EllipsisDots()) p.fillRect(d.x, d.y, 2, 2, Qt::black);
        return;
    }
    qDrawWinButton(&p, r, palette(), edit_.Pressed(), &face);
    QStyleOption opt;
    opt.initFrom(this);
    opt.rect = r.adjusted(3, 3, -3, -3);
    if (edit_.Pressed()) opt.rect.translate(1, 1);
    if (!edit_.ActiveList()) opt.state &= ~QStyle::State_Enabled;
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, this);
}

bool TRxInplaceEditWidget::focusNextPrevChild(bool next) {
    // With tabs on, Tab goes to the grid, which moves between the cells.
    if (owner_.Grid().Options() & goTabs) return false;
    return QLineEdit::focusNextPrevChild(next);
}

void TRxInplaceEditWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    owner_.FocusChanged();
}

void TRxInplaceEditWidget::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup taking focus, such as a context menu, does not end the edit. The grid is told of
    // both focus in and out.
    if (event->reason() != Qt::PopupFocusReason) edit_.KillFocus();
    owner_.FocusChanged();
}

// --- Grid -----------------------------------------------------------------------

TRxDrawGridWidget::TRxDrawGridWidget(TRxDrawGrid& grid, QWidget* parent)
    : QAbstractScrollArea(parent), grid_(grid) {
    // Strong focus lets the grid take focus by click and by Tab. Mouse tracking lets moves with no
    // button pressed set the sizing cursors.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A beep is installed only when the grid has none.
    if (!grid_.MessageBeep) grid_.MessageBeep = [] { QApplication::beep(); };
    editor_ = new TRxInplaceEditWidget(grid_.InplaceEditor(), *this);
    // The editor writes in the grid's font, as the cells are drawn.
    editor_->setFont(TQtCanvas::MakeQFont(grid_.Font));
    // Registers as a listener, then gives the grid its client size and brings the editor and bars
    // into line with the grid's current state.
    grid_.AddListener(this);
    grid_.SetClientSize(viewport()->width(), viewport()->height());
    editor_->Sync(TInplaceEditChange::Contents);
    editor_->Sync(TInplaceEditChange::Bounds);
    UpdateScrollBars();
}

TRxDrawGridWidget::~TRxDrawGridWidget() {
    // Stops listening before the editor goes, so no change arrives for a deleted editor.
    grid_.RemoveListener(this);
    delete editor_;
    editor_ = nullptr;
}

void TRxDrawGridWidget::GridChanged(TStringGridModel&, TGridChange what, int, int) {
    // Cell and current-cell changes leave the bars alone. Every other change recomputes them, a
    // Layout change also reapplies the font and enabled state, and every change repaints.
    if (what != TGridChange::Cell && what != TGridChange::Current) UpdateScrollBars();
    if (what == TGridChange::Layout) {
        editor_->setFont(TQtCanvas::MakeQFont(grid_.Font));
        if (isEnabled() != grid_.Enabled()) setEnabled(grid_.Enabled());
    }
    viewport()->update();
}

void TRxDrawGridWidget::UpdateScrollBars() {
    // syncingScroll_ stops scrollContentsBy from writing the bars' values back while they are set
    // here. For example, 1 fixed row, 50 rows and 20 visible give a range of 1..30 with a page
    // step of 20; with fewer rows than that, the range collapses to its minimum.
    syncingScroll_ = true;
    int rows = std::max(1, grid_.VisibleRowCount());
    int maxTop = std::max(grid_.FixedRows(), grid_.RowCount() - rows);
    verticalScrollBar()->setRange(grid_.FixedRows(), maxTop);
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setValue(grid_.TopRow());
    int cols = std::max(1, grid_.VisibleColCount());
    int maxLeft = std::max(grid_.FixedCols(), grid_.ColCount() - cols);
    horizontalScrollBar()->setRange(grid_.FixedCols(), maxLeft);
    horizontalScrollBar()->setPageStep(cols);
    horizontalScrollBar()->setValue(grid_.LeftCol());
    syncingScroll_ = false;
}

void TRxDrawGridWidget::scrollContentsBy(int, int) {
    // The pixel deltas are ignored. The grid is moved to the bars' values, which are in rows and
    // columns.
    if (syncingScroll_) return;
    grid_.SetTopRowScrolled(verticalScrollBar()->value());
    grid_.SetLeftCol(horizontalScrollBar()->value());
}

void TRxDrawGridWidget::paintEvent(QPaintEvent*) {
    // The whole grid is painted into an off-screen image. The canvas is closed before the image is
    // drawn, so the painting is finished when it is copied.
    QImage image(viewport()->size(), QImage::Format_RGB32);
    {
        TQtCanvas canvas(image);
        grid_.Paint(canvas);
    }
    QPainter p(viewport());
    p.drawImage(0, 0, image);
}

void TRxDrawGridWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The last column is widened before the grid learns its new client size.
    FillLastColumn();
    grid_.SetClientSize(viewport()->width(), viewport()->height());
    UpdateScrollBars();
}

void TRxDrawGridWidget::SetLastColumnFills(bool fills) {
    const int last = grid_.ColCount() - 1;
    // The column's current width becomes its minimum, and -1 turns filling off.
    lastColumnLeast_ = fills && last >= 0 ? grid_.ColWidths(last) : -1;
    FillLastColumn();
}

void TRxDrawGridWidget::FillLastColumn() {
    const int last = grid_.ColCount() - 1;
    if (lastColumnLeast_ < 0 || last < 0) return;
    // A value's text needs the room the panel has: "По умолчанию" whole.
    int others = 0;
    // Each other column counts with one extra pixel for its grid line. For example, a 400 px
    // viewport with columns of 100 and 150 leaves max(least, 400−252−1) = 147 for the last column.
    for (int c = 0; c < last; ++c) others += grid_.ColWidths(c) + 1;
    const int width = std::max(lastColumnLeast_, viewport()->width() - others - 1);
    if (width != grid_.ColWidths(last)) grid_.SetColWidths(last, width);
}

void TRxDrawGridWidget::keyPressEvent(QKeyEvent* event) {
    // The owner's handlers run as a command of the window.
    RunCommandSafely([&] {
        int vk = VirtualKey(event);
        if (vk != 0) {
            int key = vk;
            grid_.KeyDown(key, ShiftState(event->modifiers()));
        }
        QString text = event->text();
        if (!text.isEmpty()) grid_.GridCharTyped(text.toUcs4().value(0));
    });
    event->accept();
}

void TRxDrawGridWidget::mousePressEvent(QMouseEvent* event) {
    // Focus comes first, so the grid enters focus before it sees the press.
    setFocus(Qt::MouseFocusReason);
    QPoint p = event->position().toPoint();
    RunCommandSafely(
        [&] { grid_.MouseDown(ButtonOf(event->button()), MouseShift(event), p.x(), p.y()); });
}

void TRxDrawGridWidget::mouseMoveEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    grid_.MouseMove(MouseShift(event), p.x(), p.y());
    // Column sizing takes precedence over row sizing where both apply.
    if (grid_.ColSizingAt(p.x(), p.y()) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (grid_.RowSizingAt(p.x(), p.y()) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
}

void TRxDrawGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    RunCommandSafely(
        [&] { grid_.MouseUp(ButtonOf(event->button()), MouseShift(event), p.x(), p.y()); });
}

void TRxDrawGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    RunCommandSafely([&] {
        // A double click reaches the grid as a press carrying ssDouble.
        grid_.MouseDown(ButtonOf(event->button()), MouseShift(event) | ssDouble, p.x(), p.y());
    });
}

void TRxDrawGridWidget::FocusChanged() {
    QWidget* f = QApplication::focusWidget();
    // Focus in the editor counts as inside, so moving between the grid and its editor calls
    // neither DoEnter nor DoExit.
    bool inside = f && (f == this || isAncestorOf(f));
    if (inside && !grid_.Focused())
        grid_.DoEnter();
    else if (!inside && grid_.Focused())
        grid_.DoExit();
}

void TRxDrawGridWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    FocusChanged();
}

void TRxDrawGridWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    FocusChanged();
}

bool TRxDrawGridWidget::focusNextPrevChild(bool next) {
    // With tabs on, Tab moves between the cells instead of leaving the grid.
    if (grid_.Options() & goTabs) return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

bool TRxDrawGridWidget::event(QEvent* event) {
    // Deactivating the window cancels whatever mode the grid is in, such as a drag.
    if (event->type() == QEvent::WindowDeactivate) grid_.CancelMode();
    return QAbstractScrollArea::event(event);
}

} // namespace arv
