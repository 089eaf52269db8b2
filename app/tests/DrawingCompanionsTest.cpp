// What goes with a drawing: its route windows and their unsaved routes, the
// fire task's state and the report. The real program, offscreen, on the
// sample drawing: every way out of the drawing asks about them, "Отмена"
// keeps them, and the next drawing shows nothing of them; a route window
// that stepped aside comes back; no question writes a file it did not name.
#include "app/tests/MouseEvents.h"
#include "app/tests/PropPanelSupport.h"
#include "app/tests/SampleProgramFolder.h"

#include "app/ui/OptionForm.h"
#include "app/ui/PrintWindows.h"
#include "calc/files/DataFiles.h"
#include "calc/files/Libraries.h"
#include "calc/files/NetworkDataText.h"
#include "calc/files/SchemeImport.h"
#include "calc/ui/LibraryWindows.h"
#include "calc/window/DataWindowController.h"
#include "calc/window/LibraryWindows.h"
#include "converter/tests/SampleMine.h"
#include "document/Branch.h"
#include "document/DrawingGlobals.h"
#include "document/WindowHost.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/NumberFormat.h"
#include "platform/qt/GridView.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtText.h"
#include "platform/testing/ScriptedServices.h"
#include "reports/ui/OtchetRE.h"
#include "routes/RouteWindows.h"
#include "routes/ui/RouteFormWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace arv::test {
namespace {

using routes::RouteFormWindow;

// The colours (0xRRGGBB) of the lines a PDF's pages stroke.
std::set<QRgb> PdfStrokeColours(const std::string& name) {
    std::set<QRgb> colours;
    const QByteArray pdf = QByteArray::fromStdString(FileBytes(name));
    for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0;
         at = pdf.indexOf(">>\nstream\n", at + 1)) {
        // qUncompress wants the size first and grows its buffer as needed.
        QByteArray packed = QByteArray::fromHex("00010000") +
                            pdf.mid(at + 10, pdf.indexOf("endstream", at) - at - 10);
        const QList<QByteArray> w = qUncompress(packed).simplified().split(' ');
        QRgb pen = 0;
        for (qsizetype i = 3; i < w.size(); ++i)
            if (w[i] == "SCN" || w[i] == "RG")
                pen = qRgb(qRound(w[i - 3].toDouble() * 255), qRound(w[i - 2].toDouble() * 255),
                           qRound(w[i - 1].toDouble() * 255)) &
                      0xFFFFFF;
            else if (w[i] == "S")
                colours.insert(pen);
    }
    return colours;
}

// The stand-in of the desktop's session manager.
struct TSessionEnd : ISessionEnd {
    bool interaction = true;
    bool cancelled = false;
    bool AllowsInteraction() override { return interaction; }
    void Cancel() override { cancelled = true; }
};

// Stands in for the end of the event loop: a quit reaches the program's
// filter, and goes no further, until released.
struct TQuitStop : QObject {
    TQuitStop() { qApp->installEventFilter(this); }
    ~TQuitStop() override { Release(); }
    void Release() { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Quit; }
};

