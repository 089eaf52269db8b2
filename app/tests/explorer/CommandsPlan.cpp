// The explorer's commands on the plan: the tools' clicks and drags, the
// figures, and the property panel's two pages.
#include "app/tests/explorer/Commands.h"

#include "app/PropInspector.h"
#include "app/tests/MouseEvents.h"
#include "app/ui/RxDrawGridWidget.h"
#include "document/Branch.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace arv::explore {

using test::Click;
using test::Send;

TGCollFigure& Doc(TSession& s) {
    return s.W().Doc();
}

QWidget* Plan(TSession& s) {
    return s.p->IDrawWinForm->PaintBox1();
}

// A branch of the plan, by a parameter: its index among the figures.
TGBranch* SomeBranch(TSession& s) {
    std::vector<int32_t> branches;
    for (int32_t i = 0; i < Doc(s).Count(); ++i)
        if (Doc(s).BranchAt(i)) branches.push_back(i);
    const int k = s.Int(0, 40);
    return branches.empty() ? nullptr : Doc(s).BranchAt(branches[k % branches.size()]);
}

// The middle of a branch on the screen.
QPoint Middle(TSession& s, const TGBranch& b) {
    const TPoint m =
        Doc(s).WorldToScreen({(b.Begin().x + b.End().x) / 2, (b.Begin().y + b.End().y) / 2});
    return QPoint(m.x, m.y);
}

QPoint NodeOnScreen(TSession& s) {
    const int32_t n = Doc(s).nodes.Count();
    const int k = s.Int(0, 40);
    if (n == 0) return QPoint(100 + 10 * k, 100 + 7 * k);
    const TPoint c = Doc(s).nodes.Record(k % n).screenCentre;
    return QPoint(c.x, c.y);
}

int32_t SomeNode(TSession& s) {
    const int32_t n = Doc(s).nodes.Count();
    const int k = s.Int(0, 40);
    return n == 0 ? -1 : k % n;
}

// A click with the select tool in the middle of a branch.
void ClickBranch(TSession& s) {
    s.Trigger("BSelect");
    if (TGBranch* b = SomeBranch(s)) Click(Plan(s), Middle(s, *b));
    QApplication::processEvents();
}

