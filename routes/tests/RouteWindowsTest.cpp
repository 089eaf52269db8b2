// The route windows driven as the tool bar and the tables drive them, over a
// host that stands in for the main window.
#include "routes/RouteWindows.h"
#include "calc/files/NetworkDataText.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/testing/RecordingOpener.h"
#include "platform/testing/ScriptedServices.h"
#include "platform/testing/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <iterator>

namespace arv::routes {
namespace {

// Implements the window host from plain fields: getters return what a test set, and setters store
// their argument or bump a counter, so each test can check what the route windows asked of the
// main window.
class TFakeHost : public IRouteWindowHost {
public:
    // FireMode sets emergencyMode to 3 together with the burning branch and its position; the
    // getters hand these back unchanged.
    int32_t emergencyMode = 0, fireBranch = 0, plaPosition = 0;
    std::string fireName;
    // CurrentBranch writes number, name and position even when isBranch is false, so a caller must
    // check its return before trusting them.
    bool isBranch = false;
    int32_t branchNumber = 0, branchPla = 0;
    std::string branchName;
    // Only the latest SetRouteDisplay call is kept, so tests see the route now on the plan, not
    // earlier ones.
    bool show = false;
    std::vector<int32_t> shown;
    // Counters rather than flags, so a test can check how often a call came, e.g. one
    // ShowMainWindow per plan pick.
    int redraws = 0, modified = 0, mainShown = 0;
    // Starts at 1; ToolEditClick is expected to move it to 21 and a plan pick of an excluded
    // branch to bring it back to 1.
    int32_t toolMode = 1;
    // Only their setters change these; closing a route window is expected to leave both true.
    bool msxPla = false, plaSchemeShown = false;
    std::string plaFolder;

    int32_t EmergencyMode() override { return emergencyMode; }
    int32_t FireBranchNumber() override { return fireBranch; }
    std::string FireBranchName() override { return fireName; }
    int32_t CurrentPlaPosition() override { return plaPosition; }
    // The three out-parameters mirror the fields the fixture's CurrentBranch helper sets.
    bool CurrentBranch(int32_t& number, std::string& name, int32_t& pla) override {
        number = branchNumber;
        name = branchName;
        pla = branchPla;
        return isBranch;
    }
    void SetRouteDisplay(bool s, const std::vector<int32_t>& b) override {
        show = s;
        shown = b;
    }
    void RedrawPlan() override { ++redraws; }
    void SetDrawingModified() override { ++modified; }
    void SetToolMode(int32_t mode) override { toolMode = mode; }
    void ShowMainWindow() override { ++mainShown; }
    bool MsxPlaChecked() override { return msxPla; }
    void SetMsxPlaChecked(bool c) override { msxPla = c; }
    void SetPlaSchemeShown(bool s) override { plaSchemeShown = s; }
    std::string PlaFolder() override { return plaFolder; }
};

// Counts each window call; normal is true after ShowNormal and false after Minimise, so a test can
// tell whether the window came back after a plan pick.
class TFakeView : public IRouteFormView {
public:
    // stored counts StoreLayout calls, which the layout test expects once per close.
    int minimised = 0, shown = 0, focused = 0, stored = 0;
    bool normal = false;
    void Minimise() override {
        ++minimised;
        normal = false;
    }
    void ShowNormal() override {
        ++shown;
        normal = true;
    }
    void FocusTable() override { ++focused; }
    void Refresh() override {}
    void StoreLayout() override { ++stored; }
};

// Workings, all level and full height:
//
//   (1)--b1 100--(2)--b2 100--(3)--b3 50--(4)
//                 | \                     |
//        b6 40    |  b4 120--(5)--b5 120--+
//                (7)
//
// Surface nodes 1 and 4; b6 (7 -> 2) is the face the miners leave.
struct RouteWindowsTest : ::testing::Test {
    // Each test gets its own folder; savedDir is read before the constructor body changes the
    // program folder, so the destructor can restore it.
    std::filesystem::path dir = test::MakeTestFolder();
    std::string savedDir = ProgramDir();
    test::TScriptedMessages messages;
    TFakeHost host;
    TFakeView view;
    TCalcContext calc;
    // Members are built in declaration order, so calc exists before the tables built from it and
    // everything passed to w exists before w.
    TNetworkTables t{calc};
    TRouteState state;
    TRouteWindows w{host, t, calc, state};
    // Counts FreeFormView calls made when a route window closes.
    int viewsFreed = 0;

