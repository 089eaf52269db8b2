// The explorer's commands on tasks and routes: a fire where the plan says,
// the route windows' rows filled, built, picked from the plan and edited by
// branches excluded on the plan.
#include "app/tests/explorer/Commands.h"

#include "app/tests/MouseEvents.h"
#include "document/Branch.h"
#include "document/WindowHost.h"
#include "platform/qt/GridView.h"
#include "routes/RouteWindows.h"
#include "routes/ui/RouteFormWindow.h"

#include <QComboBox>

namespace arv::explore {

// A PLA position typed into a branch's row of the panel (0: none), then
// "Пожар в выработке" in that branch.
void FireAt(TSession& s) {
    PlaPosition(s);
    s.Trigger("Zad_Pojar");
}

namespace {

routes::TRouteFormWindow* CurrentCell(int col, int row) {
    routes::TRouteFormWindow* form = routes::RouteFormWindow();
    if (!form || col >= form->Form().InfoWayPeople.ColCount() ||
        row >= form->Form().InfoWayPeople.RowCount())
        return nullptr;
    form->InfoWayPeople()->setCurrentIndex(form->InfoWayPeople()->FromGrid(col, row));
    QApplication::processEvents();
    return form;
}

// A cell of the route window filled by "Выбрать ветвь на схеме": the tool,
// then a click on a branch of the plan.
void PickOnPlan(TSession& s, int col, int row) {
    if (!CurrentCell(col, row)) return;
    s.Trigger("ToolChoose");
    if (TGBranch* b = SomeBranch(s)) test::Click(Plan(s), Middle(s, *b));
    QApplication::processEvents();
}

// A cell with the window's drop-down: one of its items chosen.
void ChooseInCell(TSession& s, int col, int row) {
    routes::TRouteFormWindow* form = CurrentCell(col, row);
    auto* combo = form ? form->findChild<QComboBox*>("ComboBox1") : nullptr;
    const int k = s.Int(0, 4);
    if (!combo || !combo->isVisible() || combo->count() == 0) return;
    combo->setCurrentIndex(k % combo->count());
    emit combo->activated(k % combo->count());
    QApplication::processEvents();
}

} // namespace

// A route window opened and its first row filled as the user fills it: the
// miners' start picked on the plan, the kind of way out chosen and, for a
// node of the plan, the node's branch picked; the rescue team's number
// chosen, its start and target picked. Then "Построить маршрут".
void BuildRoute(TSession& s) {
    const bool miners = s.Pick({"WayWorker", "WayVGSH"}) == "WayWorker";
    s.Trigger(miners ? "WayWorker" : "WayVGSH");
    if (miners) {
        PickOnPlan(s, 0, 1);
        ChooseInCell(s, 2, 1);
        PickOnPlan(s, 3, 1);
    } else {
        ChooseInCell(s, 0, 1);
        PickOnPlan(s, 1, 1);
        PickOnPlan(s, 2, 1);
    }
    if (CurrentCell(miners ? 2 : 0, 1)) s.Trigger("ToolCreate");
}

// "Выбрать ветвь на схеме" for a cell of the route window's first rows.
void RoutePick(TSession& s) {
    const int col = s.Int(0, 3), row = s.Int(1, 2);
    PickOnPlan(s, col, row);
}

// "Редактировать маршрут" and a branch of the route drawn on the plan
// clicked to be excluded (or any branch, where none is drawn): the route is
// built again around it.
void RouteExclude(TSession& s) {
    s.Trigger("ToolEdit");
    const std::vector<int32_t>& route = WindowState().RouteBranches;
    const int k = s.Int(0, 40);
    TGBranch* picked = nullptr;
    for (int32_t i = 0; i < Doc(s).Count() && !route.empty(); ++i)
        if (TGBranch* b = Doc(s).BranchAt(i); b && b->number == route[k % route.size()]) picked = b;
    if (!picked) picked = SomeBranch(s);
    if (picked) test::Click(Plan(s), Middle(s, *picked));
    QApplication::processEvents();
    s.Trigger("BSelect");
}

// A fire, then a route of that fire built in a route window: twice in a
// sequence it is fire, route, another fire, route.
void FireRoute(TSession& s) {
    FireAt(s);
    BuildRoute(s);
}

// A route built for a fire, then a fire elsewhere with the route window
// left open: the window is the first fire's.
void FireRouteThenFire(TSession& s) {
    FireRoute(s);
    FireAt(s);
}

} // namespace arv::explore