struct DrawingCompanionsTest : SampleProgramTest {
    DrawingCompanionsTest() {
        // The fire picture the plan shows in fire mode.
        InstallQtBitmapCodec();
        QImage fire(4, 4, QImage::Format_RGB32);
        fire.fill(Qt::red);
        fire.save(QString::fromStdString(folder.File("IMG/fire.bmp")), "BMP");
        std::filesystem::copy_file(folder.File("SampleMine.grh"), folder.File("Other.grh"));
    }
    ~DrawingCompanionsTest() override {
        p.reset();
        Tables().TempTableM.ClearAll();
        Tables().TempTableS.ClearAll();
    }
    std::string DataTitle() { return Cp1251ToUtf8(FromQString(p->Form1->windowTitle())); }
    // A data window command hidden in its menus, with the file chosen.
    void DataCommand(const char* action, const char* file) {
        if (file) dialogs.Answer(File(file));
        QAction* a = p->Form1->Action(action);
        a->setEnabled(true);
        a->trigger();
        QApplication::processEvents();
    }
    // A command of either window, with nothing unsaved and the file chosen.
    void Run(const char* action, const char* file = nullptr) {
        W().DrawingModified = false;
        DataWindowController().ClearModified();
        if (file) dialogs.Answer(File(file), 1);
        QAction* a = p->IDrawWinForm->Action(action) ? Action(action) : p->Form1->Action(action);
        a->setEnabled(true);
        a->trigger();
        QApplication::processEvents();
    }
    void UseHalvard() {
        W().RunConverter = [](const std::string&, const std::vector<std::string>& args) {
            return RunConverterAndWait(ARV_HALVARD_PATH, args);
        };
    }
    // Typed into row 2 as the user types (the first key opens the editor).
    void TypeIntoCell(TModGrid& grid, int page, int col, const char* text, int row = 2) {
        p->Form1->show();
        p->Form1->activateWindow();
        p->Form1->findChild<QTabWidget*>("TabbedNotebook1")->setCurrentIndex(page);
        QApplication::processEvents();
        TGridView* view = p->Form1->GridView(grid);
        view->setCurrentIndex(view->FromGrid(col, row));
        QTest::keyClick(view, text[0]);
        QTest::keyClicks(QApplication::focusWidget(), text + 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    void OpenBookmark() {
        auto* menu = p->IDrawWinForm->findChild<QMenu*>("MBookmarks");
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->data().toInt() == 1) a->trigger();
        QApplication::processEvents();
    }
    TGBranch* Branch(int32_t number) {
        for (int32_t i = 0; i < W().Doc().Count(); ++i)
            if (TGBranch* b = W().Doc().BranchAt(i); b && b->number == number) return b;
        return nullptr;
    }
    // "Пожар в выработке" on a branch (3 by default), which carries the PLA
    // position (2 by default).
    void Fire(int32_t branch = 3, int32_t position = 2) {
        TBranchCaption& pla = Branch(branch)->Caption(3);
        pla.a = pla.b = position;
        pla.shown = 1;
        ASSERT_TRUE(W().Doc().HasBranchNumber(branch));
        TModGrid& dan = Tables().TablDan;
        for (int r = 2; r < dan.RowCount(); ++r)
            if (Trim(dan.Cells(0, r)) == IntToStr(branch)) dan.SetCells(18, r, "5");
        messages.Expect(mrYes, "Пожар в ветви " + std::to_string(branch) + " " +
                                   Cp1251ToUtf8(Branch(branch)->name) + " Расчитать? ");
        Trigger("Zad_Pojar");
        ASSERT_EQ(3, W().Task().Mode());
        ASSERT_EQ(branch, W().Task().Branch);
        ASSERT_EQ(position, W().Task().PlaPosition);
    }
    TModGrid& Table() { return RouteFormWindow()->Form().InfoWayPeople; }
    std::string Cell(int col, int row) { return Cp1251ToUtf8(Table().Cells(col, row)); }
    // A cell chosen in the table, as a click chooses it.
    void Select(int col, int row) {
        TGridView* view = RouteFormWindow()->InfoWayPeople();
        if (Table().Col() == col && Table().Row() == row)
            view->setCurrentIndex(view->FromGrid(col == 0 ? 1 : 0, row));
        view->setCurrentIndex(view->FromGrid(col, row));
    }
    // The route's green at the middle of each branch on the plan shown.
    int RouteGreenAt(const std::vector<int32_t>& branches) {
        const QImage plan = p->IDrawWinForm->PlanImage();
        TGCollFigure& doc = W().Doc();
        int green = 0;
        for (int32_t number : branches) {
            TGBranch* b = Branch(number);
            if (!b) continue;
            const TPoint s = doc.WorldToScreen(b->Begin()), e = doc.WorldToScreen(b->End());
            const QPoint mid((s.x + e.x) / 2, (s.y + e.y) / 2);
            if (plan.rect().contains(mid)) green += (plan.pixel(mid) & 0xFFFFFF) == 0x008000;
        }
        return green;
    }
    // The miners' route from the face "Лава 1 восточная" to the surface,
    // built in the window the command shows and not stored.
    void BuildMinersRoute(const char* command = "WayWorker",
                          const char* route = "5,7,8,6,4,2,11,12") {
        Trigger(command);
        ASSERT_NE(nullptr, RouteFormWindow());
        Table().SetCells(0, 1, Ru("5 Лава 1 восточная"));
        Table().SetCells(2, 1, routes::TargetKindTexts()[0]);
        Select(1, 1);
        ASSERT_TRUE(Action("ToolCreate")->isEnabled());
        Trigger("ToolCreate");
        ASSERT_EQ(route, Cell(6, 1));
        ASSERT_TRUE(RouteFormWindow()->Form().Modified);
    }
    // The colours of the lines on the plan printed into a PDF file.
    std::set<QRgb> Printed(const char* name, bool mono) {
        TPrintDlg& dlg = *p->IDrawWinForm->PrintDlg();
        dlg.Printer().setOutputFormat(QPrinter::PdfFormat);
        dlg.findChild<QCheckBox*>("BWPrint")->setChecked(mono);
        dialogs.Answer(File(name));
        dlg.PokClick();
        return PdfStrokeColours(File(name));
    }
    // Team 1 from the top of the upcast shaft to the burning drift.
    void BuildRescueRoute() {
        Trigger("WayVGSH");
        ASSERT_NE(nullptr, RouteFormWindow());
        Table().SetCells(0, 1, "1");
        Table().SetCells(1, 1, "9 " + Branch(9)->name);
        Table().SetCells(2, 1, "3 " + Branch(3)->name);
        Select(3, 1);
        ASSERT_TRUE(Action("ToolCreate")->isEnabled());
        Trigger("ToolCreate");
        ASSERT_EQ("9,7,5", Cell(5, 1));
    }
    void TypeReport(const char* text) {
        ReportEditorHost().ShowEditor();
        QTest::keyClicks(Report().Editor(), text);
        ASSERT_TRUE(Report().Modified());
    }
    // Nothing of a fire task or a route on the plan or in the window state.
    void ExpectNoTaskOrRoute() {
        EXPECT_EQ(nullptr, RouteFormWindow());
        for (int i = 0; i < routes::RouteToolCount; ++i)
            EXPECT_FALSE(Action(routes::RouteToolName(i))->isEnabled()) << i;
        EXPECT_EQ(0, W().Task().Mode());
        EXPECT_EQ(0, WindowState().Task.Mode());
        EXPECT_EQ(0, WindowState().ShowRoute);
        EXPECT_TRUE(WindowState().RouteBranches.empty());
        EXPECT_FALSE(WindowState().FireVetvi);
        const std::vector<int32_t>& smoked = DataWindowController().CalcContext().SmokedBranchMark;
        EXPECT_EQ(smoked.end(),
                  std::find_if(smoked.begin(), smoked.end(), [](int32_t m) { return m != 0; }));
        EXPECT_EQ(std::string::npos, Cp1251ToUtf8(W().PanelText()).find("Пожар"));
        routes::TRouteWindows* r = routes::RouteWindows();
        ASSERT_NE(nullptr, r);
        EXPECT_TRUE(routes::RouteState().Exclusions.ExcludedRouteBranches.empty());
        // With no fire on this drawing, the menu finds nothing to build.
        messages.Expect(mrOk, "Для выбранного объекта отсутствует позиция ПЛА");
        Trigger("WayWorker");
        EXPECT_EQ(nullptr, RouteFormWindow());
    }
    // "Настройка" of the data window, the radio button chosen, OK; of the
    // main window, `act` on its controls, "Принять".
    void Settings(const char* radio) {
        DataCommand("Nastr", nullptr);
        auto* d = p->Form1->findChild<QDialog*>("NasDlg");
        for (auto* r : d->findChildren<QRadioButton*>()) r->text() == radio ? r->click() : void();
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
    void Options(const std::function<void(TOptionForm&)>& act) {
        QTimer::singleShot(0, [&] {
            auto* form = dynamic_cast<TOptionForm*>(QApplication::activeModalWidget());
            act(*form);
            qobject_cast<QPushButton*>(form->Control("Button1"))->click();
        });
        Trigger("Moptions");
    }
    // Stored miners' rows of a PLA position, as "column 1 | route".
    std::vector<std::string> StoredRows(const char* position = "2") {
        std::vector<std::string> rows;
        const TModGrid& m = Tables().TempTableM;
        for (int r = 0; r < m.RowCount(); ++r)
            if (m.Cells(0, r) == position)
                rows.push_back(Cp1251ToUtf8(m.Cells(1, r)) + " | " + m.Cells(7, r));
        return rows;
    }
};

// Every way to another drawing (New, Open, a bookmark, "из Tresk", the data
// window's "Загрузить" and "Импорт схемы Tresk") asks about the route
// window's unsaved routes before the main question; "Отмена" keeps
// everything; past the questions nothing of the drawing before is left: no
// route window, fire or task branch, no tool in progress, and the data
// window and the report go by the new drawing's name.
TEST_F(DrawingCompanionsTest, EveryWayOutAsksAboutTheRoutesAndLeavesNothingBehind) {
    using TWayOut = void (*)(DrawingCompanionsTest&);
    const std::vector<std::pair<const char*, TWayOut>> ways = {
        {"New", [](DrawingCompanionsTest& t) { t.Trigger("New1"); }},
        {"Open", [](DrawingCompanionsTest& t) { t.Open("Other.grh"); }},
        {"bookmark", [](DrawingCompanionsTest& t) { t.OpenBookmark(); }},
        {"из Tresk",
         [](DrawingCompanionsTest& t) {
             t.dialogs.Answer(t.File("Other.MINE"), 2);
             t.Trigger("Imp_Tresk1");
         }},
        {"Dan_Open", [](DrawingCompanionsTest& t) { t.DataCommand("Dan_Open", "Other.dan"); }},
        {"Tresk1", [](DrawingCompanionsTest& t) { t.DataCommand("Tresk1", "Other.tresk"); }},
    };
    ASSERT_TRUE(halvard::test::WriteSampleMine(folder.dir / "Other.MINE"));
    ASSERT_TRUE(WriteFileAtomic(File("Other.tresk"), "D;7;1;2;;0,1;100;10;#\r\n"
                                                     "N;1;0;;;0;0;#\r\nN;2;0;;;100;0;#\r\n"));
    ASSERT_TRUE(std::filesystem::copy_file(File("Other.tresk"), File("Other.dan")));
    for (const auto& [name, wayOut] : ways) {
        SCOPED_TRACE(name);
        Start();
        W().Settings.Bookmarks = {{"Other", File("Other.grh")}};
        UseHalvard();
        ASSERT_NO_FATAL_FAILURE(Fire());
        Trigger("FireVetvi");
        ASSERT_TRUE(WindowState().FireVetvi);
        ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
        ASSERT_FALSE(RouteFormWindow()->isVisible()); // stepped aside for the plan
        const std::vector<int32_t> shown = WindowState().RouteBranches;
        ASSERT_FALSE(shown.empty());
        // A branch begun with the branch tool.
        Trigger("BLine");
        Click(p->IDrawWinForm->PaintBox1(), QPoint(200, 200));
        ASSERT_TRUE(W().Edit.LineRubberActive);

        messages.Expect(mrCancel, "Сохранить изменения в файл?");
        wayOut(*this);
        EXPECT_EQ("Arvalen " + File("SampleMine.grh"), Title());
        ASSERT_NE(nullptr, RouteFormWindow());
        EXPECT_TRUE(RouteFormWindow()->Form().Modified);
        EXPECT_EQ("5,7,8,6,4,2,11,12", Cell(6, 1));
        EXPECT_EQ(3, W().Task().Mode());
        EXPECT_EQ(shown, WindowState().RouteBranches);
        EXPECT_TRUE(Action("ToolWayOpen")->isEnabled());

        // Cancelled at the main question: the window and the fire stay too.
        messages.Expect(mrNo, "Сохранить изменения в файл?");
        messages.Expect(mrCancel, "Сохранить данные?");
        wayOut(*this);
        EXPECT_EQ("Arvalen " + File("SampleMine.grh"), Title());
        ASSERT_NE(nullptr, RouteFormWindow());
        EXPECT_EQ("5,7,8,6,4,2,11,12", Cell(6, 1));
        EXPECT_EQ(3, WindowState().Task.Mode());
        EXPECT_EQ(3, W().CurrentBranchNumber);
        EXPECT_TRUE(W().Edit.LineRubberActive);
        EXPECT_EQ(0u, messages.PendingExpectations());

        messages.Expect(mrNo, "Сохранить изменения в файл?");
        messages.Expect(mrNo, "Сохранить данные?");
        // The scheme built from the mine file fails its check; what that
        // says is not this test's business.
        if (std::string(name) == "из Tresk") messages.AllowAny();
        wayOut(*this);
        EXPECT_EQ(0u, messages.PendingExpectations());
        messages.AllowAny(false);
        messages.Clear();
        const bool isNew = std::string(name) == "New";
        EXPECT_EQ("Arvalen " + File(isNew ? "untitled.grh" : "Other.grh"), Title());
        EXPECT_EQ(isNew ? "Arvalen  Тальвер"
                        : "Arvalen  Тальвер    Расчетные данные              " + File("Other.dan"),
                  DataTitle());
        // An import's name is only proposed: its report has none yet, and the
        // drawing's first save is Save As.
        const bool imported = std::string(name) == "из Tresk" || std::string(name) == "Tresk1";
        EXPECT_EQ(isNew || imported ? "Untitled" : File("Other.rtf"), Report().ReportFileName());
        if (imported) {
            dialogs.Answer(std::nullopt);
            Trigger("Save1");
            EXPECT_EQ(File("Other"), dialogs.Requests().back().fileName);
        }
        // The task branch is the new plan's current one, if it is a branch.
        TGBranch* current = W().Doc().BranchAt(W().Doc().current);
        EXPECT_EQ(current ? current->number : 0, W().CurrentBranchNumber);
        EXPECT_EQ(current ? current->name : "", W().CurrentBranchName);
        EXPECT_EQ(current ? current->Caption(3).a : 0, W().CurrentBranchPlaPosition);
        // The tool in progress ended: the select tool, in the window too.
        EXPECT_FALSE(W().Edit.LineRubberActive);
        EXPECT_EQ(1, WindowState().DrawMode);
        EXPECT_TRUE(Action("BSelect")->isChecked());
        EXPECT_FALSE(Action("BLine")->isChecked());
        EXPECT_TRUE(StoredRows().empty());
        ExpectNoTaskOrRoute();
    }
    // Save As names the data set anew too.
    Start();
    dialogs.Answer(File("Third"), 1);
    Trigger("SaveAs1");
    EXPECT_EQ("Arvalen  Тальвер    Расчетные данные              " + File("Third.dan"),
              DataTitle());
}

// The rescue window steps aside for the plan after each route command and
// comes back through the route tool bar with everything it held.
TEST_F(DrawingCompanionsTest, RescueWindowComesBackThroughTheToolBar) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Fire());
    ASSERT_NO_FATAL_FAILURE(BuildRescueRoute());
    routes::TRouteFormWindow* form = RouteFormWindow();
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(Action("ToolWayOpen")->isEnabled());
    Trigger("ToolWayOpen");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form, RouteFormWindow());
    EXPECT_EQ("9,7,5", Cell(5, 1));
    EXPECT_TRUE(form->Form().Modified);

    // "Показать" steps aside too, and the window comes back as it was.
    Select(5, 1);
    Trigger("ToolView");
    EXPECT_FALSE(form->isVisible());
    Trigger("ToolWayOpen");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ("9,7,5", Cell(5, 1));

    // The tool bar closes it as well.
    ASSERT_TRUE(Action("ToolWayClose")->isEnabled());
    messages.Expect(mrNo, "Сохранить изменения в файл?");
    Trigger("ToolWayClose");
    EXPECT_EQ(nullptr, RouteFormWindow());
}

// Choosing an open window's menu item again brings it forward as it is,
// unless its unsaved routes were stored or given up at the question.
TEST_F(DrawingCompanionsTest, ChoosingTheMenuAgainDoesNotDropUnsavedRoutes) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Fire());
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
    routes::TRouteFormWindow* form = RouteFormWindow();

    messages.Expect(mrCancel, "Сохранить изменения в файл?");
    Trigger("WayWorker");
    EXPECT_EQ(form, RouteFormWindow());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ("5,7,8,6,4,2,11,12", Cell(6, 1));
    EXPECT_TRUE(form->Form().Modified);
    EXPECT_TRUE(StoredRows().empty());

    // "Нет": the stored rows (none) come back over the table.
    messages.Expect(mrNo, "Сохранить изменения в файл?");
    Trigger("WayWorker");
    EXPECT_EQ("", Cell(6, 1));
    EXPECT_FALSE(form->Form().Modified);
    EXPECT_TRUE(StoredRows().empty());
    // Nothing unsaved: no question, the table is loaded again.
    Trigger("WayWorker");
    EXPECT_EQ(0u, messages.PendingExpectations());

    // "Да": stored, then shown as stored.
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute("ToolWayOpen"));
    messages.Expect(mrYes, "Сохранить изменения в файл?");
    Trigger("WayWorker");
    EXPECT_EQ((std::vector<std::string>{"5 Лава 1 восточная | 5,7,8,6,4,2,11,12",
                                        "5 Лава 1 восточная | 7,8,6,4,2,11,12"}),
              StoredRows());
    EXPECT_EQ("5,7,8,6,4,2,11,12", Cell(6, 1));
    EXPECT_EQ("7,8,6,4,2,11,12", Cell(6, 2));
    EXPECT_TRUE(form->isVisible());
}