    RouteWindowsTest() {
        SetProgramDir(dir.string());
        // Every form gets the same fake view, so its counters add up across all windows opened in
        // one test.
        w.CreateFormView = [this](TRouteForm&) { return &view; };
        w.FreeFormView = [this](TRouteForm&) { ++viewsFreed; };
        Branch(1, 1, 2, 100);
        Branch(2, 2, 3, 100);
        Branch(3, 3, 4, 50);
        Branch(4, 2, 5, 120);
        Branch(5, 5, 4, 120);
        Branch(6, 7, 2, 40);
        // The surface list is filled from index 1 with nodes 1 and 4, matching the diagram above.
        calc.SurfaceNodeList[1] = 1;
        calc.SurfaceNodeList[2] = 4;
        calc.SurfaceNodeCount = 2;
    }
    // Puts the program folder back so later tests do not read this test's settings file.
    ~RouteWindowsTest() override { SetProgramDir(savedDir); }
    // The branch number is the array index; only begin node, end node and length are set.
    void Branch(int b, int from, int to, double length) {
        calc.BranchBeginNode[b] = from;
        calc.BranchEndNode[b] = to;
        calc.BranchLength[b] = length;
    }
    // Branch 3, named "Штрек", burns at the given position; the miners' window heading in the
    // second test shows all three.
    void FireMode(int32_t position) {
        host.emergencyMode = 3;
        host.fireBranch = 3;
        host.fireName = Ru("Штрек");
        host.plaPosition = position;
    }
    // branchName is left as it was; only number, position and the flag change.
    void CurrentBranch(int32_t number, int32_t pla) {
        host.isBranch = true;
        host.branchNumber = number;
        host.branchPla = pla;
    }
    // Both the miners' and the rescue window keep their rows in InfoWayPeople; this dereferences
    // Form(), so it needs an open window.
    TModGrid& Table() { return w.Form()->InfoWayPeople; }
    std::string Cell(int col, int row) { return Cp1251ToUtf8(Table().Cells(col, row)); }
    // Returns a copy, so a test can compare the tools before and after a call.
    std::array<bool, RouteToolCount> Tools() { return w.ToolEnabled; }
    // Tools enabled, by name.
    std::vector<std::string> EnabledTools() {
        // Names come in tool index order, so every expected Names list must follow that order.
        std::vector<std::string> names;
        for (int i = 0; i < RouteToolCount; ++i)
            if (w.ToolEnabled[i]) names.push_back(RouteToolName(i));
        return names;
    }
    // Moving the current cell is what drives tool states and the drop-down, as the tests below
    // rely on.
    void Select(int col, int row) { Table().SetCurrent(col, row); }
};

using Names = std::vector<std::string>;

TEST_F(RouteWindowsTest, OpeningOutsideFireModeNeedsAPositionWithStoredRoutes) {
    // With no branch current there is no position, so the window does not open.
    messages.Expect(mrOk, "Для выбранного объекта отсутствует позиция ПЛА");
    w.WayWorkerClick();
    // A branch whose position is 0 counts as having none.
    CurrentBranch(4, 0);
    messages.Expect(mrOk, "Для выбранного объекта отсутствует позиция ПЛА");
    w.WayWorkerClick();
    // Position 9 exists but has no stored rows yet, and outside fire mode nothing can be built.
    CurrentBranch(4, 9);
    messages.Expect(mrOk, "Для позиции ПЛА № 9 маршруты не сформированы. Построение маршрутов "
                          "осуществляется только в режиме \"Пожар\"");
    w.WayWorkerClick();
    EXPECT_EQ(nullptr, w.Form());
    EXPECT_EQ(0, state.RouteKind);
    // Rescue routes are looked for in their own table.
    t.TempTableM.SetCells(0, 1, "9");
    // Any one message is accepted here; its text is not checked.
    messages.Expect(mrOk);
    w.WayVGSHClick();
    EXPECT_EQ(nullptr, w.Form());

    // Stored cells sit one column right of the window's: stored column 1 shows in window column 0,
    // stored column 7 in column 6, column 0 holding the position.
    t.TempTableM.SetCells(1, 1, Ru("6 Лава"));
    t.TempTableM.SetCells(7, 1, "6,1");
    w.WayWorkerClick();
    ASSERT_NE(nullptr, w.People());
    EXPECT_EQ(1, state.RouteKind);
    EXPECT_EQ(&Table(), state.PeopleRouteTable);
    EXPECT_EQ(9, w.Form()->PlaPosition);
    EXPECT_EQ("Позиция ПЛА № 9", Cp1251ToUtf8(w.Form()->TextMain));
    EXPECT_EQ((Names{"ToolView", "ToolWayOpen", "ToolWayClose"}), EnabledTools());
    EXPECT_TRUE(view.normal);
    EXPECT_EQ("6 Лава", Cell(0, 1));
    EXPECT_EQ("6,1", Cell(6, 1));
    // One stored row still gives the heading and two rows.
    EXPECT_EQ(3, Table().RowCount());
    EXPECT_EQ(1, Table().FixedRows());
}

TEST_F(RouteWindowsTest, MinersRouteBuiltEditedStoredAndFoundAgain) {
    FireMode(7);
    w.WayWorkerClick();
    ASSERT_NE(nullptr, w.People());
    // The heading joins branch number, name, position and mode with fixed spacing; the exact text
    // is checked.
    EXPECT_EQ("Ветвь 3  Штрек             Позиция ПЛА №7   Пожар",
              Cp1251ToUtf8(w.Form()->TextMain));
    // The buttons that fire mode opens with.
    EXPECT_EQ((Names{"ToolChoose", "ToolList", "ToolTrash", "ToolWayOpen", "ToolWayClose"}),
              EnabledTools());

    // The start branch picked on the plan.
    Select(0, 1);
    // Choosing the start waits for a plan pick: the window is minimised and the main window shown.
    w.ToolChooseClick();
    EXPECT_EQ(1, host.toolMode);
    EXPECT_EQ(1, w.RoutePickPending);
    EXPECT_EQ(1, view.minimised);
    EXPECT_EQ(1, host.mainShown);
    // An exclusion pick is refused until ToolEditClick has put the window in route-edit mode.
    EXPECT_FALSE(w.PlanRouteBranchExcluded(2)); // not in route-edit mode
    // The first pick writes "number name" into column 0 and restores the window; the second finds
    // nothing waiting.
    EXPECT_TRUE(w.PlanBranchPicked(6, Ru("Лава")));
    EXPECT_FALSE(w.PlanBranchPicked(6, Ru("Лава"))); // nothing waits any more
    EXPECT_EQ("6 Лава", Cell(0, 1));
    EXPECT_TRUE(view.normal);

    // The target from the drop-down over column 2.
    Select(2, 1);
    // Column 2 on an odd row opens the three target kinds; Create stays off until a target is
    // chosen.
    ASSERT_TRUE(w.Form()->ComboBox1.Visible);
    EXPECT_EQ(3u, w.Form()->ComboBox1.Items.size());
    EXPECT_FALSE(w.ToolEnabled[ToolCreate]);
    w.ComboBox1Change(0);
    EXPECT_FALSE(w.Form()->ComboBox1.Visible);
    EXPECT_EQ("ближайший узел поверхности", Cell(2, 1));
    // Moving the cell again recomputes the tools, and with start and target filled Create comes
    // on.
    Select(1, 1);
    EXPECT_TRUE(w.ToolEnabled[ToolCreate]);

    // By length: from node 7, b6 and b1 (140 m); from node 2, b1 (100 m).
    w.TypeWayGraphClick(1);
    // From node 7, b6 40 + b1 100 = 140 m, and 140 / 52.5 = 2.67 rounds to 3 min; the even row
    // starts at node 2, the end of b6.
    w.ToolCreateClick();
    EXPECT_EQ("Из начального (7)", Cell(1, 1));
    EXPECT_EQ("6,1", Cell(6, 1));
    EXPECT_EQ("140 м", Cell(4, 1));
    EXPECT_EQ("3 мин", Cell(5, 1)); // 140 / 52.5 = 2.67
    EXPECT_EQ("6 Лава", Cell(0, 2));
    EXPECT_EQ("ближайший узел поверхности", Cell(2, 2));
    EXPECT_EQ("Из конечного (2)", Cell(1, 2));
    EXPECT_EQ("1", Cell(6, 2));
    EXPECT_EQ("100 м", Cell(4, 2));
    // The cursor ends on the even row of the pair, and two spare rows follow it, giving five.
    EXPECT_EQ(2, Table().Row());
    EXPECT_EQ(5, Table().RowCount());
    EXPECT_TRUE(w.Form()->Modified);
    EXPECT_GE(host.modified, 1);
    EXPECT_TRUE(w.ToolEnabled[ToolView] && w.ToolEnabled[ToolEdit] && w.ToolEnabled[ToolSave]);
    // The route of the current row is on the plan.
    EXPECT_TRUE(host.show);
    // The plan shows the current row's route: row 2's "1".
    EXPECT_EQ((std::vector<int32_t>{1}), host.shown);

    // Branch 1 excluded on the plan: both rows rebuilt around it.
    messages.Expect(mrOk, "Выберите исключаемую ветвь");
    w.ToolEditClick();
    EXPECT_EQ(21, host.toolMode);
    EXPECT_TRUE(w.PlanRouteBranchExcluded(1));
    EXPECT_EQ(1, host.toolMode);
    EXPECT_EQ((std::vector<int32_t>{1}), state.Exclusions.ExcludedRouteBranches);
    EXPECT_EQ("6,2,3", Cell(6, 1));
    EXPECT_EQ("190 м", Cell(4, 1));
    EXPECT_EQ("2,3", Cell(6, 2));
    EXPECT_EQ((std::vector<int32_t>{2, 3}), host.shown);
    EXPECT_EQ(2, Table().Row());

    w.ToolSaveClick();
    // TempTableM starts with four empty rows; the pair is appended after them, keyed 7 in column
    // 0.
    ASSERT_EQ(2, t.TempTableM.RowCount() - 4); // appended after the four empty rows
    EXPECT_EQ("7", t.TempTableM.Cells(0, 4));
    EXPECT_EQ("6,2,3", t.TempTableM.Cells(7, 4));
    EXPECT_EQ("2,3", t.TempTableM.Cells(7, 5));

    // Stored is saved: closing asks nothing.
    w.ToolWayCloseClick();
    EXPECT_EQ(nullptr, w.Form());
    EXPECT_EQ(0, state.RouteKind);
    EXPECT_EQ(nullptr, state.PeopleRouteTable);
    EXPECT_EQ(Names{}, EnabledTools());
    EXPECT_TRUE(state.Exclusions.ExcludedRouteBranches.empty());
    EXPECT_FALSE(host.show);
    EXPECT_TRUE(host.msxPla && host.plaSchemeShown);
    EXPECT_EQ(1, viewsFreed);

    // Later, outside fire mode, on a branch of position 7.
    host.emergencyMode = 0;
    CurrentBranch(6, 7);
    w.WayWorkerClick();
    ASSERT_NE(nullptr, w.People());
    EXPECT_EQ("6,2,3", Cell(6, 1));
    EXPECT_EQ("Из начального (7)", Cell(1, 1));
    EXPECT_EQ("2,3", Cell(6, 2));
    EXPECT_EQ("Из конечного (2)", Cell(1, 2));
    Select(6, 1);
    w.ToolViewClick();
    EXPECT_EQ((std::vector<int32_t>{6, 2, 3}), host.shown);
    // Outside fire mode the table's cells open no building tools.
    EXPECT_EQ((Names{"ToolView", "ToolWayOpen", "ToolWayClose"}), EnabledTools());
}

// Choosing the team after start and target must still enable Create.
TEST_F(RouteWindowsTest, ChoosingTheTeamLastMakesTheRouteBuildable) {
    FireMode(4);
    w.WayVGSHClick();
    ASSERT_NE(nullptr, w.Saver());
    Table().SetCells(1, 1, Ru("1 Ствол"));
    Table().SetCells(2, 1, Ru("5 Штрек"));
    Select(1, 1);
    Select(0, 1);
    ASSERT_TRUE(w.Form()->ComboBox1.Visible);
    // Picked from the list, not left by moving the focus elsewhere.
    w.ComboBox1Change(2);
    EXPECT_EQ("3", Cell(0, 1));
    const Names enabled = EnabledTools();
    EXPECT_NE(enabled.end(), std::find(enabled.begin(), enabled.end(), "ToolCreate"));
}

TEST_F(RouteWindowsTest, RescueRouteFromTheEndNodeOfItsStartBranch) {
    FireMode(4);
    w.WayVGSHClick();
    ASSERT_NE(nullptr, w.Saver());
    // RouteKind is 2 for the rescue window and 1 for the miners'.
    EXPECT_EQ(2, state.RouteKind);
    // The window can be brought back and closed from the tool bar; the
    // table's cells enable the rest.
    EXPECT_EQ((Names{"ToolWayOpen", "ToolWayClose"}), EnabledTools());
    EXPECT_EQ(3, Table().RowCount());
    // The team number from the drop-down over column 0.
    Select(1, 1);
    Select(0, 1);
    ASSERT_TRUE(w.Form()->ComboBox1.Visible);
    // The team list ends with "5".
    EXPECT_EQ("5", w.Form()->ComboBox1.Items.back());
    // Leaving the drop-down with item 1 also writes its team, "2".
    w.ComboBox1Exit(1);
    EXPECT_EQ("2", Cell(0, 1));
    Select(1, 1);
    EXPECT_EQ((Names{"ToolChoose", "ToolList", "ToolWayOpen", "ToolWayClose"}), EnabledTools());
    // Missing target.
    Table().SetCells(1, 1, Ru("1 Ствол"));
    // A start without a target is refused with one message and nothing is built.
    messages.Expect(mrOk, "Проверьте правильность заполнения полей");
    w.ToolCreateClick();
    // From node 2, the end of b1, to branch 5 (its begin node 5: 120 m).
    Table().SetCells(2, 1, Ru("5 Штрек"));
    w.TypeWayGraphClick(1);
    // From node 2, the end of b1, to branch 5's begin node 5 over b4: 120 m; the rescue table has
    // the route in column 5, time in 4, length in 3.
    w.ToolCreateClick();
    EXPECT_EQ("4", Cell(5, 1));
    EXPECT_EQ("120 м", Cell(3, 1));
    EXPECT_EQ((std::vector<int32_t>{4}), host.shown);
    EXPECT_TRUE(w.ToolEnabled[ToolView] && w.ToolEnabled[ToolEdit] && w.ToolEnabled[ToolSave]);

    // Excluding b4: node 4 by b2 and b3 (150 m) beats node 5 by b5 (270 m).
    messages.Expect(mrOk, "Выберите исключаемую ветвь");
    w.ToolEditClick();
    w.PlanRouteBranchExcluded(4);
    EXPECT_EQ("2,3", Cell(5, 1));
    EXPECT_EQ("150 м", Cell(3, 1));
    w.ToolSaveClick();
    // FormClose returns true when the window closes.
    ASSERT_TRUE(w.FormClose());

    host.emergencyMode = 0;
    CurrentBranch(2, 4);
    w.WayVGSHClick();
    ASSERT_NE(nullptr, w.Saver());
    EXPECT_EQ("2", Cell(0, 1));
    EXPECT_EQ("1 Ствол", Cell(1, 1));
    EXPECT_EQ("5 Штрек", Cell(2, 1));
    EXPECT_EQ("2,3", Cell(5, 1));
    // A stored rescue route reloads as the heading and one row, not three rows as for miners.
    EXPECT_EQ(2, Table().RowCount()); // the heading and the one route
    // From node 2, where b2 begins, the team is already at the working: a
    // route is built in the fire's window only.
    ASSERT_TRUE(w.FormClose());
    FireMode(4);
    w.WayVGSHClick();
    ASSERT_EQ("1 Ствол", Cell(1, 1));
    // Branch 2 begins at node 2, the start, so there is no walk: the route cell gets a message and
    // length and time stay empty.
    Table().SetCells(2, 1, Ru("2 Штрек"));
    messages.Expect(mrOk, "Отделение уже у выработки");
    w.ToolCreateClick();
    EXPECT_EQ("Отделение уже у выработки||", Cell(5, 1) + "|" + Cell(3, 1) + "|" + Cell(4, 1));
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(RouteWindowsTest, StoringTwiceKeepsOneSetPerPositionAndOthersUntouched) {
    FireMode(3);
    // TempTableM holds one row for position 5 and one for position 3.
    t.TempTableM.SetRowCount(2);
    t.TempTableM.SetCells(0, 0, "5");
    t.TempTableM.SetCells(1, 0, "other");
    t.TempTableM.SetCells(0, 1, "3");
    t.TempTableM.SetCells(1, 1, "old");
    w.WayWorkerClick();
    EXPECT_EQ("old", Cell(0, 1));
    Table().SetCells(0, 1, "new");
    Table().SetCells(0, 2, "new2");
    // The second save replaces the rows of position 3 rather than adding more; position 5's row
    // keeps its place.
    w.ToolSaveClick();
    w.ToolSaveClick();
    ASSERT_EQ(3, t.TempTableM.RowCount());
    EXPECT_EQ("other", t.TempTableM.Cells(1, 0));
    EXPECT_EQ("new", t.TempTableM.Cells(1, 1));
    EXPECT_EQ("new2", t.TempTableM.Cells(1, 2));
    EXPECT_EQ("3", t.TempTableM.Cells(0, 2));
}

TEST_F(RouteWindowsTest, LoadingGivesThreeRowsAndDropsWhatWasShownBefore) {
    FireMode(3);
    w.WayWorkerClick();
    // Fills column 6 on rows 1 to 6 so the test can see LoadPLA clear them.
    for (int r = 1; r < 7; ++r) {
        Table().SetRowCount(r + 1);
        Table().SetCells(6, r, "9");
    }
    // Loading cuts the table back to three rows; growing it again shows the dropped rows were
    // emptied.
    w.LoadPLA(RouteFormPeople, 3);
    EXPECT_EQ(3, Table().RowCount());
    Table().SetRowCount(7);
    for (int r = 1; r < 7; ++r) EXPECT_EQ("", Cell(6, r)) << r;
    // Closing may ask questions; any answer is accepted.
    messages.AllowAny();
    w.FormClose();
    w.WayVGSHClick();
    EXPECT_EQ(3, Table().RowCount());
    // Loading the other kind's table is no business of this window.
    w.LoadPLA(RouteFormPeople, 3);
    EXPECT_EQ(3, Table().RowCount());
}

TEST_F(RouteWindowsTest, CancelledCloseKeepsTheWindowAndItsTools) {
    FireMode(3);
    w.WayWorkerClick();
    w.Form()->Modified = true;
    const auto tools = Tools();
    // Cancel at the save question keeps the window, its Modified flag, its tools and the route
    // kind.
    messages.Expect(mrCancel, "Сохранить изменения в файл?");
    EXPECT_FALSE(w.FormClose());
    ASSERT_NE(nullptr, w.People());
    EXPECT_TRUE(w.Form()->Modified);
    EXPECT_EQ(tools, Tools());
    EXPECT_EQ(1, state.RouteKind);
    // Yes stores before closing.
    Table().SetCells(0, 1, "1 X");
    // Yes stores first, so the last TempTableM row is keyed 3.
    messages.Expect(mrYes, "Сохранить изменения в файл?");
    EXPECT_TRUE(w.FormClose());
    EXPECT_EQ("3", t.TempTableM.Cells(0, t.TempTableM.RowCount() - 1));
}

TEST_F(RouteWindowsTest, OpeningOneWindowClosesTheOtherOnlyWhenConfirmed) {
    FireMode(3);
    w.WayWorkerClick();
    // No to closing the miners' window keeps it, and the rescue window does not open.
    messages.Expect(mrNo, "Форма маршруты горнорабочих активна и будет закрыта. Закрыть?");
    w.WayVGSHClick();
    EXPECT_NE(nullptr, w.People());
    // Cancelled at its own save question, the miners' window stays alone.
    w.Form()->Modified = true;
    // Yes to closing, then Cancel at the miners' own save question keeps that window.
    messages.Expect(mrYes);
    messages.Expect(mrCancel, "Сохранить изменения в файл?");
    w.WayVGSHClick();
    EXPECT_NE(nullptr, w.People());
    messages.Expect(mrYes);
    // Yes to closing and No to saving closes it unsaved and opens the rescue window.
    messages.Expect(mrNo);
    w.WayVGSHClick();
    EXPECT_NE(nullptr, w.Saver());
    EXPECT_EQ(2, state.RouteKind);
    messages.Expect(mrYes, "Форма маршруты горноспасателей активна и будет закрыта. Закрыть?");
    w.WayWorkerClick();
    EXPECT_NE(nullptr, w.People());
}

TEST_F(RouteWindowsTest, ToolStatesFollowFireModeAndTheCellChosen) {
    // Switching group 3 on with no window open enables every tool.
    w.SetRouteToolState(3, true);
    EXPECT_EQ(RouteToolCount, static_cast<int>(EnabledTools().size()));
    // Outside fire mode the building groups go off but never on.
    w.SetRouteToolState(0, false);
    w.SetRouteToolState(5, false);
    w.SetRouteToolState(4, false);
    // With fire mode off the other groups only go off; switching group 2 on leaves just the tools
    // never turned off.
    w.SetRouteToolState(2, true);
    EXPECT_EQ((Names{"ToolChoose", "ToolList", "ToolCreate"}), EnabledTools());
    w.SetRouteToolState(3, false);

    FireMode(3);
    w.WayWorkerClick();
    w.SetRouteToolState(3, false);
    Table().SetRowCount(5);
    Table().SetCells(6, 3, "1");
    // An odd row with a route, column 3: choose, list, view, edit and save.
    Select(3, 3); // target branch, odd row with a route
    EXPECT_EQ((Names{"ToolChoose", "ToolList", "ToolView", "ToolEdit", "ToolSave"}),
              EnabledTools());
    // An even row with nothing filled enables no tool.
    Select(0, 4); // even row: no picking there
    EXPECT_EQ(Names{}, EnabledTools());
    Table().SetCells(0, 4, "1");
    Table().SetCells(2, 4, "x");
    // An even row with its own start and target enables Create alone.
    Select(5, 4);
    EXPECT_EQ((Names{"ToolCreate"}), EnabledTools());
    EXPECT_FALSE(w.Form()->ComboBox1.Visible);
    // The drop-down never appears on even rows.
    Select(2, 4); // the drop-down only on odd rows
    EXPECT_FALSE(w.Form()->ComboBox1.Visible);
}

TEST_F(RouteWindowsTest, CreatingOnAnEvenRowBuildsThePairFromTheOddRowAbove) {
    FireMode(3);
    w.WayWorkerClick();
    w.TypeWayGraphClick(1);
    Table().SetCells(0, 1, Ru("6 Лава"));
    Table().SetCells(2, 1, TargetKindTexts()[0]);
    Table().SetCells(6, 2, "stale");
    Select(4, 2);
    // From the even row the pair is built from the odd row above, and the stale route of row 2 is
    // overwritten.
    w.ToolCreateClick();
    EXPECT_EQ("6,1", Cell(6, 1));
    EXPECT_EQ("1", Cell(6, 2));
    EXPECT_EQ(5, Table().RowCount());
    // Building again over an existing pair keeps the row count.
    w.ToolCreateClick();
    EXPECT_EQ(5, Table().RowCount());
    EXPECT_EQ(2, Table().Row());
}

TEST_F(RouteWindowsTest, ChoosingOverAFilledCellAsksBeforeTheRouteIsLost) {
    FireMode(3);
    w.WayWorkerClick();
    Table().SetCells(0, 1, "6");
    Table().SetCells(6, 1, "6,1");
    Table().SetCells(6, 2, "1");
    Table().SetCells(6, 3, "keep");
    // Cells stored beyond the window's columns belong to their route.
    Table().SetCells(8, 1, "unseen");
    Table().SetCells(8, 3, "kept");
    Select(0, 1);
    // No keeps the route, sends focus back to the table and starts no plan pick.
    messages.Expect(mrNo, "Данные по маршруту будут уничтожены.Продолжить?");
    w.ToolChooseClick();
    EXPECT_EQ(0, w.RoutePickPending);
    EXPECT_EQ(1, view.focused);
    EXPECT_EQ("6,1", Cell(6, 1));
    messages.Expect(mrYes);
    // Yes clears both rows of the pair, including the unseen column 8, and leaves row 3 as it was.
    w.ToolChooseClick();
    EXPECT_EQ(1, w.RoutePickPending);
    EXPECT_EQ("", Cell(0, 1));
    EXPECT_EQ("", Cell(6, 1));
    EXPECT_EQ("", Cell(6, 2));
    EXPECT_EQ("keep", Cell(6, 3));
    EXPECT_EQ("", Cell(8, 1));
    EXPECT_EQ("kept", Cell(8, 3));
}

TEST_F(RouteWindowsTest, ViewingAndEditingWithoutARoute) {
    FireMode(3);
    w.WayWorkerClick();
    messages.Expect(mrOk, "Не построен маршрут");
    w.ToolViewClick();
    messages.Expect(mrOk, "Невозможно редактировать маршрут. Нет маршрута.");
    w.ToolEditClick();
    // Without a route, edit mode is not entered.
    EXPECT_FALSE(w.RouteEditMode());
    // The even row falls back to its odd row when viewing.
    Table().SetCells(6, 1, "4,5");
    // Viewing from an even row with no route of its own shows the odd row's route.
    Select(6, 2);
    w.ToolViewClick();
    EXPECT_EQ((std::vector<int32_t>{4, 5}), host.shown);
    EXPECT_TRUE(host.show);
    // "Путь не найден" is a route that shows nothing.
    Table().SetCells(6, 2, Ru("Путь не найден"));
    // The no-route text gives an empty branch list.
    w.ToolViewClick();
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(RouteWindowsTest, RouteTextsBecomeBranchLists) {
    // The no-route text clears the list and turns the display off.
    w.FillMasWay(Ru("Путь не найден"));
    EXPECT_TRUE(host.shown.empty() && !host.show); // the plan keeps its PLA colours
    // Spaces around pieces are trimmed; the order of the branches is kept.
    w.FillMasWay(" 12, 5,7 ");
    EXPECT_EQ((std::vector<int32_t>{12, 5, 7}), host.shown);
    // Texts from a damaged file: pieces that are no numbers are skipped.
    w.FillMasWay("3,,x,4,");
    EXPECT_EQ((std::vector<int32_t>{3, 4}), host.shown);
    w.FillMasWay("");
    EXPECT_TRUE(host.shown.empty());
    // A number too large for the branch type is skipped like any other bad piece.
    w.FillMasWay("99999999999999,8");
    EXPECT_EQ((std::vector<int32_t>{8}), host.shown);
}

TEST_F(RouteWindowsTest, BranchHeightsIgnoreNumbersOutsideTheArrays) {
    TModGrid& g = t.TablDan;
    g.SetRowCount(9);
    // Column 0 holds the branch number and column 20 the height; a decimal comma reads like a
    // point.
    const char* rows[][2] = {{"2", "1,5"},  {"3", "0.8"},   {"0", "7"},  {"-5", "7"},
                             {"3002", "7"}, {"99999", "7"}, {"abc", "7"}};
    for (int i = 0; i < 7; ++i) {
        g.SetCells(0, 2 + i, rows[i][0]);
        g.SetCells(20, 2 + i, rows[i][1]);
    }
    // Branch 4 had height 3; a row without a height sets it to 0.
    calc.BranchHeight[4] = 3;
    g.SetRowCount(10);
    g.SetCells(0, 9, "4"); // height not given
    RefreshBranchHeights(g, calc);
    EXPECT_DOUBLE_EQ(1.5, calc.BranchHeight[2]);
    EXPECT_DOUBLE_EQ(0.8, calc.BranchHeight[3]);
    EXPECT_DOUBLE_EQ(0, calc.BranchHeight[4]);
    EXPECT_DOUBLE_EQ(0, calc.BranchHeight[0]);
    // Branch 3002 is ignored, and index 3001 still reads 0.
    EXPECT_DOUBLE_EQ(0, calc.BranchHeight[3001]);
    // A short array is never written past.
    TCalcContext small;
    small.BranchHeight.resize(3);
    // A three-element array takes only branch 2; branch 3 would lie past its end.
    RefreshBranchHeights(g, small);
    EXPECT_DOUBLE_EQ(1.5, small.BranchHeight[2]);
}

TEST_F(RouteWindowsTest, WorkplaceListAndItsEmptyLastRow) {
    TModGrid& g = t.TablDan;
    g.SetRowCount(5);
    // TablDan keeps number in column 0, type in 3, name in 15 and people in 21.
    auto row = [&g](int r, const char* n, const char* type, const char* name, const char* people) {
        g.SetCells(0, r, n);
        g.SetCells(3, r, Ru(type));
        g.SetCells(15, r, Ru(name));
        g.SetCells(21, r, people);
    };
    row(2, "5", "ОЗ", "Лава 1", "24");
    row(3, "6", "=", "Лава 2", "18");
    row(4, "8", "ТЗ", "Забой", "3");
    TListPointModel list;
    list.FormActivate(g);
    // "=" rows are left out, so two faces plus the heading and an empty last row make four.
    ASSERT_EQ(4, list.List.RowCount());
    EXPECT_EQ("Лава 1", Cp1251ToUtf8(list.List.Cells(2, 1)));
    EXPECT_EQ("ТЗ", Cp1251ToUtf8(list.List.Cells(1, 2)));
    EXPECT_EQ("3", list.List.Cells(3, 2));
    EXPECT_EQ("", list.List.Cells(0, 3));
    // A second activation after the table lost a face leaves no stale row.
    row(4, "8", "", "Забой", "3");
    // The emptied type drops branch 8; the row it held is cleared, not left behind.
    list.FormActivate(g);
    EXPECT_EQ(3, list.List.RowCount());
    list.List.SetRowCount(4);
    EXPECT_EQ("", list.List.Cells(0, 2));

    FireMode(3);
    w.WayWorkerClick();
    int answered = 0;
    int pick = 2; // the empty last row
    // The modal list is replaced so the test picks a row and confirms.
    w.ShowListPointModal = [&](TListPointModel& l) {
        ++answered;
        l.List.SetCurrent(0, pick);
        return true;
    };
    Select(0, 1);
    w.ToolListClick();
    EXPECT_EQ(1, answered);
    // Picking the empty last row writes nothing into the start cell.
    EXPECT_EQ("", Cell(0, 1));
    pick = 1;
    w.ToolListClick();
    EXPECT_EQ("5 Лава 1", Cell(0, 1));
    // A filled cell opens no list.
    w.ToolListClick();
    EXPECT_EQ(2, answered);
}

TEST_F(RouteWindowsTest, StoredRowsSurviveTheDrawingsDataText) {
    FireMode(7);
    w.WayWorkerClick();
    // The start cell holds ';', which the record writer turns into ','.
    const char* cells[] = {"6 Лава;1", "Из начального (7)", "свежая струя", "", "140 м", "3 мин",
                           "6,1"};
    for (int c = 0; c < 7; ++c) Table().SetCells(c, 1, Ru(cells[c]));
    Table().SetCells(0, 2, Ru("6 Лава"));
    Table().SetCells(6, 2, Ru("Путь не найден"));
    w.ToolSaveClick();
    messages.AllowAny();
    w.FormClose();
    // Twice through the text: the second save writes what the first read.
    for (int round = 0; round < 2; ++round) {
        const std::string text = BuildNetworkDataText(t, calc);
        t.EmptyAllTables();
        ParseNetworkDataText(text, t, calc);
    }
    host.emergencyMode = 0;
    CurrentBranch(6, 7);
    w.WayWorkerClick();
    ASSERT_NE(nullptr, w.People());
    // ';' cannot live in a record; the writer makes it ','.
    EXPECT_EQ("6 Лава,1", Cell(0, 1));
    for (int c = 1; c < 7; ++c) EXPECT_EQ(cells[c], Cell(c, 1)) << c;
    EXPECT_EQ("Путь не найден", Cell(6, 2));
    // The stored pair reloads as three rows with both route cells as saved.
    EXPECT_EQ(3, Table().RowCount());
}

// The stored rows of a position, each up to its last filled cell.
std::vector<std::vector<std::string>> StoredRows(const TModGrid& g, const std::string& key) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        if (g.Cells(0, r) != key) continue;
        rows.emplace_back();
        for (int c = 0; c <= g.LastFilledCol(r); ++c) rows.back().push_back(g.Cells(c, r));
    }
    return rows;
}

TEST_F(RouteWindowsTest, SaveWritesStoredRowsBackAsTheyWereUnlessEmptied) {
    // Position 9 (kept from a fuzzing run): a row whose first cell is empty,
    // and one with two cells beyond the window's seven columns.
    std::ifstream in(std::string(ARV_ROUTES_TEST_DATA) +
                         "/fuzz/stored_routes/route-row-empty-first-cell-dropped-on-save.txt",
                     std::ios::binary);
    // Reads the whole file in binary, byte for byte.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    messages.AllowAny();
    ParseNetworkDataText(text, t, calc);
    const auto stored = StoredRows(t.TempTableM, "9");
    ASSERT_EQ(2u, stored.size());
    FireMode(9);
    w.WayWorkerClick();
    // The first stored row shows "3" at the start; the second has an empty first cell and "30"
    // next to it.
    EXPECT_EQ("3", Cell(0, 1));
    EXPECT_EQ("2,3,4", Cell(6, 1));
    EXPECT_EQ("", Cell(0, 2));
    EXPECT_EQ("30", Cell(1, 2));
    w.ToolSaveClick();
    // Saving unchanged rows must write them back as they were, both here and through the data
    // text.
    EXPECT_EQ(stored, StoredRows(t.TempTableM, "9"));
    TCalcContext otherCalc;
    TNetworkTables other{otherCalc};
    other.InitTables();
    ParseNetworkDataText(BuildNetworkDataText(t, calc), other, otherCalc);
    EXPECT_EQ(stored, StoredRows(other.TempTableM, "9"));

    // A row emptied in the window goes, its unseen cells with it; a row
    // stored with nothing in the window's columns stays.
    const int unseen = t.TempTableM.RowCount();
    t.TempTableM.SetRowCount(unseen + 1);
    t.TempTableM.SetCells(0, unseen, "9");
    t.TempTableM.SetCells(9, unseen, "x");
    w.LoadPLA(RouteFormPeople, 9);
    // Emptying all seven window cells of row 1 drops that stored row with its unseen cells; the
    // row with only column 9 stays.
    for (int c = 0; c < 7; ++c) Table().SetCells(c, 1, "");
    w.ToolSaveClick();
    EXPECT_EQ((std::vector<std::vector<std::string>>{stored[1],
                                                     {"9", "", "", "", "", "", "", "", "", "x"}}),
              StoredRows(t.TempTableM, "9"));
}

TEST_F(RouteWindowsTest, PlaDocumentNamesAndOpening) {
    // Spaces are removed for the first name, and the leading number gives the second.
    EXPECT_EQ((Names{"12Пожар.doc", "12.doc"}), [] {
        Names n;
        for (auto& s : PlaDocumentNames(Ru("12 Пожар"))) n.push_back(Cp1251ToUtf8(s));
        return n;
    }());
    // "12а Взрыв" gives three names, the second being the number with its letter; a name without a
    // number gives one.
    EXPECT_EQ(3u, PlaDocumentNames(Ru("12а Взрыв")).size());
    EXPECT_EQ("12" + Ru("а") + ".doc", PlaDocumentNames(Ru("12а Взрыв"))[1]);
    EXPECT_EQ(1u, PlaDocumentNames(Ru("Пожар")).size());

    test::TRecordingOpener opener;
    host.plaFolder = (dir / "pla").string();
    std::filesystem::create_directories(dir / "pla");
    w.ListPla.ListBoxPLA = {Ru("12а Взрыв")};
    // Nothing chosen, or no branch current: nothing happens.
    EXPECT_FALSE(w.BitBtnShowClick());
    w.ListPla.ItemIndex = 0;
    EXPECT_FALSE(w.BitBtnShowClick());
    CurrentBranch(3, 12);
    // No candidate file exists: the message names the first candidate and nothing is opened.
    messages.Expect(mrOk, "Файл " + Cp1251ToUtf8(host.plaFolder) +
                              "/12аВзрыв.doc не найден. Проверьте путь и наличие файла. "
                              "Проверьте соответствие имени файла и вида аварии.");
    EXPECT_FALSE(w.BitBtnShowClick());
    EXPECT_TRUE(opener.Opened().empty());
    // The task commands' name is found next.
    std::ofstream(dir / "pla" / "12а.doc") << "x";
    // Only the second candidate exists, so it is the one opened.
    EXPECT_TRUE(w.BitBtnShowClick());
    ASSERT_EQ(1u, opener.Opened().size());
    EXPECT_EQ(host.plaFolder + "/12" + Ru("а") + ".doc", opener.Opened()[0]);
    std::ofstream(dir / "pla" / "12аВзрыв.doc") << "x";
    // With the first name present but the opener failing, a message follows, yet the click still
    // returns true.
    opener.SetResult(false);
    messages.Expect(mrOk, "Проверьте наличие WinWord или файла " + Cp1251ToUtf8(host.plaFolder) +
                              "/12аВзрыв.doc");
    EXPECT_TRUE(w.BitBtnShowClick());
    EXPECT_EQ(2u, opener.Opened().size());
}

TEST_F(RouteWindowsTest, WindowLayoutComesFromAndGoesToTheSettingsFile) {
    {
        // The block closes the settings file before the window reads it.
        TIniFile ini(ProgramFile("Kestrum.ini"));
        ini.WriteInteger("WaySaver", "Width", 900);
        ini.WriteInteger("WaySaver", "ColWidths5", 300);
    }
    FireMode(3);
    w.WayVGSHClick();
    EXPECT_EQ(900, w.Form()->Width);
    // Values not in the file fall back to 480 high and 60 for column 0.
    EXPECT_EQ(480, w.Form()->Height);
    EXPECT_EQ(300, Table().ColWidths(5));
    EXPECT_EQ(60, w.Form()->ColWidths[0]);
    w.Form()->Height = 500;
    w.Form()->ColWidths[1] = 111;
    w.FormClose();
    // Closing stores the layout once and writes it to WaySaver; no WayPeople section is created.
    EXPECT_EQ(1, view.stored);
    TIniFile ini(ProgramFile("Kestrum.ini"));
    EXPECT_EQ(500, ini.ReadInteger("WaySaver", "Height", 0));
    EXPECT_EQ(111, ini.ReadInteger("WaySaver", "ColWidths1", 0));
    EXPECT_EQ(900, ini.ReadInteger("WaySaver", "Width", 0));
    EXPECT_FALSE(ini.SectionExists("WayPeople"));
}

TEST_F(RouteWindowsTest, BreathableAirDecidesWhetherWorkCanBeChosen) {
    FireMode(3);
    w.WayVGSHClick();
    w.RGWorkClick(2);
    // Atmosphere 0 disables the work choice but keeps the work already chosen; atmosphere 1
    // enables it again.
    w.RGAtmosoheraClick(0);
    EXPECT_FALSE(w.Form()->RGWorkEnabled);
    EXPECT_EQ(0, state.Rescue.Atmosphere);
    EXPECT_EQ(2, state.Rescue.Work);
    w.RGAtmosoheraClick(1);
    EXPECT_TRUE(w.Form()->RGWorkEnabled);
}

} // namespace
} // namespace arv::routes
