/*
 * Runs one route search over the mine network and writes its result into the current row of a
 * route table. SearchMineRoute clears the per-search exclusions and counts the included branches
 * to size a time or length graph. It then maps the begin or end node of the start branch into the
 * graph and calls the finder chosen by targetKind, collecting the result in a TRouteOutcome.
 * WriteRouteRow turns that outcome into route, time and length texts in the columns RouteColumns
 * picks for the route kind. The FindMineRoute overloads join the two; the second builds its
 * context from the program-wide calculation and route state.
 */
#include "routes/RouteDriver.h"

#include "calc/model/ModGrid.h"
#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"
#include "routes/SpeedTables.h"

namespace arv::routes {

// Fields are Route, Time, Length, StartNode. Rescue tables use columns 5, 4 and 3 and write no
// start node (-1). Every other route kind uses 6, 5 and 4 and appends the start node to column 1.
TRouteColumns RouteColumns(int routeKind) {
    if (routeKind == RouteKindRescue) return {5, 4, 3, -1};
    return {6, 5, 4, 1};
}

TRouteOutcome SearchMineRoute(const TRouteNetwork& network, const TRescueParams& rescue,
                              TRouteExclusions& exclusions, int32_t startBranch, int fromEnd,
                              int targetKind, int32_t target, int routeKind, int graphKind) {
    TRouteOutcome outcome;
    outcome.TargetKind = targetKind;
    // Smoke found by an earlier search says nothing about this one.
    exclusions.ExcludedRouteBranches2.clear();
    if (routeKind == RouteKindRescue && RescueTableIndex(rescue, false) > RescueTableCount) {
        // No speed table exists for these choices in either direction: one
        // message instead of one per working, and no route.
        ShowMessage(graphKind == GraphKindTime
                        ? Ru("Ошибка! VGSCH_speed_Edge: выход за размеры массива")
                        : Ru("Ошибка! VGSCH_speed: выход за размеры массива"));
        return outcome;
    }
    // n counts only branches 1 to LastBranch that the network includes, and is passed to the graph
    // factory.
    int32_t n = 0;
    for (int32_t b = 1; b <= network.LastBranch(); ++b)
        if (network.Included(b)) ++n;
    // The time graph is built for the given routeKind; the length graph is built the same way for
    // every kind.
    auto graph = graphKind == GraphKindTime
                     ? TKestrum_Graph::CreateTimed(network, rescue, exclusions, n)
                     : TKestrum_Graph::Create(network, rescue, exclusions, n);
    if (graphKind == GraphKindTime)
        graph->BuildTimeGraph(routeKind);
    else
        graph->BuildLengthGraph();
    const int32_t startNode =
        fromEnd == 0 ? network.BeginNode(startBranch) : network.EndNode(startBranch);
    // A negative index means the start node has no node in the graph, so the unfound outcome is
    // returned and the row shows the no-route text.
    const int32_t start = graph->NodeIndex(startNode);
    if (start < 0) return outcome;

    // d is the finder's best value: minutes on a time graph, metres on a length graph, as the
    // assignments below show.
    double d;
    switch (targetKind) {
    case TargetFreshAir:
        d = graph->FindRouteToFreshAir(start, target, routeKind);
        break;
    case TargetSurface:
        d = graph->FindRouteToSurface(start, target, routeKind);
        break;
    case TargetChosenNode:
        d = graph->FindRouteToChosenNode(start, target, routeKind);
        break;
    case TargetNode:
        d = graph->FindRouteToNode(start, target, routeKind);
        break;
    // An unknown target kind searches nothing and returns the unfound outcome.
    default:
        return outcome;
    }
    // Only a Found value of exactly 1 counts as a route; any other value is treated as no route.
    if (graph->Found != 1) return outcome;
    outcome.Found = true;
    // NodeMap turns the graph index back into the network node number that the table shows.
    outcome.StartNode = graph->NodeMap[start];
    outcome.Branches = graph->BestPathBranches;
    // A start already where the route leads has nothing to walk and nothing
    // to time.
    if (outcome.Branches.empty()) return outcome;
    // On a time graph the time is d and the length is measured along the path; on a length graph
    // the length is d and the time is worked out afterwards by the team or miners' calculation.
    if (graphKind == GraphKindTime) {
        outcome.Time = d;
        outcome.Length = graph->PathLength();
    } else {
        outcome.Length = d;
        outcome.Time = routeKind == RouteKindRescue ? graph->CalcRescueTravelTime()
                                                    : graph->CalcPeopleTravelTime();
    }
    return outcome;
}

// Joins numbers with commas and no spaces: {12, 7, 30} gives "12,7,30", and an empty list gives an
// empty string. RenumberedRouteText and FillMasWay read this form back.
std::string RouteText(const std::vector<int32_t>& branches) {
    std::string text;
    for (size_t i = 0; i < branches.size(); ++i) {
        if (i) text += ',';
        text += IntToStr(branches[i]);
    }
    return text;
}

// Rounds to whole minutes, so 12.6 shows as "13 мин".
std::string TimeText(double minutes) {
    return IntToStr(Round(minutes)) + Ru(" мин");
}

std::string LengthText(double metres) {
    return FloatToStr(metres) + Ru(" м");
}

// Each fixed text is built once and returned by reference, so IsArrivalText and FillMasWay compare
// table cells against the same strings.
const std::string& NoRouteText() {
    static const std::string text = Ru("Путь не найден");
    return text;
}

const std::string& AlreadyThereText() {
    static const std::string text = Ru("Отделение уже у выработки");
    return text;
}

const std::string& AtSurfaceText() {
    static const std::string text = Ru("Начальный узел на поверхности");
    return text;
}

const std::string& AtChosenBranchText() {
    static const std::string text = Ru("Начальный узел у выбранной ветви");
    return text;
}

// Only the three arrival texts match; the no-route text is not one of them.
bool IsArrivalText(const std::string& text) {
    return text == AlreadyThereText() || text == AtSurfaceText() || text == AtChosenBranchText();
}

namespace {
// Rescue routes always get the team-at-working text. Miners' routes get the surface text for
// TargetSurface and the chosen-branch text for every other target kind.
const std::string& ArrivalText(int routeKind, int targetKind) {
    if (routeKind == RouteKindRescue) return AlreadyThereText();
    return targetKind == TargetSurface ? AtSurfaceText() : AtChosenBranchText();
}
} // namespace

void WriteRouteRow(TModGrid& table, int routeKind, const TRouteOutcome& outcome) {
    const TRouteColumns cols = RouteColumns(routeKind);
    // The row written is the table's current row, so the caller must select it before the search.
    const int row = table.Row();
    if (!outcome.Found) {
        table.SetCells(cols.Route, row, NoRouteText());
        // The length and time of an earlier route would read as this one's.
        table.SetCells(cols.Time, row, "");
        table.SetCells(cols.Length, row, "");
        return;
    }
    if (outcome.Branches.empty()) {
        // "0 м" in "0 мин" beside an empty route would read as a route that
        // was not built.
        table.SetCells(cols.Route, row, ArrivalText(routeKind, outcome.TargetKind));
        table.SetCells(cols.Time, row, "");
        table.SetCells(cols.Length, row, "");
    } else {
        table.SetCells(cols.Route, row, RouteText(outcome.Branches));
        table.SetCells(cols.Time, row, TimeText(outcome.Time));
        table.SetCells(cols.Length, row, LengthText(outcome.Length));
    }
    // Only non-rescue tables have a start-node column. The node is appended in brackets to what
    // the cell holds, so "Из начального " becomes "Из начального (42)". An unfound route returns
    // earlier and appends nothing.
    if (cols.StartNode >= 0)
        table.SetCells(cols.StartNode, row,
                       table.Cells(cols.StartNode, row) + "(" + IntToStr(outcome.StartNode) + ")");
}

void FindMineRoute(TRouteSearchContext& context, int32_t startBranch, int fromEnd, int targetKind,
                   int32_t target, int routeKind, int graphKind) {
    TRouteExclusions scratch;
    // Without shared exclusions a local set is used: the search still runs, but nothing it records
    // outlives the call.
    TRouteExclusions& exclusions = context.Exclusions ? *context.Exclusions : scratch;
    const TRouteOutcome outcome =
        SearchMineRoute(context.Network, context.Rescue, exclusions, startBranch, fromEnd,
                        targetKind, target, routeKind, graphKind);
    // Rescue routes go to the saver table and all others to the people table. With a null table
    // the search runs but nothing is shown.
    TModGrid* table = routeKind == RouteKindRescue ? context.SaverTable : context.PeopleTable;
    if (table) WriteRouteRow(*table, routeKind, outcome);
}

void FindMineRoute(int32_t startBranch, int fromEnd, int targetKind, int32_t target, int routeKind,
                   int graphKind) {
    TRouteState& state = RouteState();
    TRouteSearchContext context;
    // The network is read from the calculation again on each call, so a route follows the current
    // results.
    context.Network = TRouteNetwork::FromCalc(Calc());
    context.Rescue = state.Rescue;
    context.Exclusions = &state.Exclusions;
    context.PeopleTable = state.PeopleRouteTable;
    context.SaverTable = state.SaverRouteTable;
    FindMineRoute(context, startBranch, fromEnd, targetKind, target, routeKind, graphKind);
}

} // namespace arv::routes
