// The explorer's commands: what a user does, each through the windows' own
// actions, keys, mouse and dialogs. Parameters come from TSession::Int and
// Pick, so that a step replays as it was drawn.
#include "app/tests/explorer/Explorer.h"

#include "app/PropInspector.h"
#include "app/tests/MouseEvents.h"
#include "app/ui/RxDrawGridWidget.h"
#include "calc/ui/Form1Window.h"
#include "document/Branch.h"
#include "platform/Cp1251.h"
#include "platform/qt/GridView.h"
#include "platform/qt/QtText.h"
#include "reports/ui/OtchetRE.h"
#include "routes/RouteWindows.h"
#include "routes/ui/RouteFormWindow.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace arv::explore {
namespace {

using test::Click;
using test::Send;

// Keys typed where the keyboard's focus is (or into `w`), letters of any
// alphabet as a keyboard layout sends them.
void Type(const QString& text, QWidget* w = nullptr) {
    for (QChar ch : text) {
        QWidget* target = w ? w : QApplication::focusWidget();
        if (!target) return;
        if (ch.unicode() < 128)
            QTest::keyClick(target, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

TGCollFigure& Doc(TSession& s) {
    return s.W().Doc();
}

// A branch of the plan, by a parameter: its index among the figures.
TGBranch* SomeBranch(TSession& s) {
    std::vector<int32_t> branches;
    for (int32_t i = 0; i < Doc(s).Count(); ++i)
        if (Doc(s).BranchAt(i)) branches.push_back(i);
    const int k = s.Int(0, 40);
    return branches.empty() ? nullptr : Doc(s).BranchAt(branches[k % branches.size()]);
}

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

QWidget* Plan(TSession& s) {
    return s.p->IDrawWinForm->PaintBox1();
}

// The zoom tools, clicked at a node; the hand drags the plan.
void Zoom(TSession& s) {
    const std::string tool = s.Pick({"ZoomIn", "ZoomOut", "ToolButtonMove"});
    s.Trigger(tool.c_str());
    const QPoint at = NodeOnScreen(s);
    Send(Plan(s), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(Plan(s), QEvent::MouseMove, at + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
    Send(Plan(s), QEvent::MouseButtonRelease, at + QPoint(40, 25), Qt::LeftButton, Qt::NoButton);
    s.Trigger("BSelect");
}

// A click with the select tool in the middle of a branch.
void ClickBranch(TSession& s) {
    s.Trigger("BSelect");
    if (TGBranch* b = SomeBranch(s)) Click(Plan(s), Middle(s, *b));
    QApplication::processEvents();
}

void Fire(TSession& s) {
    ClickBranch(s);
    s.Trigger("Zad_Pojar");
}

void DeviceFailure(TSession& s) {
    ClickBranch(s);
    s.Trigger("Zad_OtkazVU");
}

void DrawBranch(TSession& s) {
    s.Trigger("BLine");
    const QPoint a = NodeOnScreen(s), b = NodeOnScreen(s);
    Click(Plan(s), a);
    Send(Plan(s), QEvent::MouseMove, b, Qt::NoButton, Qt::NoButton);
    Click(Plan(s), b);
    s.Trigger("BSelect");
}

// The move tool takes a node and lets go at another node's place or beside
// it, over whatever lies between.
void DragNode(TSession& s) {
    s.Trigger("Shaper");
    // Now and then the press misses the node by a few pixels.
    const QPoint from = NodeOnScreen(s) + QPoint(s.Pick({"0", "0", "12"}) == "12" ? 12 : 0, 0);
    const QPoint to = NodeOnScreen(s) + QPoint(s.Int(-30, 30), 0);
    Send(Plan(s), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 4; ++k)
        Send(Plan(s), QEvent::MouseMove, from + (to - from) * k / 4, Qt::NoButton, Qt::LeftButton);
    Send(Plan(s), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    s.Trigger("BSelect");
}

// "Перенос группы": a rectangle spanned between two nodes, then a drag.
void GroupMove(TSession& s) {
    s.Trigger("BMove");
    const QPoint a = NodeOnScreen(s), b = NodeOnScreen(s);
    Click(Plan(s), a + QPoint(-5, -5));
    Click(Plan(s), b + QPoint(5, 5));
    const QPoint from = (a + b) / 2, to = from + QPoint(s.Int(-60, 60), s.Int(-60, 60));
    Send(Plan(s), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(Plan(s), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(Plan(s), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Send(Plan(s), QEvent::MouseButtonPress, to, Qt::RightButton, Qt::RightButton);
    Send(Plan(s), QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
}

// "На место текущего": a branch made current, then a click on another.
void Forward(TSession& s) {
    ClickBranch(s);
    s.Trigger("TBForwardPlan");
    if (TGBranch* b = SomeBranch(s)) Click(Plan(s), Middle(s, *b));
    s.Trigger("BSelect");
}

void DeleteFigure(TSession& s) {
    ClickBranch(s);
    s.Trigger("Del");
}

// A number row of the property panel: the branch's number or an end's.
void PropertyNumber(TSession& s) {
    ClickBranch(s);
    if (QAction* prop = s.Action("Prop"); prop->isCheckable() && !prop->isChecked())
        prop->trigger();
    QApplication::processEvents();
    auto* grid = s.p->IDrawWinForm->findChild<TRxDrawGridWidget*>("GridProp");
    const int id = std::stoi(s.Pick({"3", "4", "5"}));
    const std::string text = s.Text({"30", "2", "99", "1", "0", "abc"});
    const int row = s.W().MapPropertyRow(id, false);
    if (!grid || row < 0) return;
    const TCanvasRect cell = grid->Grid().CellRect(1, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left + 4, cell.top + 4));
    if (grid->Editor()->isVisible()) grid->Editor()->selectAll();
    Type(QString::fromUtf8(text.c_str()));
    if (QWidget* target = QApplication::focusWidget()) QTest::keyClick(target, Qt::Key_Return);
}

// Data window: pages, typed cells, F8 on consumers.
QTabWidget* Notebook(TSession& s) {
    return s.p->Form1->Notebook();
}

void Page(TSession& s) {
    s.p->Form1->show();
    Notebook(s)->setCurrentIndex(s.Int(0, Notebook(s)->count() - 1));
}

TModGrid* Table(TSession& s, const std::string& name, int& page) {
    TNetworkTables& t = s.Tables();
    const std::pair<TModGrid*, int> tables[] = {
        {&t.TablDan, PageNetwork},    {&t.TablVen, PageFans},       {&t.TablPotr, PageConsumers},
        {&t.TablDanRev, PageReverse}, {&t.TablVenRev, PageReverse}, {&t.TablID, PageNetwork}};
    for (auto [grid, p] : tables)
        if (grid->Name() == name) return page = p, grid;
    return nullptr;
}

void TypeCell(TSession& s) {
    int page = 0;
    TModGrid* grid =
        Table(s, s.Pick({"TablDan", "TablVen", "TablPotr", "TablDanRev", "TablID"}), page);
    const int col = s.Int(0, 19), row = s.Int(FirstDataRow, 16);
    const std::string text = s.Text({"45,2", "45.2", "0,75333333333333", "0,017", "20", "1e3", "",
                                     "abc", "3", "Лава", std::string(300, '7'), "-1", "84925,92"});
    s.p->Form1->show();
    Notebook(s)->setCurrentIndex(page);
    QApplication::processEvents();
    TGridView* view = grid ? s.p->Form1->GridView(*grid) : nullptr;
    if (!view || !view->isVisible() || col >= grid->ColCount() || row >= grid->RowCount()) return;
    view->setFocus();
    view->setCurrentIndex(view->FromGrid(col, row));
    const QString typed = QString::fromUtf8(text.c_str());
    if (typed.isEmpty()) {
        QTest::keyClick(view, Qt::Key_Delete);
        return;
    }
    // The first key opens the cell's editor, the rest go into it.
    Type(typed.left(1), view);
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != view) {
        Type(typed.mid(1), editor);
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

// A field of the general page: the mine's name, variant, temperatures,
// pressures, surface nodes.
void TypeField(TSession& s) {
    s.p->Form1->show();
    Notebook(s)->setCurrentIndex(PageGeneral);
    const std::string name = s.Pick({"NameSh", "NameVar", "NameVarAv", "Tnar", "Psh", "UzPov"});
    const std::string text = s.Text({"x", "12,5", "Шахта", ""});
    auto* edit = s.p->Form1->findChild<QLineEdit*>(QString::fromStdString(name));
    if (!edit || !edit->isVisible()) return;
    edit->setFocus();
    if (text.empty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        Type(QString::fromUtf8(text.c_str()), edit);
}

void DeleteConsumer(TSession& s) {
    s.p->Form1->show();
    Notebook(s)->setCurrentIndex(PageConsumers);
    QApplication::processEvents();
    TGridView* view = s.p->Form1->GridView(s.Tables().TablPotr);
    view->setFocus();
    view->setCurrentIndex(view->FromGrid(s.Int(0, 5), s.Int(FirstDataRow, 6)));
    QTest::keyClick(view, Qt::Key_F8);
    // A click on another cell, as a user goes on.
    view->setCurrentIndex(view->FromGrid(0, FirstDataRow));
}

// "Настройка" of the data window: one radio of a group, then OK or Отмена.
void Settings(TSession& s, const std::vector<std::string>& radios) {
    s.DataCommand("Nastr");
    auto* dialog = s.p->Form1->findChild<QDialog*>("NasDlg");
    if (!dialog || !dialog->isVisible()) return;
    const std::string radio = s.Pick(radios);
    for (auto* r : dialog->findChildren<QRadioButton*>())
        if (r->text() == QString::fromUtf8(radio.c_str())) r->click();
    auto* box = dialog->findChild<QDialogButtonBox*>();
    box->button(s.Pick({"OK", "Отмена"}) == "OK" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
        ->click();
}

void Unit(TSession& s) {
    Settings(s, {"м3/с", "м3/мин"});
}

void Options(TSession& s) {
    Settings(s, {"0.1   м3/с", "0.001 м3/с", "Стандартный", "Модифицированный"});
}

void NewTable(TSession& s) {
    s.DataCommand("Nastr");
    auto* dialog = s.p->Form1->findChild<QDialog*>("NasDlg");
    if (!dialog || !dialog->isVisible()) return;
    const auto radios = dialog->findChildren<QRadioButton*>();
    const int k = s.Int(0, 3);
    for (auto* group : dialog->findChildren<QButtonGroup*>())
        if (group->buttons().size() > 2 && k < group->buttons().size())
            group->buttons()[k]->click();
    auto* box = dialog->findChild<QDialogButtonBox*>();
    box->button(s.Pick({"OK", "Отмена"}) == "OK" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
        ->click();
}

// The same data run in both units: the solver's flows of each run.
void RunBothUnits(TSession& s) {
    auto* dialog = s.p->Form1->findChild<QDialog*>("NasDlg");
    const TCalcContext& c = DataWindowController().CalcContext();
    for (int k = 0; k < 2; ++k) {
        s.DataCommand("Rasc_ER");
        s.runFlows[k] = c.BranchFlow;
        s.DataCommand("Nastr");
        if (!dialog || !dialog->isVisible()) return;
        const char* other = c.CalcOptions.FlowUnit == 60 ? "м3/с" : "м3/мин";
        for (auto* r : dialog->findChildren<QRadioButton*>())
            if (r->text() == QString::fromUtf8(other)) r->click();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
}

// Save, then Open of the file saved.
void SaveReopen(TSession& s) {
    const std::string name = s.W().CurrentFileName();
    const std::string image = s.Snap().image;
    s.Trigger("Save1");
    s.reopenedFrom.clear();
    if (s.W().DrawingModified || s.W().CurrentFileName() != name || !FileExists(name)) return;
    s.dialogs.Answer(name, 1);
    s.Trigger("Open1");
    if (s.W().CurrentFileName() == name) s.reopenedFrom = image;
}

void OpenBookmark(TSession& s) {
    // The bookmark names its drawing as a dialog would.
    s.W().Settings.Bookmarks = {{"Other", s.Path("work/Other.grh")}};
    s.named.push_back(s.Path("work/Other.grh"));
    auto* menu = s.p->IDrawWinForm->findChild<QMenu*>("MBookmarks");
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->data().toInt() == 1) a->trigger();
}

struct TSessionEnd : ISessionEnd {
    bool AllowsInteraction() override { return true; }
    void Cancel() override {}
};

void SessionEnd(TSession& s) {
    TSessionEnd end;
    s.p->IDrawWinForm->CommitData(end);
}

// Route windows: a row filled and built.
void BuildRoute(TSession& s) {
    s.Trigger(s.Pick({"WayWorker", "WayVGSH"}) == "WayWorker" ? "WayWorker" : "WayVGSH");
    routes::TRouteFormWindow* form = routes::RouteFormWindow();
    TGBranch* a = SomeBranch(s);
    TGBranch* b = SomeBranch(s);
    if (!form || !a || !b) return;
    TModGrid& t = form->Form().InfoWayPeople;
    if (t.RowCount() < 2 || t.ColCount() < 4) return;
    t.SetCells(0, 1, std::to_string(a->number) + " " + a->name);
    t.SetCells(1, 1, std::to_string(b->number) + " " + b->name);
    t.SetCells(2, 1, routes::TargetKindTexts()[0]);
    form->InfoWayPeople()->setCurrentIndex(form->InfoWayPeople()->FromGrid(3, 1));
    if (s.Action("ToolCreate")->isEnabled()) s.Trigger("ToolCreate");
}

// The report editor: typed text and its menus, by caption.
TFOtchetRE& Report() {
    return dynamic_cast<TFOtchetRE&>(ReportEditorHost());
}

void ReportType(TSession& s) {
    ReportEditorHost().ShowEditor();
    Type(QString::fromUtf8(s.Text({"Шахта", "x", "1,5"}).c_str()), Report().Editor());
}

void ReportMenu(TSession& s) {
    ReportEditorHost().ShowEditor();
    const std::string caption = s.Pick({"&Новый", "&Открыть...", "&Сохранить", "Сохранить &как",
                                        "Статистика", "Общ.таблица", "Вентиляторы", "Потребители",
                                        "Давление", "Устойчивость", "Расст.стран.", "Разделитель"});
    for (QAction* a : Report().findChildren<QAction*>())
        if (a->text() == QString::fromUtf8(caption.c_str())) {
            a->trigger();
            break;
        }
}

#define PLAIN(name, kind, action)                                                                  \
    { name, kind, nullptr, action }

} // namespace

const std::vector<TCommand>& Commands() {
    using K = TKind;
    static const std::vector<TCommand> commands = {
        {"Page", K::View, Page},
        {"ClickBranch", K::View, ClickBranch},
        {"Zoom", K::View, Zoom},
        {"TypeCell", K::Data, TypeCell},
        {"DeleteConsumer", K::Data, DeleteConsumer},
        {"TypeField", K::Data, TypeField},
        {"Unit", K::Unit, Unit},
        {"Options", K::Data, Options},
        {"NewTable", K::Data, NewTable},
        {"RunBothUnits", K::Data, RunBothUnits},
        {"SaveReopen", K::Data, SaveReopen},
        {"OpenBookmark", K::Data, OpenBookmark},
        {"SessionEnd", K::Data, SessionEnd},
        {"Fire", K::Data, Fire},
        {"DeviceFailure", K::Data, DeviceFailure},
        {"DrawBranch", K::Data, DrawBranch},
        {"DragNode", K::Data, DragNode},
        {"GroupMove", K::Data, GroupMove},
        {"Forward", K::Data, Forward},
        {"Delete", K::Data, DeleteFigure},
        {"PropertyNumber", K::Data, PropertyNumber},
        {"BuildRoute", K::Data, BuildRoute},
        {"ReportType", K::Data, ReportType},
        {"ReportMenu", K::Data, ReportMenu},
        // The main window's menus and tool bars.
        PLAIN("New", K::Data, "New1"),
        PLAIN("Open", K::Data, "Open1"),
        PLAIN("Save", K::Data, "Save1"),
        PLAIN("SaveAs", K::Data, "SaveAs1"),
        PLAIN("ImportMine", K::Data, "Imp_Tresk1"),
        PLAIN("ExportMine", K::Data, "Exp_Tresk1"),
        PLAIN("AddBookmark", K::Data, "MAddBook"),
        PLAIN("GenerateData", K::Data, "MGenDan"),
        PLAIN("SchemeCheck", K::Data, "MEQ"),
        PLAIN("AddToTable", K::Data, "AddExt"),
        PLAIN("NamesFromTable", K::Data, "FromExt"),
        PLAIN("NormalTask", K::Data, "Zad_ER"),
        PLAIN("NormalDistribution", K::Data, "NormVozd"),
        PLAIN("RotateBranch", K::Data, "MRotateBr"),
        PLAIN("ResetBranchNumber", K::Data, "MResteNBr"),
        PLAIN("ResetNodeNumbers", K::Data, "MResetNENd"),
        PLAIN("ResetBranch", K::Data, "MResetBranch"),
        PLAIN("ResetAllBranches", K::Data, "MResetBranchAll"),
        PLAIN("HalveScale", K::Data, "ChangeScale"),
        PLAIN("PlanOptions", K::Data, "Moptions"),
        PLAIN("FindBranch", K::View, "NBrnSearch"),
        PLAIN("FindNode", K::View, "NNodeSearch"),
        PLAIN("FindPla", K::View, "NPlaSearch"),
        PLAIN("ViewAll", K::View, "ViewAll"),
        PLAIN("BranchNumbers", K::View, "MNumBr"),
        PLAIN("NodeNumbers", K::View, "MNumNd"),
        PLAIN("BranchNames", K::View, "MNameBr"),
        PLAIN("FireSpread", K::View, "FireVetvi"),
        PLAIN("Reversed", K::View, "OpVetvi"),
        PLAIN("Orientation", K::View, "MOrientBr"),
        PLAIN("AllObjects", K::View, "MsxAll"),
        PLAIN("SchemeCalc", K::View, "MsxRasch"),
        PLAIN("SchemeVent", K::View, "MsxVent"),
        PLAIN("SchemePla", K::View, "MsxPLA"),
        PLAIN("SchemeFire", K::View, "MsxPPog"),
        PLAIN("SchemeN4", K::View, "MsxN4"),
        PLAIN("PropertyPanel", K::View, "Prop"),
        PLAIN("PrevFigure", K::View, "Prev"),
        PLAIN("NextFigure", K::View, "Next"),
        PLAIN("MinersRoutes", K::Data, "WayWorker"),
        PLAIN("RescueRoutes", K::Data, "WayVGSH"),
        PLAIN("RouteEdit", K::Data, "ToolEdit"),
        PLAIN("RouteSave", K::Data, "ToolSave"),
        PLAIN("RouteShow", K::View, "ToolView"),
        PLAIN("RouteWindowBack", K::View, "ToolWayOpen"),
        PLAIN("RouteWindowClose", K::Data, "ToolWayClose"),
        // The data window's menus (D: its actions).
        PLAIN("Natural", K::Data, "D:Rasc_ER"),
        PLAIN("Optimal", K::Data, "D:Rasc_OR"),
        PLAIN("Ideal", K::Data, "D:Rasc_IR"),
        PLAIN("Gas", K::Data, "D:Rasc_Konc"),
        PLAIN("HeatDraught", K::Data, "D:Rasc_TD"),
        PLAIN("NaturalDraught", K::Data, "D:Rasc_ET"),
        PLAIN("Resistances", K::Data, "D:Rasc_Sopr"),
        PLAIN("WindowResistance", K::Data, "D:Rasc_Okno"),
        PLAIN("DeviceStability", K::Data, "D:Rasc_Ust"),
        PLAIN("DeviceSummary", K::Data, "D:Rasc_ObUst"),
        PLAIN("DataFire", K::Data, "D:Rasc_Pog"),
        PLAIN("FireSummary", K::Data, "D:Rasc_PogUst"),
        PLAIN("GasTime", K::Data, "D:Rasc_VrPog"),
        PLAIN("ReportWindow", K::View, "D:Otch"),
        PLAIN("WordTable", K::View, "D:WordTable"),
        PLAIN("ExcelTable", K::View, "D:ExcelTable"),
        PLAIN("WordFire", K::View, "D:WordUstSxP"),
        PLAIN("ExcelPressure", K::View, "D:ExcelDavl"),
        PLAIN("ExportVeltor", K::Data, "Exp_Veltor"),
        PLAIN("Sort", K::Data, "D:Serv_Sort"),
        PLAIN("Search", K::View, "D:Serv_Poisk"),
        PLAIN("ToDrawing", K::Data, "D:Serv_Sxema"),
        PLAIN("FanChart", K::View, "D:Serv_Graf"),
        PLAIN("TrovelImport", K::Data, "D:Serv_Imp"),
    };
    return commands;
}

const TCommand* FindCommand(const std::string& name) {
    for (const TCommand& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

} // namespace arv::explore