// A route window opens clear of the menu and tool bars, at the right edge of
// the plan below them (so that on a screen wider than twice the window the
// middle of the plan stays free too), and keeps the place the user gave it
// while the program runs.
TEST_F(DrawingCompanionsTest, RouteWindowsStandClearAndKeepTheUsersPlace) {
    Start("SampleMine.grh", 760, 560);
    p->IDrawWinForm->move(20, 10);
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(Fire());
    Trigger("WayVGSH");
    routes::TRouteFormWindow* form = RouteFormWindow();
    ASSERT_NE(nullptr, form);
    ASSERT_TRUE(form->isVisible());
    const QRect placed = form->frameGeometry();
    QMenuBar* menus = p->IDrawWinForm->menuBar();
    EXPECT_FALSE(placed.intersects(QRect(menus->mapToGlobal(QPoint(0, 0)), menus->size())));
    int bars = 0;
    for (QToolBar* bar : p->IDrawWinForm->findChildren<QToolBar*>()) {
        if (!bar->isVisible()) continue;
        ++bars;
        EXPECT_FALSE(placed.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
            << bar->objectName().toStdString();
    }
    EXPECT_GT(bars, 1);
    QWidget* area = p->IDrawWinForm->centralWidget();
    const QRect plan(area->mapToGlobal(QPoint(0, 0)), area->size());
    EXPECT_EQ(plan.top(), placed.top());
    EXPECT_EQ(plan.right(), placed.right());

    // Moved by the user within the plan (which it fills from top to bottom
    // here): it comes back there after stepping aside, and a window made
    // anew opens there too.
    const QPoint moved = form->pos() + QPoint(-20, 0);
    form->move(moved);
    Table().SetCells(0, 1, "1");
    Table().SetCells(1, 1, "9 " + Branch(9)->name);
    Table().SetCells(2, 1, "3 " + Branch(3)->name);
    Select(3, 1);
    Trigger("ToolCreate");
    EXPECT_FALSE(form->isVisible());
    Trigger("ToolWayOpen");
    EXPECT_EQ(moved, form->pos());
    messages.Expect(mrNo, "Сохранить изменения в файл?");
    Trigger("ToolWayClose");
    Trigger("WayVGSH");
    ASSERT_NE(nullptr, RouteFormWindow());
    EXPECT_EQ(moved, RouteFormWindow()->pos());
}

// "Да" at "Сохранить данные?" replaces the drawing's report file only after
// asking, when the editor's text did not come from that file.
TEST_F(DrawingCompanionsTest, ReportFileTheEditorDidNotLoadIsNotReplacedUnasked) {
    Start();
    const std::string earlier = "{\\rtf1 earlier report}";
    ASSERT_TRUE(WriteFileAtomic(File("SampleMine.rtf"), earlier));
    ASSERT_EQ(File("SampleMine.rtf"), Report().ReportFileName());
    TypeReport("New text");

    messages.Expect(mrYes, "Сохранить данные?");
    messages.Expect(mrCancel, "OK для перезаписи " + File("SampleMine.rtf"));
    Trigger("New1");
    EXPECT_EQ("Arvalen " + File("SampleMine.grh"), Title());
    EXPECT_EQ(earlier, Bytes(File("SampleMine.rtf")));
    EXPECT_TRUE(Report().Modified());

    // "Нет": the editor's Save As, under another name.
    messages.Expect(mrYes, "Сохранить данные?");
    messages.Expect(mrNo, "OK для перезаписи " + File("SampleMine.rtf"));
    dialogs.Answer(File("Mine notes.rtf"));
    Trigger("New1");
    EXPECT_EQ("Arvalen " + File("untitled.grh"), Title());
    EXPECT_EQ(earlier, Bytes(File("SampleMine.rtf")));
    EXPECT_NE(std::string::npos, Bytes(File("Mine notes.rtf")).find("New text"));
    EXPECT_FALSE(Report().Modified());

    // A text read from the file goes back to it without a question; "Да"
    // at the question replaces a file the text did not come from.
    Report().LoadReportFile(File("SampleMine.rtf"));
    TypeReport(" more");
    messages.Expect(mrYes, "Сохранить данные?");
    Trigger("New1");
    EXPECT_NE(earlier, Bytes(File("SampleMine.rtf")));
    Report().SetReportFileName(File("Other.rtf"));
    ASSERT_TRUE(WriteFileAtomic(File("Other.rtf"), earlier));
    TypeReport(" again");
    messages.Expect(mrYes, "Сохранить данные?");
    messages.Expect(mrYes, "OK для перезаписи " + File("Other.rtf"));
    Trigger("New1");
    EXPECT_NE(std::string::npos, Bytes(File("Other.rtf")).find("again"));
    EXPECT_EQ(0u, messages.PendingExpectations());
}

// The drawing's report, read with it, goes with the drawing or its data
// saved under another name: the report of the name left keeps its bytes.
TEST_F(DrawingCompanionsTest, TheDrawingsReportGoesWithItsDataSetsNewName) {
    const std::string earlier = "{\\rtf1 earlier report}";
    for (const char* saveAs : {"SaveAs1", "Dan_SaveAs"}) {
        SCOPED_TRACE(saveAs);
        ASSERT_TRUE(WriteFileAtomic(File("Other.rtf"), earlier));
        Start("Other.grh");
        ASSERT_EQ(File("Other.rtf"), Report().ReportFileName());
        TypeReport("New text");
        const std::string renamed = std::string("Renamed") + saveAs;
        dialogs.Answer(File(renamed + ".grh"), 1);
        if (std::string(saveAs) == "SaveAs1")
            Trigger(saveAs);
        else
            DataCommand(saveAs, nullptr);
        messages.Expect(mrYes, "Сохранить данные?");
        Trigger("New1");
        EXPECT_EQ(earlier, Bytes(File("Other.rtf")));
        EXPECT_NE(std::string::npos, Bytes(File(renamed + ".rtf")).find("New text"));
        EXPECT_EQ(0u, messages.PendingExpectations());
    }
}

// Russian file names are the usual ones: the report of a drawing named in
// Cyrillic is no more replaced unasked, by the drawing's question or by the
// editor's own Save As.
TEST_F(DrawingCompanionsTest, ReportFileWithARussianNameIsNotReplacedUnasked) {
    Start();
    const std::string grh = Ru(File("Шахта.grh")), rtf = Ru(File("Шахта.rtf"));
    ASSERT_TRUE(W().SaveDrawing(grh));
    dialogs.Answer(grh, 1);
    Trigger("Open1");
    ASSERT_EQ(rtf, Report().ReportFileName());
    const std::string earlier = "{\\rtf1 earlier report}";
    ASSERT_TRUE(WriteFileAtomic(rtf, earlier));
    TypeReport("New text");

    messages.Expect(mrYes, "Сохранить данные?");
    messages.Expect(mrCancel, "OK для перезаписи " + File("Шахта.rtf"));
    Trigger("New1");
    EXPECT_EQ(0u, messages.PendingExpectations());
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(rtf, bytes));
    EXPECT_EQ(earlier, bytes);
    EXPECT_TRUE(Report().Modified());

    dialogs.Answer(rtf);
    messages.Expect(mrNo, "OK для перезаписи " + File("Шахта.rtf"));
    EXPECT_FALSE(Report().FileSaveAs());
    EXPECT_EQ(0u, messages.PendingExpectations());
    ASSERT_TRUE(ReadFileBytes(rtf, bytes));
    EXPECT_EQ(earlier, bytes);
}

// A new drawing has no file of its own yet: nothing saves it under the name
// of the drawing before (the optimal run keeps its copy elsewhere), and its
// report has no name either.
TEST_F(DrawingCompanionsTest, NewDrawingSavesNothingUnderTheLastDrawingsName) {
    Start();
    const std::string sample = Bytes(File("SampleMine.grh"));
    Trigger("New1");
    EXPECT_EQ("Untitled", Report().ReportFileName());
    messages.AllowAny();
    const size_t asked = dialogs.Requests().size();
    p->Form1->Action("Rasc_OR")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(asked, dialogs.Requests().size());
    EXPECT_EQ(sample, Bytes(File("SampleMine.grh")));
}

// The data window's imports ask by what Save would write (a run's results
// mark nothing) and stop at "Отмена", as every other command under
// "Сохранить данные?" does; "Нет" goes on to the file.
TEST_F(DrawingCompanionsTest, DataWindowImportsStopAtCancel) {
    Start();
    for (const char* import : {"Serv_Imp", "Serv_Imp2", "ImpId", "Serv_ImpOrnal"}) {
        SCOPED_TRACE(import);
        const size_t asked = dialogs.Requests().size();
        Tables().TablDan.SetCells(13, 2, import);
        messages.Expect(mrCancel, "Сохранить данные?");
        DataCommand(import, nullptr);
        EXPECT_EQ(asked, dialogs.Requests().size());
        EXPECT_EQ(import, Tables().TablDan.Cells(13, 2));
        messages.Expect(mrNo, "Сохранить данные?");
        dialogs.Answer(std::nullopt);
        DataCommand(import, nullptr);
        EXPECT_EQ(asked + 1, dialogs.Requests().size());
        EXPECT_EQ(0u, messages.PendingExpectations());
    }
}