namespace {

// A node's place or a point beside it, as a figure's corner or bend.
QPoint SomePoint(TSession& s) {
    const QPoint at = NodeOnScreen(s);
    return s.Pick({"node", "beside"}) == "node" ? at : at + QPoint(s.Int(-40, 40), s.Int(-40, 40));
}

// A popup menu opened while this lives gets one of its items, drawn, or
// Esc: a menu of the property panel waits for the user.
class TPopupAnswer {
public:
    explicit TPopupAnswer(TSession& s) {
        QObject::connect(&timer_, &QTimer::timeout, [this, &s] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            timer_.stop();
            QList<QAction*> items;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isEnabled()) items << a;
            const int k = s.Int(0, static_cast<int>(items.size()));
            if (k < items.size()) menu->setActiveAction(items[k]);
            QTest::keyClick(menu, k < items.size() ? Qt::Key_Return : Qt::Key_Escape);
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
};

} // namespace

// The zoom tools, clicked at a node; the hand drags the plan.
void Zoom(TSession& s) {
    s.Trigger(s.Pick({"ZoomIn", "ZoomOut", "ToolButtonMove"}).c_str());
    const QPoint at = NodeOnScreen(s);
    Drag(Plan(s), at, at + QPoint(40, 25), 1);
    s.Trigger("BSelect");
}

void DrawBranch(TSession& s) {
    s.Trigger("BLine");
    const QPoint a = NodeOnScreen(s), b = NodeOnScreen(s);
    Click(Plan(s), a);
    Send(Plan(s), QEvent::MouseMove, b, Qt::NoButton, Qt::NoButton);
    Click(Plan(s), b);
    s.Trigger("BSelect");
}

// A figure drawn with its tool: a bent branch or a polygon by two to five
// clicks and the right button, the two- and three-point shapes, a text typed
// into its dialog, a picture or symbol chosen and placed.
void DrawFigure(TSession& s) {
    const std::string tool = s.Pick({"BPolyLine", "BPolyLine", "BALine", "BRectangle", "BElipse",
                                     "BArc", "BPolygon", "BText", "BPic"});
    const int clicks = tool == "BPolyLine" || tool == "BPolygon" ? s.Int(2, 5)
                       : tool == "BArc"                          ? 3
                       : tool == "BText" || tool == "BPic"       ? 1
                                                                 : 2;
    const std::string text =
        tool == "BText" ? s.Text({"Вентиляционный штрек", "x", "", "№5;#"}) : std::string();
    TModalFill typed("EntText", [text](QDialog* d) {
        if (auto* edit = d->findChild<QLineEdit*>("Edit1"))
            edit->setText(QString::fromUtf8(text.c_str()));
    });
    s.Trigger(tool.c_str());
    for (int k = 0; k < clicks; ++k) {
        const QPoint at = SomePoint(s);
        Send(Plan(s), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Click(Plan(s), at);
    }
    const QPoint end = SomePoint(s);
    Click(Plan(s), end, Qt::RightButton);
    s.Trigger("BSelect");
}

// The move tool takes a node and lets go at another node's place or beside
// it, over whatever lies between; now and then the press misses the node by
// a few pixels. One drag in three is let go on the other node: then the
// user zooms in at it, far enough that a pixel is no more than a unit of the
// plan, and drags the node (taken again where the first press missed it)
// onto its very point.
void DragNode(TSession& s) {
    const int32_t a = SomeNode(s);
    const bool miss = s.Pick({"0", "0", "12"}) == "12";
    const int32_t b = SomeNode(s);
    std::vector<std::string> offsets(30, "0");
    for (int dx = -30; dx <= 30; ++dx) offsets.push_back(std::to_string(dx));
    const int dx = std::stoi(s.Text(offsets));
    if (a < 0) return;
    auto at = [&](int32_t node) {
        const TPoint c = Doc(s).WorldToScreen(Doc(s).nodes.Record(node).point);
        return QPoint(c.x, c.y);
    };
    // A node off the screen is brought back first.
    if (!Plan(s)->rect().contains(at(a))) s.Trigger("ViewAll");
    // Pressed just above and left of the node: its number lies below and
    // right of it.
    auto drag = [&](QPoint from, QPoint to) {
        s.Trigger("Shaper");
        Drag(Plan(s), from, to, 4);
    };
    drag(at(a) + (miss ? QPoint(12, 0) : QPoint(-1, -1)), at(b) + QPoint(dx, 0));
    if (dx == 0 && a != b) {
        s.Trigger("ZoomIn");
        for (int k = 0; k < 40 && Doc(s).scale < 1; ++k) Click(Plan(s), at(b));
        drag(at(a) + QPoint(-1, -1), at(b));
    }
    s.Trigger("BSelect");
}

// "Перенос группы": a rectangle spanned between two nodes, a drag, and the
// right button to end it.
void GroupMove(TSession& s) {
    s.Trigger("BMove");
    const QPoint a = NodeOnScreen(s), b = NodeOnScreen(s);
    Click(Plan(s), a + QPoint(-5, -5));
    Click(Plan(s), b + QPoint(5, 5));
    const QPoint from = (a + b) / 2, to = from + QPoint(s.Int(-60, 60), s.Int(-60, 60));
    Drag(Plan(s), from, to, 1);
    Send(Plan(s), QEvent::MouseButtonPress, to, Qt::RightButton, Qt::RightButton);
    Send(Plan(s), QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
}

// "На место текущего": a branch made current, then a click on another.
void Forward(TSession& s) {
    ClickBranch(s);
    s.chosen = Doc(s).CurrentFigure();
    s.Trigger("TBForwardPlan");
    if (TGBranch* b = SomeBranch(s)) Click(Plan(s), Middle(s, *b));
    s.Trigger("BSelect");
}

namespace {

void ShowPropertyPanel(TSession& s, int pageIndex) {
    if (QAction* prop = s.Action("Prop"); prop->isCheckable() && !prop->isChecked())
        prop->trigger();
    QApplication::processEvents();
    if (auto* book = s.p->IDrawWinForm->findChild<QTabWidget*>("PageBook"))
        book->setCurrentIndex(pageIndex);
    QApplication::processEvents();
}

// A row of the property panel's "Свойства" page: a click on its value, the
// text typed where an editor opens, Enter; a dialog or menu the row opens
// is answered.
void TypePropertyRow(TSession& s, int row, const std::string& text) {
    auto* grid = s.p->IDrawWinForm->findChild<TRxDrawGridWidget*>("GridProp");
    if (!grid || row < 0) return;
    TPopupAnswer popups(s);
    const TCanvasRect cell = grid->Grid().CellRect(1, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left + 4, cell.top + 4));
    if (grid->Editor()->isVisible()) grid->Editor()->selectAll();
    Type(QString::fromUtf8(text.c_str()));
    if (QWidget* target = QApplication::focusWidget()) QTest::keyClick(target, Qt::Key_Return);
}

} // namespace

// A number row of the property panel: the branch's number or an end's.
void PropertyNumber(TSession& s) {
    ClickBranch(s);
    ShowPropertyPanel(s, 0);
    const int id = std::stoi(s.Pick({"3", "4", "5"}));
    const std::string text = s.Text({"30", "2", "99", "1", "0", "abc"});
    TypePropertyRow(s, s.W().MapPropertyRow(id, false), text);
}

// Any row of the panel for any figure: a branch clicked, the figure the
// "Следующий объект" key reaches, or the figure current now (after a
// reorder, a task, a search), as the panel shows it.
void PropertyRow(TSession& s) {
    const std::string which = s.Pick({"branch", "next", "current"});
    if (which == "branch") ClickBranch(s);
    for (int k = which == "next" ? s.Int(1, 8) : 0; k > 0; --k) s.Trigger("Next");
    ShowPropertyPanel(s, 0);
    const int32_t kind = Doc(s).CurrentKind();
    const int row = s.Int(1, std::max(1, PropertyRowCount(kind) - 1));
    const std::string text = s.Text({"7", "30", "Штрек", "", "-1", "2,5", "abc", "1000000"});
    TypePropertyRow(s, row, text);
}

// The "Расчет" page: the current branch's table row, a value typed over and
// Enter, as into the table itself.
void CalcPageRow(TSession& s) {
    ClickBranch(s);
    ShowPropertyPanel(s, 1);
    auto* grid = s.p->IDrawWinForm->findChild<QTableWidget*>("Datagrid");
    const int row = s.Int(0, 24);
    const std::string text =
        s.Text({"45,2", "0,017", "30", "7", "2", "", "abc", "1e3", "0,75333333333333", "-12,345"});
    if (!grid || !grid->isEnabled() || row >= grid->rowCount()) return;
    grid->setFocus();
    grid->setCurrentCell(row, 1);
    if (text.empty()) {
        QTest::keyClick(grid, Qt::Key_F2);
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != grid) {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        return;
    }
    const QString typed = QString::fromUtf8(text.c_str());
    Type(typed.left(1), grid);
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != grid) {
        Type(typed.mid(1), editor);
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

// A PLA position given to a branch in its row of the panel, so that the
// routes of a fire there can be stored; 0 takes it away.
void PlaPosition(TSession& s) {
    ClickBranch(s);
    ShowPropertyPanel(s, 0);
    const std::string text = s.Text({"2", "4", "6", "0", "12"});
    TypePropertyRow(s, s.W().MapPropertyRow(kPropPla, false), text);
}

} // namespace arv::explore
