// The explorer's commands: what a user does, each through the windows' own
// actions, keys, mouse and dialogs. Parameters come from TSession::Int and
// Pick, so that a step replays as it was drawn.
#include "app/tests/explorer/Explorer.h"

#include "app/tests/MouseEvents.h"
#include "app/ui/RxDrawGridWidget.h"
#include "calc/ui/Form1Window.h"
#include "document/Branch.h"
#include "platform/Cp1251.h"
#include "platform/qt/GridView.h"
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

// The zoom tools, clicked at a node; the hand drags the plan.
void Zoom(TSession& s) {
    s.Trigger(s.Pick({"ZoomIn", "ZoomOut", "ToolButtonMove"}).c_str());
    const QPoint at = NodeOnScreen(s);
    Drag(Plan(s), at, at + QPoint(40, 25), 1);
    s.Trigger("BSelect");
}

// A click with the select tool in the middle of a branch.
void ClickBranch(TSession& s) {
    s.Trigger("BSelect");
    if (TGBranch* b = SomeBranch(s)) Click(Plan(s), Middle(s, *b));
    QApplication::processEvents();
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
// it, over whatever lies between; now and then the press misses the node by
// a few pixels.
void DragNode(TSession& s) {
    s.Trigger("Shaper");
    const QPoint from = NodeOnScreen(s) + QPoint(s.Pick({"0", "0", "12"}) == "12" ? 12 : 0, 0);
    const QPoint to = NodeOnScreen(s) + QPoint(s.Int(-30, 30), 0);
    Drag(Plan(s), from, to, 4);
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
    s.Trigger("TBForwardPlan");
    if (TGBranch* b = SomeBranch(s)) Click(Plan(s), Middle(s, *b));
    s.Trigger("BSelect");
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

// The data window shown on one of its pages.
void ShowPage(TSession& s, int page) {
    s.p->Form1->show();
    s.p->Form1->Notebook()->setCurrentIndex(page);
}

void Page(TSession& s) {
    ShowPage(s, s.Int(0, s.p->Form1->Notebook()->count() - 1));
}

// A typed cell of an editable table: the first key opens the cell's
// editor, the rest go into it; an empty text is Delete.
void TypeCell(TSession& s) {
    TNetworkTables& t = s.Tables();
    const std::pair<TModGrid*, int> tables[] = {
        {&t.TablDan, PageNetwork},    {&t.TablVen, PageFans},       {&t.TablPotr, PageConsumers},
        {&t.TablDanRev, PageReverse}, {&t.TablVenRev, PageReverse}, {&t.TablID, PageNetwork}};
    const std::string name =
        s.Pick({"TablDan", "TablVen", "TablPotr", "TablDanRev", "TablID", "TablVenRev"});
    const int col = s.Int(0, 19), row = s.Int(FirstDataRow, 16);
    const std::string text = s.Text({"45,2", "45.2", "0,75333333333333", "0,017", "20", "1e3", "",
                                     "abc", "3", "Лава", std::string(300, '7'), "-1", "84925,92"});
    auto [grid, page] = *std::find_if(std::begin(tables), std::end(tables),
                                      [&](auto& g) { return g.first->Name() == name; });
    ShowPage(s, page);
    QApplication::processEvents();
    TGridView* view = s.p->Form1->GridView(*grid);
    if (!view || !view->isVisible() || col >= grid->ColCount() || row >= grid->RowCount()) return;
    view->setFocus();
    view->setCurrentIndex(view->FromGrid(col, row));
    const QString typed = QString::fromUtf8(text.c_str());
    if (typed.isEmpty()) return QTest::keyClick(view, Qt::Key_Delete);
    Type(typed.left(1), view);
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != view) {
        Type(typed.mid(1), editor);
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

// A field of the general page: the mine's name, variant, temperatures,
// pressures, surface nodes.
void TypeField(TSession& s) {
    ShowPage(s, PageGeneral);
    const std::string name = s.Pick({"NameSh", "NameVar", "NameVarAv", "Tnar", "Psh", "UzPov"});
    const std::string text = s.Text({"x", "12,5", "Шахта", ""});
    auto* edit = s.p->Form1->findChild<QLineEdit*>(QString::fromStdString(name));
    if (!edit || !edit->isVisible()) return;
    edit->setFocus();
    if (text.empty()) return QTest::keyClick(edit, Qt::Key_Backspace);
    Type(QString::fromUtf8(text.c_str()), edit);
}

// F8 on "Потребители", then a click on another cell, as a user goes on.
void DeleteConsumer(TSession& s) {
    ShowPage(s, PageConsumers);
    QApplication::processEvents();
    TGridView* view = s.p->Form1->GridView(s.Tables().TablPotr);
    view->setFocus();
    view->setCurrentIndex(view->FromGrid(s.Int(0, 5), s.Int(FirstDataRow, 6)));
    QTest::keyClick(view, Qt::Key_F8);
    view->setCurrentIndex(view->FromGrid(0, FirstDataRow));
}

// "Настройка" of the data window, shown by its menu (it stays as it was
// left while open); nullptr when it did not show.
QDialog* OptionsDialog(TSession& s) {
    s.DataCommand("Nastr");
    auto* dialog = s.p->Form1->findChild<QDialog*>("NasDlg");
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

void ClickRadio(QDialog* dialog, const std::string& utf8) {
    for (auto* r : dialog->findChildren<QRadioButton*>())
        if (r->text() == QString::fromUtf8(utf8.c_str())) r->click();
}

void CloseOptions(QDialog* dialog, bool ok) {
    dialog->findChild<QDialogButtonBox*>()
        ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
        ->click();
}

const std::vector<std::string> kUnits = {"м3/с", "м3/мин"};
const std::vector<std::string> kOptions = {"0.1   м3/с", "0.001 м3/с", "Стандартный",
                                           "Модифицированный"};

// One radio of a group, then OK or Отмена.
void Settings(TSession& s, const std::vector<std::string>& radios) {
    QDialog* dialog = OptionsDialog(s);
    if (!dialog) return;
    ClickRadio(dialog, s.Pick(radios));
    CloseOptions(dialog, s.Pick({"OK", "Отмена"}) == "OK");
}

void Unit(TSession& s) {
    Settings(s, kUnits);
}

void Options(TSession& s) {
    Settings(s, kOptions);
}

// "Настройка" opened and a radio chosen, left open across the steps that
// follow until OptionsClose answers it.
void OptionsOpen(TSession& s) {
    std::vector<std::string> radios = kUnits;
    radios.insert(radios.end(), kOptions.begin(), kOptions.end());
    if (QDialog* dialog = OptionsDialog(s)) ClickRadio(dialog, s.Pick(radios));
}

void OptionsClose(TSession& s) {
    auto* dialog = s.p->Form1->findChild<QDialog*>("NasDlg");
    const bool ok = s.Pick({"OK", "Отмена"}) == "OK";
    if (dialog && dialog->isVisible()) CloseOptions(dialog, ok);
}

// "Новая таблица": one button of the dialog's larger group.
void NewTable(TSession& s) {
    QDialog* dialog = OptionsDialog(s);
    if (!dialog) return;
    const int k = s.Int(0, 3);
    for (auto* group : dialog->findChildren<QButtonGroup*>())
        if (group->buttons().size() > 2 && k < group->buttons().size())
            group->buttons()[k]->click();
    CloseOptions(dialog, s.Pick({"OK", "Отмена"}) == "OK");
}

// The same data run in both units: the solver's flows of each run that
// completed (a run stopped by a question about the network holds no flows).
// The options are the same for both: a dialog left open is cancelled first.
void RunBothUnits(TSession& s) {
    const TCalcContext& c = DataWindowController().CalcContext();
    if (auto* open = s.p->Form1->findChild<QDialog*>("NasDlg"); open && open->isVisible())
        CloseOptions(open, false);
    for (int k = 0; k < 2; ++k) {
        s.DataCommand("Rasc_ER");
        // A stopped run empties the flow column it would have filled.
        const bool completed = !Trim(s.Tables().TablDan.Cells(11, FirstDataRow)).empty();
        s.runFlows[k] = completed ? c.BranchFlow : std::vector<double>{};
        QDialog* dialog = OptionsDialog(s);
        if (!dialog) return;
        ClickRadio(dialog, c.CalcOptions.FlowUnit == 60 ? "м3/с" : "м3/мин");
        CloseOptions(dialog, true);
    }
}

// Save, then Open of the file saved.
void SaveReopen(TSession& s) {
    const std::string name = s.W().CurrentFileName();
    s.Trigger("Save1");
    s.reopenedFrom.clear();
    // What the save wrote, taken as it was written.
    auto saved = s.written.find(name);
    if (saved == s.written.end()) return;
    // A Save that wrote leaves no mark set; the reopening would hide one.
    s.markedAfterSave = s.MarkedAfterSave();
    const std::string image = saved->second;
    const TSnapshot shot = s.Snap();
    s.dialogs.Answer(name, 1);
    s.named.push_back(name);
    s.Trigger("Open1");
    if (s.W().CurrentFileName() != name) return;
    s.reopenedFrom = image;
    s.reopenedSide = shot.Side();
    s.reopenedReport = shot.report;
}

// A bookmark's drawing is named as a dialog would name it.
void OpenBookmark(TSession& s) {
    s.W().Settings.Bookmarks = {{"Other", s.Path("work/Other.grh")}};
    s.named.push_back(s.Path("work/Other.grh"));
    auto* menu = s.p->IDrawWinForm->findChild<QMenu*>("MBookmarks");
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->data().toInt() == 1) a->trigger();
}

void SessionEnd(TSession& s) {
    struct : ISessionEnd {
        bool AllowsInteraction() override { return true; }
        void Cancel() override { *cancelled = true; }
        bool* cancelled;
    } end;
    end.cancelled = &s.sessionCancelled;
    s.p->IDrawWinForm->CommitData(end);
}

// A route window's first row filled with two branches, then built.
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
    form->InfoWayPeople()->setCurrentIndex(form->InfoWayPeople()->FromGrid(1, 1));
    if (s.Action("ToolCreate")->isEnabled()) s.Trigger("ToolCreate");
}

// The report editor: typed text, and its menus by caption.
TFOtchetRE& Report() {
    ReportEditorHost().ShowEditor();
    return dynamic_cast<TFOtchetRE&>(ReportEditorHost());
}

void ReportType(TSession& s) {
    QTextEdit* editor = Report().Editor();
    Type(QString::fromUtf8(s.Text({"Шахта", "x", "1,5"}).c_str()), editor);
}

void ReportMenu(TSession& s) {
    TFOtchetRE& report = Report();
    const std::string caption = s.Pick({"&Новый", "&Открыть...", "&Сохранить", "Сохранить &как",
                                        "Статистика", "Общ.таблица", "Вентиляторы", "Потребители",
                                        "Давление", "Устойчивость", "Расст.стран.", "Разделитель"});
    for (QAction* a : report.findChildren<QAction*>())
        if (a->text() == QString::fromUtf8(caption.c_str())) return a->trigger();
}

} // namespace

const std::vector<TCommand>& Commands() {
    using K = TKind;
    // A row's function acts first, then its action: a menu item or tool
    // button of the main window ("D:" of the data window).
    static const std::vector<TCommand> commands = {
        {"Page", K::View, nullptr, Page},
        {"ClickBranch", K::View, nullptr, ClickBranch},
        {"Zoom", K::View, nullptr, Zoom},
        {"TypeCell", K::Data, nullptr, TypeCell},
        {"DeleteConsumer", K::Data, nullptr, DeleteConsumer},
        {"TypeField", K::Data, nullptr, TypeField},
        {"Unit", K::Unit, nullptr, Unit},
        {"Options", K::Data, nullptr, Options},
        {"NewTable", K::Data, nullptr, NewTable},
        {"RunBothUnits", K::Data, nullptr, RunBothUnits},
        {"SaveReopen", K::Data, nullptr, SaveReopen},
        {"OpenBookmark", K::Leave, nullptr, OpenBookmark},
        {"SessionEnd", K::Leave, nullptr, SessionEnd},
        {"Fire", K::Data, "Zad_Pojar", ClickBranch},
        {"DeviceFailure", K::Data, "Zad_OtkazVU", ClickBranch},
        {"DrawBranch", K::Data, nullptr, DrawBranch},
        {"DragNode", K::Data, nullptr, DragNode},
        {"GroupMove", K::Data, nullptr, GroupMove},
        {"Forward", K::Data, nullptr, Forward},
        {"Delete", K::Data, "Del", ClickBranch},
        {"PropertyNumber", K::Data, nullptr, PropertyNumber},
        {"BuildRoute", K::Data, nullptr, BuildRoute},
        {"ReportType", K::Data, nullptr, ReportType},
        {"ReportMenu", K::Data, nullptr, ReportMenu},
        {"New", K::Leave, "New1"},
        {"Open", K::Leave, "Open1"},
        {"Save", K::Data, "Save1"},
        {"SaveAs", K::Data, "SaveAs1"},
        {"ImportMine", K::Leave, "Imp_Tresk1"},
        {"ExportMine", K::Data, "Exp_Tresk1"},
        {"AddBookmark", K::Data, "MAddBook"},
        {"GenerateData", K::Data, "MGenDan"},
        {"SchemeCheck", K::Data, "MEQ"},
        {"AddToTable", K::Data, "AddExt"},
        {"NamesFromTable", K::Data, "FromExt"},
        {"NormalTask", K::Data, "Zad_ER"},
        {"NormalDistribution", K::Data, "NormVozd"},
        {"RotateBranch", K::Data, "MRotateBr"},
        {"ResetBranchNumber", K::Data, "MResteNBr"},
        {"ResetNodeNumbers", K::Data, "MResetNENd"},
        {"ResetBranch", K::Data, "MResetBranch"},
        {"ResetAllBranches", K::Data, "MResetBranchAll"},
        {"HalveScale", K::Data, "ChangeScale"},
        {"PlanOptions", K::Data, "Moptions"},
        {"FindBranch", K::View, "NBrnSearch"},
        {"FindNode", K::View, "NNodeSearch"},
        {"FindPla", K::View, "NPlaSearch"},
        {"ViewAll", K::View, "ViewAll"},
        {"BranchNumbers", K::View, "MNumBr"},
        {"NodeNumbers", K::View, "MNumNd"},
        {"BranchNames", K::View, "MNameBr"},
        {"FireSpread", K::View, "FireVetvi"},
        {"Reversed", K::View, "OpVetvi"},
        {"Orientation", K::View, "MOrientBr"},
        {"AllObjects", K::View, "MsxAll"},
        {"SchemeCalc", K::View, "MsxRasch"},
        {"SchemeVent", K::View, "MsxVent"},
        {"SchemePla", K::View, "MsxPLA"},
        {"SchemeFire", K::View, "MsxPPog"},
        {"SchemeN4", K::View, "MsxN4"},
        {"PropertyPanel", K::View, "Prop"},
        {"PrevFigure", K::View, "Prev"},
        {"NextFigure", K::View, "Next"},
        {"MinersRoutes", K::Data, "WayWorker"},
        {"RescueRoutes", K::Data, "WayVGSH"},
        {"RouteEdit", K::Data, "ToolEdit"},
        {"RouteSave", K::Data, "ToolSave"},
        {"RouteShow", K::View, "ToolView"},
        {"RouteWindowBack", K::View, "ToolWayOpen"},
        {"RouteWindowClose", K::Data, "ToolWayClose"},
        {"Natural", K::Data, "D:Rasc_ER"},
        {"Optimal", K::Data, "D:Rasc_OR"},
        {"Ideal", K::Data, "D:Rasc_IR"},
        {"Gas", K::Data, "D:Rasc_Konc"},
        {"HeatDraught", K::Data, "D:Rasc_TD"},
        {"NaturalDraught", K::Data, "D:Rasc_ET"},
        {"Resistances", K::Data, "D:Rasc_Sopr"},
        {"WindowResistance", K::Data, "D:Rasc_Okno"},
        {"DeviceStability", K::Data, "D:Rasc_Ust"},
        {"DeviceSummary", K::Data, "D:Rasc_ObUst"},
        {"DataFire", K::Data, "D:Rasc_Pog"},
        {"FireSummary", K::Data, "D:Rasc_PogUst"},
        {"GasTime", K::Data, "D:Rasc_VrPog"},
        {"ReportWindow", K::View, "D:Otch"},
        {"WordTable", K::View, "D:WordTable"},
        {"ExcelTable", K::View, "D:ExcelTable"},
        {"WordFire", K::View, "D:WordUstSxP"},
        {"ExcelPressure", K::View, "D:ExcelDavl"},
        {"WordConsumers", K::View, "D:WordPotr"},
        {"ExcelConsumers", K::View, "D:ExcelPotr"},
        {"ExportVeltor", K::Data, "Exp_Veltor"},
        {"Sort", K::Data, "D:Serv_Sort"},
        {"Search", K::View, "D:Serv_Poisk"},
        {"ToDrawing", K::Data, "D:Serv_Sxema"},
        {"FanChart", K::View, "D:Serv_Graf"},
        {"TrovelImport", K::Leave, "D:Serv_Imp"},
        {"OptionsOpen", K::View, nullptr, OptionsOpen},
        {"OptionsClose", K::Data, nullptr, OptionsClose},
        // The reverse-mode items, reached though their menu is hidden.
        {"ReversePrepare", K::Data, "D:Av_SD"},
        {"ReverseNatural", K::Data, "D:Av_RasER"},
        {"ReverseFire", K::Data, "D:Av_RasUP"},
        {"ReverseGas", K::Data, "D:Av_Konc"},
        {"ReverseGasTime", K::Data, "D:Av_VrPog"},
    };
    return commands;
}

const TCommand* FindCommand(const std::string& name) {
    for (const TCommand& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

} // namespace arv::explore