// Saving the desktop session asks what the close asks and saves what the
// user says; "Отмена" calls the session's end off. The program goes on (a
// "save the session now" must not end it) until the session's end quits the
// application, which closes it without asking again.
TEST_F(DrawingCompanionsTest, SessionEndAsksTheClosesQuestions) {
    TQuitStop quitStop;
    Start();
    ASSERT_NO_FATAL_FAILURE(Fire());
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
    TSessionEnd session;

    // A session manager that does not let the program ask: nothing asked.
    session.interaction = false;
    p->IDrawWinForm->CommitData(session);
    EXPECT_FALSE(session.cancelled);
    EXPECT_TRUE(p->IDrawWinForm->isVisible());

    session.interaction = true;
    messages.Expect(mrNo, "Сохранить изменения в файл?");
    messages.Expect(mrCancel, "Сохранить данные?");
    p->IDrawWinForm->CommitData(session);
    EXPECT_TRUE(session.cancelled);
    EXPECT_TRUE(p->IDrawWinForm->isVisible());
    ASSERT_NE(nullptr, RouteFormWindow());
    EXPECT_EQ("5,7,8,6,4,2,11,12", Cell(6, 1));

    session.cancelled = false;
    const std::string before = Bytes(File("SampleMine.grh"));
    messages.Expect(mrYes, "Сохранить изменения в файл?");
    messages.Expect(mrYes, "Сохранить данные?");
    p->IDrawWinForm->CommitData(session);
    QApplication::processEvents();
    EXPECT_EQ(0u, messages.PendingExpectations());
    EXPECT_FALSE(session.cancelled);
    EXPECT_NE(before, Bytes(File("SampleMine.grh")));
    EXPECT_TRUE(p->IDrawWinForm->isVisible());
    ASSERT_NE(nullptr, RouteFormWindow());
    EXPECT_EQ(3, W().Task().Mode());

    // Saved once more, the report not: the session's end then quits the
    // program without asking again, unless the user typed on since.
    TypeReport("Not kept");
    messages.Expect(mrNo, "Сохранить данные?");
    p->IDrawWinForm->CommitData(session);
    TypeReport(" and more");
    messages.Expect(mrCancel, "Сохранить данные?");
    QEvent quit(QEvent::Quit);
    QApplication::sendEvent(qApp, &quit);
    EXPECT_TRUE(p->IDrawWinForm->isVisible());
    messages.Expect(mrNo, "Сохранить данные?");
    p->IDrawWinForm->CommitData(session);
    // So does a wheel over the font size, and a name an input method commits.
    Report().Editor()->selectAll();
    auto* size = Report().findChild<QSpinBox*>("FontSize");
    QWheelEvent wheel({5, 5}, size->mapToGlobal(QPointF(5, 5)), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(size, &wheel);
    for (int input = 0; input < 2; ++input) {
        messages.Expect(mrCancel, "Сохранить данные?");
        QApplication::sendEvent(qApp, &quit);
        messages.Expect(mrNo, "Сохранить данные?");
        p->IDrawWinForm->CommitData(session);
        QInputMethodEvent commit;
        commit.setCommitString("Shakhta");
        if (input == 0) QApplication::sendEvent(p->Form1->findChild<QLineEdit*>("NameSh"), &commit);
    }
    QApplication::sendEvent(qApp, &quit);
    quitStop.Release();
    EXPECT_FALSE(p->IDrawWinForm->isVisible());
    EXPECT_FALSE(Report().isVisible());
    EXPECT_EQ(nullptr, RouteFormWindow());
    EXPECT_TRUE(FileExists(File("Idraw.ini")));
}

// An import named after an existing drawing replaces it only when asked.
TEST_F(DrawingCompanionsTest, ImportNamedAfterAnExistingDrawingAsksBeforeReplacingIt) {
    Start();
    ASSERT_TRUE(halvard::test::WriteSampleMine(folder.dir / "SampleMine.MINE"));
    const std::string drawing = Bytes(File("SampleMine.grh"));
    const std::string replace = "OK для перезаписи " + File("SampleMine.grh");
    UseHalvard();
    messages.AllowAny();
    dialogs.Answer(File("SampleMine.MINE"), 2);
    Trigger("Imp_Tresk1");
    messages.Expect(mrCancel, replace);
    Trigger("Save1");
    p->Form1->Action("Rasc_OR")->trigger(); // keeps a copy of its own first
    EXPECT_EQ(0u, messages.PendingExpectations());
    EXPECT_EQ(drawing, Bytes(File("SampleMine.grh")));
}

// An imported plan is in no file: the data window's "Новые" and its imports
// ask before they replace its tables. After "Выход" with "Нет" the name
// taken from the mine file is no one's: the next start writes nothing under it.
TEST_F(DrawingCompanionsTest, AnImportIsInNoFileAndItsNameIsNotKeptForTheNextStart) {
    Start();
    ASSERT_TRUE(halvard::test::WriteSampleMine(folder.dir / "Pit.MINE"));
    UseHalvard();
    messages.AllowAny();
    dialogs.Answer(File("Pit.MINE"), 2);
    Trigger("Imp_Tresk1");
    ASSERT_EQ("Arvalen " + File("Pit.grh"), Title());
    const int rows = Tables().TablDan.RowCount();
    for (const char* command : {"Dan_New", "Serv_Imp", "Serv_Imp2", "ImpId"}) {
        SCOPED_TRACE(command);
        messages.Expect(mrCancel, "Сохранить данные?");
        DataCommand(command, nullptr);
        EXPECT_EQ(0u, messages.PendingExpectations());
        EXPECT_EQ(rows, Tables().TablDan.RowCount());
    }
    messages.Expect(mrNo, "Сохранить данные?");
    Trigger("Exit1");
    p.reset();
    p = StartProgram({});
    TypeIntoCell(Tables().TablDan, PageNetwork, 0, "7");
    const size_t dialogsShown = dialogs.Requests().size();
    dialogs.Answer(std::nullopt);
    DataCommand("Dan_Save", nullptr); // the dialog, cancelled
    EXPECT_EQ(dialogsShown + 1, dialogs.Requests().size());
    EXPECT_FALSE(FileExists(File("Pit.grh")));
    EXPECT_EQ(0u, messages.PendingExpectations());
}

// A drawing picked as the mine file fails the converter, a text with nothing
// to draw the import: the drawing shown stays, and a save writes only it.
TEST_F(DrawingCompanionsTest, ImportThatBuildsNothingLeavesTheDrawingShown) {
    Start();
    const std::string other = Bytes(File("Other.grh"));
    EXPECT_EQ(2, RunConverterAndWait(ARV_HALVARD_PATH, {File("Other.grh"), File("out.tresk")}));
    UseHalvard();
    for (const char* error : {"Ошибка преобразования файла MINE", "Ошибка загрузки документа"}) {
        messages.Expect(mrOk, error);
        dialogs.Answer(File("Other.grh"), 2);
        Trigger("Open1");
        EXPECT_EQ("Arvalen " + File("SampleMine.grh"), Title());
        W().RunConverter = [](const std::string&, const std::vector<std::string>& args) {
            return WriteFileAtomic(args[1], "99|\"1.0\"\r\n2|1|0|0|0.000000|0|0\r\n") ? 0 : 1;
        };
    }
    Trigger("Save1");
    EXPECT_EQ(other, Bytes(File("Other.grh")));
}

// Edits of a reverse-mode table, of a consumer and of the initial data are
// asked about, by the data window too; "Да" saves each into its file.
TEST_F(DrawingCompanionsTest, EveryEditedTableIsAskedAboutAndSavedIntoItsFile) {
    Start();
    Tables().TablDan.SetCells(10, 2, "5"); // branch 1 a consumer
    Tables().TablDanExit();
    TypeIntoCell(Tables().TablDanRev, PageReverse, 0, "771");
    TypeIntoCell(Tables().TablPotr, PageConsumers, 5, "772");
    messages.Expect(mrCancel, "Сохранить данные?");
    p->Form1->Action("Serv_Imp")->trigger();
    messages.Expect(mrYes, "Сохранить данные?");
    Trigger("New1");
    EXPECT_NE(std::string::npos, Bytes(File("SampleMine.rev")).find("771"));
    EXPECT_NE(std::string::npos, Bytes(File("SampleMine.grh")).find("772"));
    // An empty drawing holds nothing to save, whatever option its data carry.
    DataWindowController().CalcContext().CalcOptions[5] = 'R';
    Trigger("New1");
    TypeIntoCell(Tables().TablID, PageNetwork, 0, "773");
    messages.Expect(mrYes, "Сохранить данные?");
    messages.AllowAny(); // the plan is empty: "Документ пуст!!!"
    dialogs.Answer(File("Survey"), 1);
    Trigger("New1");
    EXPECT_NE(std::string::npos, Bytes(File("Survey.id")).find("773"));
    // A typed name of the mine and of the reverse-mode variant are data too.
    for (const char* field : {"NameSh", "NameVarAv"}) {
        Open("SampleMine.grh");
        QTest::keyClicks(p->Form1->findChild<QLineEdit*>(field), "x");
        messages.Expect(mrNo, "Сохранить данные?");
        Trigger("New1");
        EXPECT_EQ(0u, messages.PendingExpectations()) << field;
    }
}

// The data window's "Импорт схемы Tresk" and "Загрузить" read aside first: a
// scheme that cannot be drawn leaves the drawing shown; a ".dan" whose
// drawing is damaged reads, and a save asks before replacing that drawing.
TEST_F(DrawingCompanionsTest, DataWindowImportAndOpenReadAsideFirst) {
    Start();
    const std::string damaged = Bytes(File("Other.grh")).substr(0, 300);
    ASSERT_TRUE(WriteFileAtomic(File("Other.grh"), damaged));
    ASSERT_TRUE(WriteFileAtomic(File("Other.dan"), "D;7;1;2;;0,1;100;10;#\r\nN;1;0;;;0;0;#\r\n"));
    ASSERT_TRUE(std::filesystem::copy_file(File("Other.dan"), File("Other.tresk")));
    messages.Expect(mrOk, "Ошибка загрузки документа");
    DataCommand("Tresk1", "Other.tresk");
    EXPECT_EQ("Arvalen " + File("SampleMine.grh"), Title());
    messages.Expect(mrOk, "Ошибка загрузки документа");
    DataCommand("Dan_Open", "Other.dan");
    EXPECT_EQ("7", Tables().TablDan.Cells(0, 2));
    messages.Expect(mrOk, "Документ пуст!!!");
    messages.Expect(mrCancel, "OK для перезаписи " + File("Other.grh"));
    Trigger("Save1");
    EXPECT_EQ(damaged, Bytes(File("Other.grh")));
}

// Two drawings: A with a fire, an unsaved miners' route and an edited report
// whose file exists; B with routes of its own.
TEST_F(DrawingCompanionsTest, OpeningAnotherDrawingTakesNothingOfTheFirst) {
    Start();
    // B: the sample with a stored route of its own for position 2.
    TModGrid& stored = Tables().TempTableM;
    ASSERT_TRUE(StoredRows().empty());
    const int row = stored.RowCount();
    stored.SetRowCount(row + 1);
    for (int c = 0; c < 8; ++c)
        stored.SetCells(c, row, c == 0 ? "2" : c == 1 ? Ru("1 Ствол B") : c == 7 ? "1,2" : "");
    ASSERT_TRUE(W().SaveDrawing(File("B.grh")));
    stored.DeleteRow(row);
    ASSERT_TRUE(StoredRows().empty());
    const std::string earlier = "{\\rtf1 earlier report of A}";
    ASSERT_TRUE(WriteFileAtomic(File("SampleMine.rtf"), earlier));

    ASSERT_NO_FATAL_FAILURE(Fire());
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
    const std::vector<int32_t> route = WindowState().RouteBranches;
    ASSERT_GT(RouteGreenAt(route), 0);
    TypeReport("Report of A");
    const std::string reportText = FromQString(Report().Editor()->toPlainText());

    // "Отмена" at either question keeps A, its window, route and report.
    messages.Expect(mrCancel, "Сохранить изменения в файл?");
    Open("B.grh");
    messages.Expect(mrYes, "Сохранить изменения в файл?");
    messages.Expect(mrCancel, "Сохранить данные?");
    Open("B.grh");
    EXPECT_EQ("Arvalen " + File("SampleMine.grh"), Title());
    ASSERT_NE(nullptr, RouteFormWindow());
    EXPECT_EQ("5,7,8,6,4,2,11,12", Cell(6, 1));
    EXPECT_EQ(3, W().Task().Mode());
    EXPECT_EQ(reportText, FromQString(Report().Editor()->toPlainText()));
    EXPECT_TRUE(Report().Modified());
    EXPECT_EQ(earlier, Bytes(File("SampleMine.rtf")));

    // "Да": A's routes go into A's file, and its report replaces A's report
    // file only after the question.
    messages.Expect(mrYes, "Сохранить данные?");
    messages.Expect(mrYes, "OK для перезаписи " + File("SampleMine.rtf"));
    Open("B.grh");
    EXPECT_EQ(0u, messages.PendingExpectations());
    EXPECT_EQ("Arvalen " + File("B.grh"), Title());
    EXPECT_NE(std::string::npos, Bytes(File("SampleMine.rtf")).find("Report of A"));
    // B: no route window, no route, no fire; its own stored routes.
    ExpectNoTaskOrRoute();
    EXPECT_EQ((std::vector<std::string>{"1 Ствол B | 1,2"}), StoredRows());
    EXPECT_EQ(0, RouteGreenAt(route));
    EXPECT_FALSE(W().DrawingModified);
    // The report of A is not B's: the editor starts empty under B's name.
    EXPECT_TRUE(Report().Editor()->toPlainText().isEmpty());
    EXPECT_FALSE(Report().Modified());
    EXPECT_EQ(File("B.rtf"), Report().ReportFileName());

    // A again: its routes are in its file.
    Open("SampleMine.grh");
    EXPECT_EQ((std::vector<std::string>{"5 Лава 1 восточная | 5,7,8,6,4,2,11,12",
                                        "5 Лава 1 восточная | 7,8,6,4,2,11,12"}),
              StoredRows());
    // The editor's New leaves A's report in its file under no name of it:
    // leaving asks nothing.
    for (QAction* a : Report().findChildren<QAction*>())
        if (a->text() == QString::fromUtf8("&Новый")) a->trigger();
    EXPECT_EQ("Untitled", Report().ReportFileName());
    Open("B.grh");
}

// After a fire in 3 with the miners' window open and the smoke marked, every
// command leaves the status panel, the route mode, the route tools, the
// window's heading, the marks and the scheme ticks telling of one task: the
// one whose results the calculation holds.
TEST_F(DrawingCompanionsTest, EveryCommandAfterAFireLeavesOneTaskShown) {
    // The panel's start ("" the scheme's name), the route mode, whether the
    // window builds, stays open and the smoke marks stay.
    struct TCase {
        const char* name;
        void (*run)(DrawingCompanionsTest&);
        const char* panel;
        int mode;
        bool builds, window, marks;
    };
    const char* fire = "Пожар в ветви 3 Штрек";
    // The scheme's name and what its flows are: emergency flows of no task.
    const char* firesFlows = ": расходы аварийного режима (пожар)";
#define RUN(...) [](DrawingCompanionsTest& t) { __VA_ARGS__; }
    const std::vector<TCase> cases = {
        {"Zad_ER", RUN(t.Run("Zad_ER")), "Нормальное воздухораспределение", 0, 0, 1, 0},
        {"Zad_OtkazVU",
         RUN(t.messages.Expect(mrNo); t.W().Doc().HasBranchNumber(8); t.Run("Zad_OtkazVU")),
         "Отказ вент. устройства в ветви 8", 2, 0, 1, 0},
        {"Zad_Pojar 7", RUN(t.Fire(7, 4)), "Пожар в ветви 7", 3, 0, 1, 0},
        {"Zad_Pojar 3", RUN(t.Fire()), fire, 3, 1, 1, 0},
        {"declined", RUN(t.messages.Expect(mrNo); t.Run("Zad_Pojar")), firesFlows, 0, 0, 1, 0},
        {"no branch", RUN(t.W().CurrentBranchNumber = 0; t.Run("Zad_Pojar")), fire, 3, 1, 1, 1},
        {"OpVetvi", RUN(t.Run("OpVetvi")), fire, 3, 1, 1, 0},
        {"FireVetvi", RUN(t.Run("FireVetvi")), fire, 3, 1, 1, 1},
        {"NormVozd", RUN(t.Run("NormVozd")), fire, 3, 1, 1, 0},
        {"MsxRasch", RUN(t.Run("MsxRasch")), fire, 3, 1, 1, 0},
        {"MsxVent", RUN(t.Run("MsxVent")), fire, 3, 1, 1, 0},
        {"MsxPLA", RUN(t.Run("MsxPLA")), fire, 3, 1, 1, 0},
        {"MsxPPog", RUN(t.Run("MsxPPog")), fire, 3, 1, 1, 0},
        {"MsxN4", RUN(t.Run("MsxN4")), fire, 3, 1, 1, 0},
        {"MsxAll", RUN(t.Run("MsxAll")), fire, 3, 1, 1, 0},
        {"Принять",
         RUN(QTimer::singleShot(
                 0,
                 [] {
                     QApplication::activeModalWidget()->findChild<QPushButton*>("Button1")->click();
                 });
             t.Run("Moptions")),
         fire, 3, 1, 1, 1},
        {"ToolWayClose", RUN(t.Run("ToolWayClose")), fire, 3, 0, 0, 0},
        {"Rasc_ER", RUN(t.Run("Rasc_ER")), "", 0, 0, 1, 0},
        {"Rasc_IR", RUN(t.Run("Rasc_IR")), "", 0, 0, 1, 0},
        {"Rasc_OR", RUN(t.Run("Rasc_OR")), "", 0, 0, 1, 0},
        {"Rasc_Pog", RUN(t.Run("Rasc_Pog")), firesFlows, 0, 0, 1, 0},
        {"Rasc_Ust", RUN(t.Run("Rasc_Ust")), "", 0, 0, 1, 0},
        {"Rasc_Ust OpVetvi", RUN(t.Run("Rasc_Ust"); t.Run("OpVetvi")), "", 0, 0, 1, 0},
        {"Rasc_PogUst", RUN(t.Run("Rasc_PogUst")), "", 0, 0, 1, 0},
        {"Dan_Open", RUN(t.Run("Dan_Open", "Other.dan")), "", 0, 0, 0, 0},
        {"New1", RUN(t.Run("New1")), "", 0, 0, 0, 0},
        {"Open1", RUN(t.Run("Open1", "Other.grh")), "", 0, 0, 0, 0},
    };
#undef RUN
    ASSERT_TRUE(std::filesystem::copy_file(File("Other.grh"), File("Other.dan")));
    const char* schemes[] = {"MsxRasch", "MsxVent", "MsxPLA", "MsxPPog", "MsxN4", "MsxAll"};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ASSERT_NO_FATAL_FAILURE(Fire());
        Trigger("FireVetvi");
        Trigger("WayWorker");
        // The fire's plan and table edits as saved: the ways out ask nothing.
        W().NoteSavedState();
        messages.AllowAny();
        c.run(*this);
        messages.AllowAny(false);
        EXPECT_EQ(c.mode, W().Task().Mode());
        auto* panel = p->IDrawWinForm->findChild<QLabel*>("PanelSost");
        const std::string text = panel->text().toStdString();
        const std::string scheme = Cp1251ToUtf8(W().SchemePanelText());
        EXPECT_TRUE(*c.panel == ':' ? text == scheme + c.panel
                    : *c.panel      ? text.starts_with(c.panel)
                                    : text == scheme)
            << text;
        // The flow callout of the burning branch reads the column of the
        // run the tables hold, never an empty one.
        for (int32_t i = 0; c.window && i < W().Doc().Count(); ++i) {
            const TGBranch* b = W().Doc().BranchAt(i);
            EXPECT_TRUE(!b || b->number != 3 || !b->callout.texts[0].empty());
        }
        EXPECT_EQ(c.mode != 0, panel->styleSheet().contains("rgb(255,0,0)"));
        ASSERT_EQ(c.window, RouteFormWindow() != nullptr);
        if (c.window) {
            EXPECT_EQ("Ветвь 3  Штрек откаточный восточный             Позиция ПЛА №2   Пожар",
                      Cp1251ToUtf8(RouteFormWindow()->Form().TextMain));
        }
        for (const char* tool : {"ToolChoose", "ToolCreate", "ToolEdit", "ToolSave"})
            EXPECT_TRUE(c.builds || !Action(tool)->isEnabled()) << tool;
        EXPECT_EQ(c.builds, Action("ToolList")->isEnabled());
        EXPECT_EQ(c.window, Action("ToolWayClose")->isEnabled());
        EXPECT_EQ(c.marks, WindowState().FireVetvi && Action("FireVetvi")->isChecked());
        EXPECT_FALSE(c.mode == 0 && (WindowState().OpVetvi || Action("OpVetvi")->isChecked()));
        int ticked = 0;
        for (int i = 0; i < 6; ++i) ticked += Action(schemes[i])->isChecked();
        EXPECT_LE(ticked, 1);
        EXPECT_EQ(W().SchemeChecked(2), Action("MsxPLA")->isChecked());
    }
}

// After a reverse-mode run, a fire; the general table reads one run a row (h = R·Q²).
TEST_F(DrawingCompanionsTest, TheGeneralTableShowsOneRunToARow) {
    Start();
    messages.AllowAny();
    Run("Av_SD");
    messages.Expect(mrYes, "Не проведен расчет нормального режима. Рассчитаь?");
    Run("Av_RasER");
    ASSERT_EQ('A', DataWindowController().CalcContext().CalcOptions[40]);
    ASSERT_NO_FATAL_FAILURE(Fire());
    EXPECT_TRUE(p->Form1->GridView(Tables().TablDan)->isColumnHidden(11)); // no fixed columns
    DataWindowController().NasDlgModel().CheckBox = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1};
    for (QAction* a : Report().findChildren<QAction*>())
        if (a->text() == QString::fromUtf8("Общ.таблица")) a->trigger();
    int fit = 0; // the plain workings; 3 burns
    for (QString line : Report().Editor()->toPlainText().split('\n')) {
        const QStringList f = line.replace(',', '.').split('!');
        const double R = f.value(2).toDouble(), Q = f.value(3).toDouble();
        fit += f.size() == 6 && QList<int>{1, 2, 4, 7, 9, 11, 14}.contains(f[1].toInt()) &&
               std::fabs(R * Q * Q - f[4].toDouble()) < 0.006 + 0.011 * R * Q;
    }
    EXPECT_EQ(7, fit);
    Run("Rasc_IR"); // the ideal run's flow in the fan's callout
    EXPECT_EQ(Tables().TablDan.Cells(11, 11), Branch(10)->callout.texts[0]);
}

// The routes of a fire are stored under its PLA position even after a fire
// elsewhere came, and only there; no routes are kept under no position.
TEST_F(DrawingCompanionsTest, RoutesStayWithTheFireTheyWereBuiltFor) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Fire());
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
    ASSERT_NO_FATAL_FAILURE(Fire(7, 4));
    EXPECT_EQ("Ветвь 3  Штрек откаточный восточный             Позиция ПЛА №2   Пожар",
              Cp1251ToUtf8(RouteFormWindow()->Form().TextMain));
    messages.Expect(mrOk, "Расчет не содержит результатов пожара в ветви 3. Маршруты этого окна "
                          "строятся и сохраняются только после задачи \"Пожар в выработке\" для "
                          "этой ветви");
    routes::RouteWindows()->ToolSaveClick();
    EXPECT_TRUE(StoredRows("2").empty() && StoredRows("4").empty());
    messages.Expect(mrYes, "Сохранить изменения в файл?");
    Trigger("ToolWayClose");
    EXPECT_EQ((std::vector<std::string>{"5 Лава 1 восточная | 5,7,8,6,4,2,11,12",
                                        "5 Лава 1 восточная | 7,8,6,4,2,11,12"}),
              StoredRows("2"));
    EXPECT_TRUE(StoredRows("4").empty());

    // A run of the data window: the menu only shows what is stored.
    Run("Rasc_ER");
    messages.Expect(mrOk, "Для позиции ПЛА № 4 маршруты не сформированы. Построение маршрутов "
                          "осуществляется только в режиме \"Пожар\"");
    Trigger("WayWorker");
    EXPECT_EQ(nullptr, RouteFormWindow());

    // Branch 3 without a position: rows stored under none are not its own,
    // and none are stored.
    TModGrid& m = Tables().TempTableM;
    m.SetRowCount(m.RowCount() + 1);
    m.SetCells(0, m.RowCount() - 1, "-1");
    m.SetCells(7, m.RowCount() - 1, "6,4,2");
    ASSERT_NO_FATAL_FAILURE(Fire(3, -1));
    Trigger("WayWorker");
    EXPECT_EQ("Ветвь 3  Штрек откаточный восточный             Позиция ПЛА не задана   Пожар",
              Cp1251ToUtf8(RouteFormWindow()->Form().TextMain));
    EXPECT_EQ("", Cell(6, 1));
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
    messages.Expect(mrOk, "Для ветви пожара не задана позиция ПЛА. Маршруты не сохранены");
    Trigger("ToolSave");
    EXPECT_EQ((std::vector<std::string>{" | 6,4,2"}), StoredRows("-1"));
    EXPECT_EQ(2u, StoredRows("2").size());
}

// Whatever replaces fire 3's results takes its route off the plan and the
// paper; fire 14's smoke marks do not come back under fire 7's route.
TEST_F(DrawingCompanionsTest, WhatThePlanShowsGoesWithItsTaskOnScreenAndOnPaper) {
    const std::vector<int32_t> route{5, 7, 8, 6, 4, 2, 11, 12};
    const QRgb green = 0x008000, red = 0xFF0000;
    auto marked = [this] { // of the smoked branches 4, 6, 8 and 14
        return Branch(4)->marked + Branch(6)->marked + Branch(8)->marked + Branch(14)->marked;
    };
    for (const std::string task : {"fire 7", "Zad_ER", "Rasc_ER", "Zad_OtkazVU"}) {
        Start();
        ASSERT_NO_FATAL_FAILURE(Fire());
        ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
        ASSERT_GT(RouteGreenAt(route), 0);
        const bool fire = task == "fire 7";
        EXPECT_TRUE(!fire || Printed("a.pdf", false).contains(green));
        messages.AllowAny();
        W().Doc().HasBranchNumber(8);
        fire ? Fire(7, 4) : Run(task.c_str());
        messages.AllowAny(false);
        EXPECT_EQ(0, RouteGreenAt(route) + WindowState().ShowRoute) << task;
        EXPECT_FALSE(fire && Printed("b.pdf", false).contains(green));
    }
    ASSERT_NO_FATAL_FAILURE(Fire(14, 6));
    Trigger("FireVetvi");
    ASSERT_EQ(4, marked());
    EXPECT_TRUE(Printed("c.pdf", true).contains(red)); // marks print red on black and white
    ASSERT_NO_FATAL_FAILURE(Fire(7, 4));
    messages.Expect(mrNo, "Сохранить изменения в файл?");
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute("WayWorker", "3,2,11,12"));
    EXPECT_EQ(0, marked());
    EXPECT_FALSE(Printed("d.pdf", true).contains(red));
}

// Fire 3's exclusions bend no route of fire 14; a unit switch keeps the fire;
// a branch renumbered ends the task and its routes follow the number; every
// way the window closes ends the route display.
TEST_F(DrawingCompanionsTest, ExclusionsUnitsRenumbersAndClosesFollowTheTask) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Fire());
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
    messages.Expect(mrOk, "Выберите исключаемую ветвь");
    Trigger("ToolEdit");
    ClickOnPlan(*p->IDrawWinForm, W(), *Branch(7));
    ASSERT_EQ(1u, routes::RouteState().Exclusions.ExcludedRouteBranches.size());
    Settings("м3/мин");
    EXPECT_TRUE(W().Task().Mode() == 3 && routes::RouteWindows()->BuildsRoutes());
    ASSERT_NO_FATAL_FAILURE(Fire(14, 6));
    messages.Expect(mrNo, "Сохранить изменения в файл?");
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute("WayWorker", "5,7,9,10"));

    ASSERT_NO_FATAL_FAILURE(Fire(7, 4));
    messages.Expect(mrNo, "Сохранить изменения в файл?");
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute("WayWorker", "3,2,11,12"));
    Trigger("ToolSave");
    TypeIntoCell(Tables().TablDan, PageNetwork, 0, "30", 4); // branch 3's row
    EXPECT_EQ(0, W().Task().Mode());
    EXPECT_EQ("30,2,11,12|5,30,2,11,12", Cell(6, 1) + "|" + Cell(6, 2));
    EXPECT_EQ((std::vector<std::string>{"5 Лава 1 восточная | 30,2,11,12",
                                        "5 Лава 1 восточная | 5,30,2,11,12"}),
              StoredRows("4"));

    // The route display hides the PLA colours: every close ends it.
    for (const char* close : {"close box", "WayVGSH", "ToolWayClose"}) {
        if (!RouteFormWindow()) Trigger("WayWorker");
        Select(0, 1);
        Trigger("ToolView");
        ASSERT_EQ(1, WindowState().ShowRoute);
        if (std::string(close) == "WayVGSH") messages.Expect(mrYes); // closes this one
        messages.AllowAny();
        std::string(close) == "close box" ? (void)RouteFormWindow()->close() : Trigger(close);
        messages.AllowAny(false);
        EXPECT_EQ(0, WindowState().ShowRoute + RouteGreenAt({30, 2, 11})) << close;
    }
}

// Routes "Да" cannot store (a fire without a PLA position) stop every way out
// and stay unsaved; given a position, they are stored under it.
TEST_F(DrawingCompanionsTest, RoutesThatCannotBeStoredStopEveryWayOut) {
    Start();
    W().Settings.Bookmarks = {{"Other", File("Other.grh")}};
    ASSERT_NO_FATAL_FAILURE(Fire(3, -1));
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
    for (const char* way : {"ToolWayClose", "close box", "New1", "Open1", "bookmark", "WayVGSH",
                            "WayWorker", "Dan_New"}) {
        const std::string w = way;
        if (w == "WayVGSH") messages.Expect(mrYes); // the other window closes this one
        messages.Expect(mrYes, "Сохранить изменения в файл?");
        messages.Expect(mrOk, "Для ветви пожара не задана позиция ПЛА. Маршруты не сохранены");
        if (w == "Open1") dialogs.Answer(File("Other.grh"), 1);
        w == "close box"  ? (void)RouteFormWindow()->close()
        : w == "bookmark" ? OpenBookmark()
        : w == "Dan_New"  ? DataCommand("Dan_New", nullptr)
                          : Trigger(way);
        ASSERT_NE(nullptr, RouteFormWindow()) << way;
        EXPECT_TRUE(RouteFormWindow()->Form().Modified && W().Task().Mode() == 3) << way;
        EXPECT_EQ("Arvalen " + File("SampleMine.grh"), Title());
    }
    TModGrid& m = Tables().TempTableM; // another branch's route of position 6
    m.SetCells(0, m.RowCount(), "6");
    m.SetCells(7, m.RowCount(), "9,10");
    m.SetRowCount(m.RowCount() + 1);
    Branch(3)->Caption(3).a = 6;
    Trigger("ToolSave");
    EXPECT_NE(std::string::npos, Cp1251ToUtf8(RouteFormWindow()->Form().TextMain).find("ПЛА №6"));
    EXPECT_EQ((std::vector<std::string>{"5 Лава 1 восточная | 5,7,8,6,4,2,11,12",
                                        "5 Лава 1 восточная | 7,8,6,4,2,11,12", " | 9,10"}),
              StoredRows("6"));
}

// The stored routes are the data set's: "Новые" asks about the window's
// routes, says the stored ones go with the data, and closes the window;
// "Генерация расчетных данных" keeps them under the plan's new numbers.
TEST_F(DrawingCompanionsTest, StoredRoutesGoWithTheirDataSet) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Fire());
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
    const std::vector<std::string> stored{"5 Лава 1 восточная | 5,7,8,6,4,2,11,12",
                                          "5 Лава 1 восточная | 7,8,6,4,2,11,12"};
    const char* drop =
        "Маршруты ПЛА, сохраненные в данных, будут удалены вместе с ними. Продолжить?";
    messages.Expect(mrYes, "Сохранить изменения в файл?");
    messages.Expect(mrNo, drop);
    DataCommand("Dan_New", nullptr);
    EXPECT_EQ(stored, StoredRows());
    messages.Expect(mrYes, drop);
    messages.Expect(mrNo, "Сохранить данные?"); // the routes stored are unsaved data
    DataCommand("Dan_New", nullptr);
    EXPECT_TRUE(StoredRows().empty() && !RouteFormWindow() && !W().Task().Mode());

    Start();
    ASSERT_NO_FATAL_FAILURE(Fire());
    ASSERT_NO_FATAL_FAILURE(BuildMinersRoute());
    messages.Expect(mrYes); // "ВНИМАНИЕ!!! ..."
    messages.Expect(mrYes, "Сохранить изменения в файл?");
    messages.Expect(mrNo, "Сохранить данные?");
    Trigger("MGenDan");
    EXPECT_EQ(stored, StoredRows()); // the plan's order keeps the numbers
    EXPECT_EQ(nullptr, RouteFormWindow());
}

// An empty row Enter appended at the end of the branch table is no branch;
// emergency flows of no task read alike in the window, its headings, the
// plan and its panel: from a data file of a natural kind, and after a
// reverse-mode run that followed a fire.
TEST_F(DrawingCompanionsTest, AnEmptyLastRowStopsNothingAndEmergencyFlowsReadAlike) {
    Start();
    TModGrid& dan = Tables().TablDan;
    TypeIntoCell(dan, PageNetwork, 22, "0", dan.RowCount() - 1);
    ASSERT_EQ("", dan.Cells(0, dan.RowCount() - 1));
    for (const char* run : {"Rasc_ER", "Zad_ER"}) {
        dan.SetCells(11, 2, "");
        Run(run);
        EXPECT_NE("", dan.Cells(11, 2)) << run;
    }
    auto readAlike = [&] {
        p->Form1->findChild<QTabWidget*>("TabbedNotebook1")->setCurrentIndex(PageNetwork);
        EXPECT_TRUE(p->Form1->GridView(dan)->isColumnHidden(11));
        EXPECT_EQ("Ск.ав", Cp1251ToUtf8(dan.Cells(13, 0)));
        EXPECT_EQ(dan.Cells(12, 4), Branch(3)->callout.texts[0]);
        EXPECT_NE(std::string::npos, Cp1251ToUtf8(W().PanelText()).find(": расходы аварийного"));
    };
    ASSERT_NO_FATAL_FAILURE(Fire());
    TCalcContext& c = DataWindowController().CalcContext();
    c.CalcOptions[2] = 'E';
    std::string lines; // the tables as a data file's lines, without its options
    for (const QByteArray& r :
         QByteArray::fromStdString(BuildNetworkDataText(Tables(), c)).split('#'))
        if (QByteArray("DVNU").contains(r.trimmed().left(1)) && r.trimmed().size() > 1)
            lines += r.trimmed().toStdString() + "#\r\n";
    ASSERT_TRUE(WriteFileAtomic(File("Flows.dan"), lines));
    std::filesystem::copy_file(File("SampleMine.grh"), File("Flows.grh"));
    messages.Expect(mrNo, "Сохранить данные?");
    messages.AllowAny();
    Run("Dan_Open", "Flows.dan");
    ASSERT_EQ('E', c.CalcOptions[2]);
    readAlike();

    Start();
    ASSERT_NO_FATAL_FAILURE(Fire());
    Run("Av_SD");
    messages.Expect(mrIgnore, "Не проведен расчет нормального режима. Рассчитаь?");
    Run("Av_RasER");
    ASSERT_EQ('E', DataWindowController().CalcContext().CalcOptions[2]);
    readAlike();
}

} // namespace
} // namespace arv::test

namespace arv::test {
namespace {

using T = DrawingCompanionsTest;
using TSteps = std::vector<std::pair<const char*, std::function<void(T&)>>>;

void Type(T& t, const char* field) {
    t.p->Form1->findChild<QTabWidget*>("TabbedNotebook1")->setCurrentIndex(PageGeneral);
    QTest::keyClicks(t.p->Form1->findChild<QLineEdit*>(field), "7");
}

// A plan edit: a node dragged with "Shaper", a branch drawn between two nodes
// with "BLine", or a command on branch 3 clicked (its questions: "Да").
void Plan(T& t, const char* tool, int questions = 0) {
    QWidget* plan = t.p->IDrawWinForm->PaintBox1();
    auto at = [&](int32_t n) {
        return QPoint(t.W().Doc().nodes.Record(n).screenCentre.x + 1,
                      t.W().Doc().nodes.Record(n).screenCentre.y + 1);
    };
    const auto [a, b] = UnjoinedNodes(t.W().Doc());
    if (std::string(tool) == "BLine")
        return t.Trigger(tool), Click(plan, at(a)), Click(plan, at(b));
    if (std::string(tool) == "Shaper") {
        t.Trigger(tool);
        t.W().Doc().current = -1;
        Send(plan, QEvent::MouseButtonPress, at(0), Qt::LeftButton, Qt::LeftButton);
        Send(plan, QEvent::MouseMove, at(0) + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
        return Send(plan, QEvent::MouseButtonRelease, at(0) + QPoint(30, 20), Qt::LeftButton, {});
    }
    ClickOnPlan(*t.p->IDrawWinForm, t.W(), *t.Branch(3));
    for (int i = 0; i < questions; ++i) t.messages.Expect(mrYes);
    t.Trigger(tool);
}

// Each command changes what Save writes: File → Новый asks, and "Нет" keeps
// the bytes of every file. After each of the others New asks nothing.
TEST_F(DrawingCompanionsTest, NewAsksExactlyWhenSaveWouldWriteSomethingElse) {
    const TSteps changes = {
        {"branches", [](T& t) { t.TypeIntoCell(t.Tables().TablDan, PageNetwork, 4, "0,7"); }},
        {"fans", [](T& t) { t.TypeIntoCell(t.Tables().TablVen, PageFans, 1, "771"); }},
        {"nodes", [](T& t) { t.TypeIntoCell(t.Tables().TablDavl, PageNodes, 1, "9"); }},
        {"reverse", [](T& t) { t.TypeIntoCell(t.Tables().TablDanRev, PageReverse, 0, "7"); }},
        {"reverse fans", [](T& t) { t.TypeIntoCell(t.Tables().TablVenRev, PageReverse, 0, "7"); }},
        {"consumers", [](T& t) { t.TypeIntoCell(t.Tables().TablPotr, PageConsumers, 5, "77"); }},
        {"F8 on consumers",
         [](T& t) {
             t.TypeIntoCell(t.Tables().TablPotr, PageConsumers, 5, "5");
             TGridView* view = t.p->Form1->GridView(t.Tables().TablPotr);
             QTest::keyClick(view, Qt::Key_F8);
             view->setCurrentIndex(view->FromGrid(0, 3));
             DataWindowController().ClearModified();
         }},
        {"NameSh", [](T& t) { Type(t, "NameSh"); }},
        {"NameVar", [](T& t) { Type(t, "NameVar"); }},
        {"NameVarAv", [](T& t) { Type(t, "NameVarAv"); }},
        {"Tnar", [](T& t) { Type(t, "Tnar"); }},
        {"Tsh", [](T& t) { Type(t, "Tsh"); }},
        {"Pnar", [](T& t) { Type(t, "Pnar"); }},
        {"Psh", [](T& t) { Type(t, "Psh"); }},
        {"unit", [](T& t) { t.Settings("м3/мин"); }},
        {"accuracy", [](T& t) { t.Settings("0.1   м3/с"); }},
        {"algorithm", [](T& t) { t.Settings("Модифицированный"); }},
        {"table R", [](T& t) { t.Settings("Топология+сопр.ветви"); }},
        {"table H", [](T& t) { t.Settings("Топология+давление"); }},
        {"branch drawn", [](T& t) { Plan(t, "BLine"); }},
        {"node moved", [](T& t) { Plan(t, "Shaper"); }},
        {"branch turned", [](T& t) { Plan(t, "MRotateBr", 1); }},
        {"number reset", [](T& t) { Plan(t, "MResteNBr"); }},
        {"nodes reset", [](T& t) { Plan(t, "MResetNENd", 2); }},
        {"coordinates halved", [](T& t) { t.Trigger("ChangeScale"); }},
        {"data shown", [](T& t) { t.Trigger("MPrData"); }},
        {"layer",
         [](T& t) {
             t.Options([](TOptionForm& f) {
                 qobject_cast<QPushButton*>(f.Control("BitBtnAddLajer"))->click();
             });
         }},
        {"width",
         [](T& t) {
             t.Options([](TOptionForm& f) {
                 qobject_cast<QSpinBox*>(f.Control("UpDownWidth"))->stepUp();
             });
         }},
        {"property row",
         [](T& t) {
             t.Trigger("Prop");
             ClickOnPlan(*t.p->IDrawWinForm, t.W(), *t.Branch(3));
             auto* grid = t.p->IDrawWinForm->findChild<TRxDrawGridWidget*>("GridProp");
             ClickValue(*grid, t.W(), kPropName);
             TypeAndEnter(*grid, "Kvershlag");
         }},
        {"stored route",
         [](T& t) {
             t.Fire();
             t.BuildMinersRoute();
             t.messages.Expect(mrYes, "Сохранить изменения в файл?");
             t.Trigger("WayWorker");
         }},
        {"generated data",
         [](T& t) { t.messages.Expect(mrYes), t.messages.AllowAny(), t.Trigger("MGenDan"); }},
        {"library",
         [](T& t) {
             t.DataCommand("Dan_BiblVen", nullptr);
             t.p->Form1->findChild<QTabWidget*>("TabbedNotebook1")->setCurrentIndex(PageFans);
             for (int c = 0; c < 5; ++c) FanLibrary().Grid.SetCells(c, FirstDataRow, "-0,07");
             FanLibrary().Grid.SetCurrent(0, FirstDataRow);
             DataWindowController().TablVenDblClick();
             t.p->Form1->findChild<TFBiblVen*>()->Button("OKBtn")->click();
         }},
        {"report", [](T& t) { t.TypeReport("Report"); }},
    };
    for (const auto& [name, command] : changes) {
        SCOPED_TRACE(name);
        Start();
        std::map<std::string, std::string> before;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.is_regular_file()) before[e.path().string()] = Bytes(e.path().string());
        command(*this);
        messages.AllowAny(false);
        messages.Expect(mrNo, "Сохранить данные?");
        Trigger("New1");
        EXPECT_EQ(0u, messages.PendingExpectations());
        EXPECT_FALSE(W().SaveWouldChangeFiles());
        for (const auto& [file, bytes] : before)
            EXPECT_TRUE(ExtractFileExt(file) == ".ini" || bytes == Bytes(file)) << file;
    }
    const TSteps views = {
        {"pages",
         [](T& t) {
             for (int i = 0; i < 8; ++i)
                 t.p->Form1->findChild<QTabWidget*>("TabbedNotebook1")->setCurrentIndex(i);
         }},
        {"options", [](T& t) { t.Options([](TOptionForm&) {}); }},
        {"settings", [](T& t) { t.Settings(""); }},
        {"schemes",
         [](T& t) {
             for (const char* a : {kSchemeMenuItems[2], kSchemeMenuItems[0], "MNumBr", "MNumNd",
                                   "MNameBr", "VGrid"})
                 t.Trigger(a);
         }},
        {"zoom", [](T& t) { t.Trigger("ZoomIn"), t.Trigger("ZoomOut"), t.Trigger("ViewAll"); }},
        // Marks set, nothing changed: the names the plan already has, a run
        // that shows its scheme's line style and finds the flows saved.
        {"names from the table", [](T& t) { t.Trigger("FromExt"); }},
        {"normal run", [](T& t) { t.Trigger("NormVozd"); }},
        // Nothing of an empty drawing is saved ("Документ пуст!!!").
        {"empty drawing",
         [](T& t) {
             t.Trigger("New1");
             for (const char* a : {"ChangeScale", "MResetBranchAll"}) t.Trigger(a);
             t.Settings("Топология+давление"), t.Settings("м3/мин");
         }},
    };
    for (const auto& [name, command] : views) {
        SCOPED_TRACE(name);
        Start();
        command(*this);
        Trigger("New1"); // nothing asked
    }
}

// File → Сохранить and Save As write every table of the data set beside the
// drawing (the reverse-mode tables, the initial data a survey read) or go
// through Save As while the data have no name; no mark stays set.
TEST_F(DrawingCompanionsTest, SaveWritesEveryTableOfTheDataSet) {
    ASSERT_TRUE(WriteFileAtomic(File("Survey.id"), "R\r\nN;a;b;R;\r\nv;u;u;km;\r\n4;3;5;0,7;\r\n"));
    const TDataSet& set = DataWindowController().DataSet();
    const TSteps tables = {
        {".rev", [](T& t) { t.TypeIntoCell(t.Tables().TablDanRev, PageReverse, 0, "771"); }},
        {".id", [](T& t) { t.DataCommand("Dan_OpenID", "Survey.id"); }},
    };
    for (const auto& [ext, edit] : tables)
        for (const char* save : {"Save1", "SaveAs1"}) {
            SCOPED_TRACE(std::string(ext) + " " + save);
            std::filesystem::remove(File("SampleMine.rev"));
            Start();
            edit(*this);
            const std::string image = std::string(ext) == ".rev" ? set.RevImage() : set.IdImage();
            dialogs.Choose([&](TFileDialogRequest& r, bool) {
                r.filterIndex = 1;
                return File(std::string("Copy") + (ext + 1) + save + ".grh");
            });
            Trigger(save);
            EXPECT_EQ(image, Bytes(ChangeFileExt(W().CurrentFileName(), ext)));
            EXPECT_FALSE(W().AnythingModified() || DataWindowController().DataModified());
        }
}

// The data window's Save As offers the drawing it writes and asks before
// replacing a drawing of the name typed as ".dan"; the first start's data and
// report have no name; an RTF read in part is saved through Save As.
TEST_F(DrawingCompanionsTest, NoFileIsWrittenThatTheUserDidNotNameOrAgreeTo) {
    const std::string other = Bytes(File("Other.grh")), rtf = "{\\rtf1{\\pict 89}A\\cell\\row}";
    Start();
    Trigger("New1");
    TypeIntoCell(Tables().TablDan, PageNetwork, 0, "7");
    dialogs.Answer(File("Other.dan"));
    messages.Expect(mrNo, "OK для перезаписи " + File("Other.grh"));
    messages.AllowAny();
    DataCommand("Dan_Save", nullptr);
    EXPECT_EQ("grh", dialogs.Requests().back().defaultExt);
    EXPECT_EQ(other, Bytes(File("Other.grh")));
    p.reset();
    p = StartProgram({});
    ASSERT_EQ("Untitled", Report().ReportFileName());
    TypeIntoCell(Tables().TablDan, PageNetwork, 0, "7");
    dialogs.Answer(std::nullopt);
    DataCommand("Dan_Save", nullptr); // the dialog, cancelled
    ASSERT_TRUE(WriteFileAtomic(File("Kept.rtf"), rtf) &&
                Report().LoadReportFile(File("Kept.rtf")));
    TypeReport("Text");
    dialogs.Answer(std::nullopt);
    Report().FileSave(); // the dialog, cancelled
    EXPECT_FALSE(FileExists(File("untitled.grh")));
    EXPECT_EQ(rtf, Bytes(File("Kept.rtf")));
    EXPECT_EQ(0u, messages.PendingExpectations());
}

// Initial data read from another ".id" have no name: an open settings dialog
// shows their table kind at once, and "Да" saves them through Save As, not
// into the drawing's files. A document the program did not read or write is
// replaced only after "Да": a fan library laid there after it was read.
TEST_F(DrawingCompanionsTest, DataWithoutANameAndUnknownFilesAreWrittenOnlyWhereNamed) {
    Start();
    const std::string drawing = Bytes(File("SampleMine.grh"));
    ASSERT_TRUE(WriteFileAtomic(File("Survey.id"), "R\r\nN;a;b;R;\r\nv;u;u;km;\r\n4;1;2;0,7;\r\n"));
    DataCommand("Nastr", nullptr);
    DataCommand("Dan_OpenID", "Survey.id");
    p->Form1->findChild<QDialog*>("NasDlg")
        ->findChild<QDialogButtonBox*>()
        ->button(QDialogButtonBox::Ok)
        ->click();
    EXPECT_EQ('R', DataWindowController().CalcContext().CalcOptions[5]);
    messages.Expect(mrYes, "Сохранить данные?");
    dialogs.Answer(std::nullopt);
    Trigger("New1");
    EXPECT_EQ("grh", dialogs.Requests().back().defaultExt);
    EXPECT_EQ(drawing, Bytes(File("SampleMine.grh")));
    EXPECT_FALSE(FileExists(File("SampleMine.id")));

    DataCommand("Dan_BiblVen", nullptr);
    { std::ofstream(File("rvVent.bib"), std::ios::binary) << "A;1;2;3;4;\r\n"; }
    FanLibrary().Grid.SetCells(0, FirstDataRow, "B");
    for (int answer : {mrNo, mrYes}) {
        messages.Expect(answer, "OK для перезаписи " + File("rvVent.bib"));
        p->Form1->findChild<TFBiblVen*>()->Button("SaveBtn")->click();
        EXPECT_EQ(answer == mrNo, Bytes(File("rvVent.bib")) == "A;1;2;3;4;\r\n");
    }
    EXPECT_EQ(0u, messages.PendingExpectations());
}

// Data of a set of their own, new in the data window ("Новые") or imported
// there, go at "Да" and Save through Save As, never into or beside the
// drawing shown.
TEST_F(DrawingCompanionsTest, NewAndImportedDataAreSavedOnlyWhereTheUserNamesThem) {
    Start();
    const std::string drawing = Bytes(File("SampleMine.grh"));
    Settings("Топология+давление");
    messages.Expect(mrNo, "Сохранить данные?"); // the option goes with the data
    DataCommand("Dan_New", nullptr);
    TypeIntoCell(Tables().TablID, PageNetwork, 0, "773");
    for (auto name : {std::optional<std::string>(), std::optional(File("Survey.grh"))}) {
        messages.Expect(mrYes, "Сохранить данные?");
        dialogs.Answer(File("SampleMine.grh"), 1);
        dialogs.Answer(name);
        Trigger("Open1");
        EXPECT_EQ(drawing, Bytes(File("SampleMine.grh")));
        EXPECT_FALSE(FileExists(File("SampleMine.id")));
    }
    EXPECT_NE(std::string::npos, Bytes(File("Survey.id")).find("773"));
    ASSERT_TRUE(WriteFileAtomic(File("Trovel.dt"), "n\r\n\r\n\r\n\r\n\r\n2,0,0,0\r\n"
                                                   "1,1,2,0.5,\"A\"\r\n2,2,3,0.5,\"B\"\r\n"));
    messages.AllowAny();
    DataCommand("Serv_Imp2", "Trovel.dt");
    messages.AllowAny(false);
    dialogs.Answer(std::nullopt);
    Trigger("Save1");
    messages.Expect(mrYes, "Сохранить данные?");
    dialogs.Answer(std::nullopt);
    Trigger("New1");
    EXPECT_EQ(File("Trovel.grh"), dialogs.Requests().back().fileName);
    EXPECT_EQ(drawing, Bytes(File("SampleMine.grh")));
}

// The scheme ticked after Open and a bookmark is the opened drawing's. Another
// network imported into the tables (branch 4 as 4-1, drawn 3-5) is not saved
// with the plan: Save and a way out's "Да" refuse it, and the way out stops.
TEST_F(DrawingCompanionsTest, TheDrawingSavedAndTickedIsTheOneShown) {
    Start();
    W().Settings.Bookmarks = {{"Other", File("Other.grh")}};
    for (const int scheme : {4, 1}) {
        Trigger(kSchemeMenuItems[scheme]);
        scheme == 4 ? Open("Other.grh") : OpenBookmark();
        ASSERT_NE(scheme, DrawingGlobals().SchemeKind);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(i == DrawingGlobals().SchemeKind, Action(kSchemeMenuItems[i])->isChecked());
    }
    ASSERT_TRUE(
        WriteFileAtomic(File("T.dt"), "n\r\n\r\n\r\n\r\n\r\n1,0,0,0\r\n4,4,1,0.5,\"A\"\r\n"));
    messages.AllowAny();
    DataCommand("Serv_Imp2", "T.dt");
    messages.AllowAny(false);
    const std::string dataFile = DataWindowController().CurrentDataFile();
    for (const char* way : {"Save1", "Open1"}) {
        if (*way == 'O') {
            messages.Expect(mrYes, "Сохранить данные?");
            dialogs.Answer(File("SampleMine.grh"), 1);
        }
        dialogs.Answer(File("Mixed.grh"), 1);
        messages.Expect(mrOk, "Документ не записан: схема и таблица ветвей описывают разные сети "
                              "(ветвь 4 на схеме 3-5, в таблице ветвей 4-1).\r\nДанные другой сети "
                              "сохраняйте в новом документе: \"Файл\" - \"Новый\", затем импорт.");
        Trigger(way);
        EXPECT_EQ(0u, messages.PendingExpectations());
        EXPECT_FALSE(FileExists(File("Mixed.grh")));
        EXPECT_EQ(dataFile, DataWindowController().CurrentDataFile());
    }
    EXPECT_EQ("Arvalen " + File("Other.grh"), Title());
}

// File → New under "Топология+давление" opens the initial-data table for
// entry, as the data window's "Новые" does.
TEST_F(DrawingCompanionsTest, NewDrawingShowsTheInitialDataTableItsOptionAsks) {
    Start();
    Settings("Топология+давление");
    messages.Expect(mrNo, "Сохранить данные?"); // the option goes with the data
    Trigger("New1");
    EXPECT_TRUE(Tables().TablID.Visible());
    EXPECT_FALSE(Tables().TablDan.Visible());
}

// The optimal and ideal runs keep the data in a copy in the program's own
// temporary folder, writing no file of the user's; leaving then asks.
TEST_F(DrawingCompanionsTest, RunsThatKeepTheDataFirstWriteOnlyTheirOwnCopy) {
    Start();
    const std::string drawing = Bytes(File("SampleMine.grh"));
    const std::string copy = DataWindowController().RunCopyFile();
    ASSERT_NE(ExtractFilePath(File("SampleMine.grh")), ExtractFilePath(copy));
    messages.AllowAny();
    for (const char* run : {"Rasc_OR", "Rasc_IR"}) {
        TypeIntoCell(Tables().TablDan, PageNetwork, 15, run);
        DataCommand(run, nullptr);
        EXPECT_NE(std::string::npos, Bytes(copy).find(run)) << run;
    }
    EXPECT_EQ(drawing, Bytes(File("SampleMine.grh")));
    messages.AllowAny(false);
    messages.Expect(mrNo, "Сохранить данные?");
    Trigger("New1");
}

// The report the session's "Да" saved comes back with its drawing; a library
// edited after the session was saved is asked about at its end.
TEST_F(DrawingCompanionsTest, SessionEndKeepsTheReportAndAsksAboutTheLibraries) {
    TQuitStop quitStop;
    Start();
    TypeReport("Kept");
    TSessionEnd session;
    messages.Expect(mrYes, "Сохранить данные?");
    p->IDrawWinForm->CommitData(session);
    Open("SampleMine.grh");
    EXPECT_EQ("Kept", FromQString(Report().Editor()->toPlainText()));
    p->IDrawWinForm->CommitData(session);
    // A key that changed no cell is nothing to save.
    FanLibrary().Grid.Modified = true;
    p->IDrawWinForm->CommitData(session);
    DeviceLibrary().Grid.SetCells(0, FirstDataRow, "771");
    DeviceLibrary().Grid.Modified = true;
    messages.Expect(mrYes, "Сохранить изменения?");
    QEvent quit(QEvent::Quit);
    QApplication::sendEvent(qApp, &quit);
    quitStop.Release();
    EXPECT_EQ("771;", Bytes(File("RvVU.bib")).substr(0, 4));
}

// Every document save over a file the program did not read or write asks
// "OK для перезаписи ...": "Нет" and "Отмена" keep its bytes, "Да" replaces
// them; a save that fails says why in Russian.
TEST_F(DrawingCompanionsTest, EveryDocumentSaveAsksBeforeReplacingAFileItDoesNotKnow) {
    Start();
    Tables().BuildTablID('H');
    TIDrawWin& w = W();
    TFOtchetRE& report = Report();
    TCalcOptions& options = DataWindowController().CalcContext().CalcOptions;
    using TSave = std::function<void(const std::string&)>;
    const std::vector<std::pair<const char*, TSave>> saves = {
        {"ForeignPlan.grh", [&](auto& f) { w.SaveDrawing(f); }},
        {"Foreign.id", [&](auto& f) { SaveIdTable(f, Tables(), options); }},
        {"Foreign.rev", [&](auto& f) { SaveReverseData(f, Tables()); }},
        {"Foreign.bib", [&](auto& f) { WriteLibraryFile(f, FanLibrary().Grid); }},
        {"Foreign.uo",
         [&](auto& f) { w.SymbolEditor.SymbolFileName = f, w.SymbolEditor.FUOFileSaveClick(); }},
        {"Foreign.rtf", [&](auto& f) { report.SetReportFileName(f), report.FileSave(); }},
        {"Foreign.jpg", [&](auto& f) { SaveJpegFile(TBitmap32(4, 4), f); }},
        {"Foreign.veltor", [&](auto& f) { w.WriteVeltorText(f); }},
    };
    for (const auto& [name, save] : saves)
        for (int answer : {mrNo, mrCancel, mrYes}) {
            const std::string file = File(name), foreign = "not the program's";
            if (answer == mrNo) {
                ASSERT_TRUE(std::ofstream(file, std::ios::binary) << foreign);
            }
            messages.Expect(answer, "OK для перезаписи " + file);
            if (answer == mrNo && ExtractFileExt(file) == ".rtf") dialogs.Answer(std::nullopt);
            save(file);
            EXPECT_EQ(answer != mrYes, Bytes(file) == foreign) << name << " " << answer;
        }
    const std::string missing = File("missing/Plan.grh");
    messages.Expect(mrOk, "Не удалось записать файл " + missing + ": нет такой папки или файла");
    EXPECT_FALSE(W().SaveDrawing(missing));
}

} // namespace
} // namespace arv::test
