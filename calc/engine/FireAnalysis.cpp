/*
 * Runs the fire analysis of the data window. Rasc_PogClick first runs the natural distribution. It
 * then puts the thermal depression of the selected branch into the last branch slot and solves the
 * network again. The emergency flows of the consumers go to the stability page, to the texts kept
 * in the context and to the file rvust.txt. CalcFireBranch then spreads fire products from the one
 * fire branch along the solved flows and writes arrival times to column 19. CalcConcentration
 * mixes the gas inflows of column 16 node by node into percentages in column 17, and the two
 * remaining click handlers first check for valid normal results.
 */
#include "calc/engine/FireAnalysis.h"
#include "calc/engine/CalcKindGuard.h"
#include "calc/engine/ReportText.h"

#include "calc/engine/FlowSolver.h"
#include "calc/engine/NaturalDistribution.h"
#include "calc/engine/NetworkPreparation.h"
#include "calc/engine/RunChecks.h"
#include "calc/engine/StabilityAnalysis.h"
#include "calc/model/BranchTypes.h"
#include "calc/model/DecimalText.h"
#include "calc/model/FlowUnits.h"
#include "calc/window/CalcDialogs.h"

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"

#include <algorithm>
#include <cmath>

namespace arv {

namespace {

bool ValidBranch(int n) {
    return n >= 1 && n <= MaxBranchCount;
}

bool ValidNode(int k) {
    return k >= 1 && k <= MaxNodeCount;
}

} // namespace

void ShowCalculationNeeded() {
    ShowCalcMessage(Ru("Необходимо произвести расчет распределения воздуха"));
}

bool Rasc_PogClick(TNetworkTables& t, TCalcContext& c) {
    TModGrid& g = t.TablDan;
    const int r = g.Row();
    const int n = CellToIntDef0(g.Cells(0, r));
    // The row must be a data row whose column 0 holds a branch number in 1..MaxBranchCount;
    // otherwise nothing is changed and false is returned.
    if (r < FirstDataRow || !ValidBranch(n)) {
        ShowCalcMessage(Ru("Ошибка номера ветви ") + IntToStr(n));
        return false;
    }
    const std::string number = g.Cells(0, r), name = g.Cells(15, r);
    if (MessageBox(Ru("Пожар в ветви ") + number + " " + name + Ru(" Расчитать? "), "",
                   TMsgButtons::YesNo, TMsgIcon::Information) != mrYes)
        return false;

    // The watch over the normal results stays suspended until the command returns. They are marked
    // stale after the natural run and valid again only at the very end, so every early return
    // below leaves them stale.
    TResultsWatch::TSuspend suspend(t.NormalResults);
    Rasc_ERClick(t, c);
    if (!NaturalRunSucceeded(c)) return false;
    KeepNormalFlows(c);
    t.NormalResults.MarkStale();
    // A declined question on the thermal depression puts back the kind of
    // the natural run that just ended: no fire results are shown that were
    // never computed.
    TCalcKindGuard kindGuard(c);
    // Kind 'P' is what NaturalDistribution and Rasc_VrPogClick test for a fire run; option 40 'N'
    // keeps the node pressure report without its emergency heading.
    c.CalcOptions[2] = 'P';
    c.CalcOptions[40] = 'N';
    TTextFileWriter file(ProgramDir() + "rvust.txt");
    SetScreenCursor(TCursor::HourGlass);
    TMemo& page = t.MemoUst;
    page.Add(Ru("АНАЛИЗ УСТОЙЧИВОСТИ ПРОВЕТРИВАНИЯ ПРИ ПОЖАРЕ"));
    file.WriteLine(Ru("Анализ устойчивости проветривания при пожаре"));

    // The last branch slot p carries the thermal depression through both solves below.
    const int p = MaxBranchCount;
    // The type is kept in a string declared before `end`, so it still exists when the destructor
    // writes it back.
    const std::string keptType = g.Cells(3, r);
    g.SetCells(3, r, BranchType::Fire);
    // Every end puts the type back, undoes the split and closes the file.
    struct TEnd {
        TModGrid& g;
        TCalcContext& c;
        int r, n, p;
        const std::string& type;
        TTextFileWriter& file;
        // Declared after the file and the kept type, this object is destroyed before them on every
        // return that follows.
        ~TEnd() {
            g.SetCells(3, r, type);
            // The burning branch begins at the fire node while it is split.
            if (c.BranchBeginNode[n] == MaxNodeCount && c.BranchBeginNode[p] != 0) {
                c.BranchBeginNode[n] = c.BranchBeginNode[p];
                c.BranchBeginNode[p] = c.BranchEndNode[p] = 0;
            }
            file.Commit();
            SetScreenCursor(TCursor::Default);
        }
    } end{g, c, r, n, p, keptType, file};

    // Column 18 of this row holds the thermal depression; a cell that is no number ends the
    // command.
    if (!CheckBranchNumberCells(t, c, g, {18}, r)) return false;
    double h = CellNumber(g.Cells(18, r));
    // Zero means the depression was never computed. The user may compute it in the thermal
    // depression dialog, after which the cell is checked and read again.
    if (h == 0) {
        SetScreenCursor(TCursor::Default);
        if (MessageBox(Ru("Не расчитана тепловая депрессия для ветви ") + number +
                           Ru(" Расчитать?"),
                       "", TMsgButtons::YesNo, TMsgIcon::Information) != mrYes)
            return false;
        FTeplD().ShowModal();
        if (!CheckBranchNumberCells(t, c, g, {18}, r)) return false;
        h = CellNumber(g.Cells(18, r));
        SetScreenCursor(TCursor::HourGlass);
    }
    // From here on the fire kind 'P' stays, even when a later step fails.
    kindGuard.keep = true;
    std::fill(c.ReversedBranchMark.begin(), c.ReversedBranchMark.end(), 0);

    PrepareNetwork(t, c);
    if (c.CalcErrorFlag != 0) return false;
    double critical = 0;
    // Only a negative thermal depression gets a critical depression. Equal bounds hold p to a flow
    // of 0.01, with a very large regulator and almost no resistance, and the pressure the solve
    // puts on p is reported as that depression. Otherwise critical stays 0 and the report says
    // there is none.
    if (h < 0) {
        c.FlowLowerBound[p] = c.FlowUpperBound[p] = 0.01;
        c.RegulatorResistance[p] = 99999;
        c.BranchResistance[p] = 0.00001;
        SolveArcFlowsA(c);
        critical = c.PressureBase1[p];
    }
    PrepareNetwork(t, c);
    if (c.CalcErrorFlag != 0) return false;
    // For the second solve p becomes a fan with coefficients A and B zero and C equal to h,
    // without resistance or regulator. Its kind follows the sign of h, e.g. h = -12.5 gives
    // FanReversed.
    c.FanCoefA[p] = c.FanCoefB[p] = 0;
    c.FanCoefC[p] = h;
    c.BranchResistance[p] = 0;
    c.RegulatorResistance[p] = 0;
    c.BranchCalcKind[p] = 1;
    c.BranchKindCode[p] = h > 0 ? BranchType::Fan : BranchType::FanReversed;
    SolveArcFlowsA(c);
    if (!SolvedFlowsUsable(t, c)) return false;

    // A flow unit of 0 is read as 1, which selects the m3/s headings below.
    const int unit = c.CalcOptions.FlowUnit == 0 ? 1 : c.CalcOptions.FlowUnit;
    c.StabilityText.clear();
    c.StabilityTableText.clear();
    t.MemoPotr.Clear();
    page.Add("      ");
    page.Add(Ru("ПОЖАР В ВЕТВИ ") + number + " " + name);
    c.StabilityText = Ru("Пожар в ветви ") + number + " " + name + "\n";
    file.WriteLine(Ru("Пожар в ветви ") + number + " " + name);
    const std::string thermal =
        Ru("Тепловая депрессия  ") + PointFormat("%8.1f", {h}) + Ru("мм.вд.ст.");
    page.Add(thermal);
    file.WriteLine(thermal);
    // No line end: the critical depression follows on the same line.
    c.StabilityText += Ru("Тепловая депрессия ") + PointFormat("%6.1f", {h}) + Ru("мм.вд.ст.");
    if (critical != 0) {
        const std::string line =
            Ru("Критическая депрессия  ") + PointFormat("%8.1f", {critical}) + Ru("мм.вд.ст.");
        page.Add(line);
        file.WriteLine(line);
        c.StabilityText += Ru("Критическая депрессия ") + PointFormat("%6.1f", {critical}) +
                           Ru("мм.вд.ст.") + "\n";
    } else {
        page.Add(Ru("Критическая депрессия          нет"));
        file.WriteLine(Ru("Критическая депрессия          нет"));
        c.StabilityText += Ru("Критическая депрессия нет") + "\n";
    }
    page.Add(Ru("      Д А Н Н Ы Е   О   П О Т Р Е Б И Т Е Л Я Х"));
    file.WriteLine(Ru("Данные о потребителях"));
    page.Add("---------------------------------------------------!-------------------------!");
    // The table text starts with the same heading lines as the stability text and then gets its
    // own column names, with the unit in each.
    c.StabilityTableText = c.StabilityText;
    c.StabilityText += TabJoin({Ru("Номер"), Ru("Тип"), Ru("Требуемый"), Ru("Нормальный"),
                                Ru("Аварийный"), Ru("Отклонение,%"), Ru("Наименование")}) +
                       "\n";
    const char* u = unit == 1 ? "м3/с" : "м3/мин";
    if (unit == 1) {
        page.Add(
            Ru("!номер! Тип !   Расход воздуха,м3/с   !Отклонение,%!     Наименование        !"));
        file.WriteLine(Ru("Номер ветви; Тип ветви; Требуемый расход; Нормальный расход; Аварийный "
                          "расход, м3/с; Отклонение, %; Наименование"));
    } else {
        page.Add(
            Ru("!Номер! Тип !  Расход воздуха,м3/мин. !Отклонение,%!     Наименование        !"));
        file.WriteLine(Ru("Номер ветви; Тип ветви; Требуемый расход; Нормальный расход; Аварийный "
                          "расход, м3/мин; Отклонение,%; Наименование"));
    }
    c.StabilityTableText +=
        TabJoin({Ru("Номер ветви"), Ru("Тип ветви"), Ru("Требуемый расход, ") + Ru(u),
                 Ru("Нормальный расход, ") + Ru(u), Ru("Аварийный расход, ") + Ru(u),
                 Ru("Отклонение, %"), Ru("Наименование")}) +
        "\n";
    const std::string flowCell = Ru("расход, ") + Ru(u);
    c.StabilityText +=
        TabJoin({Ru("ветви"), Ru("ветви"), flowCell, flowCell, flowCell, " ", " "}) + "\n";
    page.Add(Ru("!ветви!ветви!требуем!норм.реж!авар.реж!            !                         !"));
    page.Add("!-----!-----!-------!--------!--------!------------!-------------------------!");
    // The stability text now has four lines: fire, depressions, column names and units. Each
    // consumer row below adds one.
    c.StabilityRowCount = 4;

    // The page shows flows with two decimals, the two tab texts with one, and the file with two,
    // separated by semicolons.
    for (const TReportedRow& row : CollectReportedRows(t, c, RunFlowAccuracy(c, true))) {
        page.Add("!" + PointFormat("%4d", {row.Number}) + " !" + PointFormat("%-5s", {row.Type}) +
                 "!" + PointFormat("%7.1f", {row.Required}) + "!" +
                 PointFormat("%8.2f", {row.Normal}) + "!" + PointFormat("%8.2f", {row.Emergency}) +
                 "! " + PointFormat("%7s", {row.Deviation}) + "    " + "!" +
                 PointFormat("%-25s", {row.Name}) + "!");
        const std::string text =
            TabJoin({PointFormat("%4d", {row.Number}), PointFormat("%-5s", {row.Type}),
                     PointFormat("%7.1f", {row.Required}), PointFormat("%8.1f", {row.Normal}),
                     PointFormat("%8.1f", {row.Emergency}), PointFormat("%7s", {row.Deviation}),
                     PointFormat("%-25s", {row.Name})}) +
            "\n";
        c.StabilityText += text;
        c.StabilityTableText += text;
        ++c.StabilityRowCount;
        file.WriteLine(PointFormat("%4d", {row.Number}) + ";" + row.Type + ";" +
                       PointFormat("%8.2f", {row.Required}) + ";" +
                       PointFormat("%8.2f", {row.Normal}) + ";" +
                       PointFormat("%8.2f", {row.Emergency}) + ";" +
                       PointFormat("%6s", {row.Deviation}) + ";" + row.Name);
        // MemoPotr, cleared above, gets one blank line per reported row.
        t.MemoPotr.Add("    ");
    }
    page.Add("!" + std::string(78, '-'));
    page.Add("      ");
    // Results go into the tables and the pressure report before the spread of fire products, which
    // reads columns 5, 6, 12 and 13 back from the branch table.
    ShowCalcResults(t, c);
    WriteNodePressureReport(t, c);
    if (!CalcFireBranch(t, c, g)) return false;
    t.NormalResults.MarkValid();
    return true;
}

// Takes the flows, lengths, sections, kinds and velocities from the table into the arrays, seeds
// the node below the one fire branch and relaxes smoke arrival times in minutes along the flow
// direction.
bool CalcFireBranch(TNetworkTables& t, TCalcContext& c, TModGrid& g) {
    // Length, section, flow and velocity: a typo is no 0 here either.
    if (!CheckBranchNumberCells(t, c, g, {5, 6, 12, 13})) return false;
    TWaitCursor wait;
    // Every smoke mark is cleared; only branches reached below are marked, each with its own
    // number.
    std::fill(c.SmokedBranchMark.begin(), c.SmokedBranchMark.end(), 0);
    const int unit = c.CalcOptions.FlowUnit == 0 ? 1 : c.CalcOptions.FlowUnit;
    int fires = 0;
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        const int n = CellToIntDef0(g.Cells(0, r));
        if (!ValidBranch(n)) continue;
        // Column 12 shows the flow in the display unit, rounded to its
        // column: the run's flow is the number it holds.
        c.BranchFlow[n] = CellFlow(g, 12, r, unit);
        c.BranchLength[n] = CellNumber(g.Cells(5, r));
        c.BranchSection[n] = CellNumber(g.Cells(6, r));
        c.BranchKindCode[n] = BranchKindOfCell(g.Cells(3, r));
        c.BranchVelocity[n] = CellNumber(g.Cells(13, r));
        if (c.BranchKindCode[n] == BranchType::Fire) ++fires;
    }
    // Exactly one branch of type Fire is allowed. None or several set CalcErrorFlag and stop
    // before any time is changed.
    if (fires != 1) {
        ShowCalcMessage(fires == 0 ? Ru("Ошибка: нет ветвей с ПЖ")
                                   : Ru("Ошибка: больше одной ветви с ПЖ "));
        c.CalcErrorFlag = 1;
        return false;
    }

    // The ends follow the sign of the flow: a flow of -3 on a branch 4→7 carries products from 7
    // to 4. A branch with a node outside 1..MaxNodeCount is passed over.
    auto ends = [&c](int b, int& from, int& to) {
        from = c.BranchFlow[b] > 0 ? c.BranchBeginNode[b] : c.BranchEndNode[b];
        to = c.BranchFlow[b] > 0 ? c.BranchEndNode[b] : c.BranchBeginNode[b];
        return ValidNode(from) && ValidNode(to);
    };
    // Minutes to cross a branch; a branch without a velocity is crossed at once.
    auto crossing = [&c](int b) {
        // Example: 600 m at 2 m/s gives 600 / 2 / 60 = 5 minutes.
        return c.BranchVelocity[b] > 0 ? c.BranchLength[b] / c.BranchVelocity[b] / 60 : 0.0;
    };
    std::vector<double>& time = c.NodeSmokeTime;
    std::fill(time.begin(), time.end(), 0.0);
    const int count = std::clamp(c.BranchWorkCount, 0, MaxBranchCount);
    double previous = 0;
    // Each pass relaxes every work-list branch once and keeps the earliest arrival at each node.
    // The passes stop when the sum of the visited arrival times equals that of the pass before, or
    // after 2·count+1 passes.
    for (int pass = 1; pass <= 2 * count + 1; ++pass) {
        double sum = 0;
        for (int i = 1; i <= count; ++i) {
            const int b = c.BranchWorkList[i];
            int from = 0, to = 0;
            if (!ValidBranch(b) || !ends(b, from, to)) continue;
            // The fire branch sets its downstream node to half its crossing time, e.g. 2.5 minutes
            // for 600 m at 2 m/s. Without a velocity it uses 0.0001, so the node still counts as
            // reached.
            if (c.BranchKindCode[b] == BranchType::Fire) {
                double t0 =
                    c.BranchVelocity[b] > 0 ? c.BranchLength[b] / c.BranchVelocity[b] / 2 / 60 : 0;
                time[to] = t0 > 0 ? t0 : 0.0001;
            }
            // Still air carries no fire products.
            if (c.BranchFlow[b] != 0 && time[from] > 0) {
                const double reached = time[from] + crossing(b);
                // A time below 0.0001 means not yet reached; otherwise only an earlier arrival
                // replaces it.
                if (time[to] < 0.0001 || reached < time[to]) time[to] = reached;
            }
            sum += time[to];
        }
        if (sum == previous) break;
        previous = sum;
    }

    // Column 19 gets the time at the downstream node for the fire branch. Any other branch gets
    // the time at its upstream node, or 0 when it carries no air, and a branch with a time above 0
    // is marked as smoked.
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        const int n = CellToIntDef0(g.Cells(0, r));
        int from = 0, to = 0;
        if (!ValidBranch(n) || !ends(n, from, to)) continue;
        if (c.BranchKindCode[n] == BranchType::Fire) {
            g.SetCells(19, r, FormatFloat("##0.00", time[to]));
            c.SmokedBranchMark[n] = n;
            continue;
        }
        const double reached = c.BranchFlow[n] != 0 ? time[from] : 0;
        g.SetCells(19, r, FormatFloat("##0.00", reached));
        if (reached > 0) c.SmokedBranchMark[n] = n;
    }
    return true;
}

// Mixes gas along the solved flows. Each branch's own inflow from column 16 is divided by 60, and
// the number of passes used is returned.
int CalcConcentration(TCalcContext& c, TModGrid& g) {
    TWaitCursor wait;
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        const int n = CellToIntDef0(g.Cells(0, r));
        if (ValidBranch(n)) c.BranchGasInflow[n] = CellNumber(g.Cells(16, r));
    }
    const int count = std::clamp(c.BranchWorkCount, 0, MaxBranchCount);
    for (int i = 1; i <= count; ++i) {
        const int b = c.BranchWorkList[i];
        if (ValidBranch(b)) c.BranchGasFlow[b] = c.BranchGasInflow[b] / 60;
    }
    // A branch without air neither brings gas to a node nor takes any away.
    auto into = [&c](int j, int node) {
        return (c.BranchFlow[j] > 0 && c.BranchEndNode[j] == node) ||
               (c.BranchFlow[j] < 0 && c.BranchBeginNode[j] == node);
    };
    auto outOf = [&c](int j, int node) {
        return (c.BranchFlow[j] > 0 && c.BranchBeginNode[j] == node) ||
               (c.BranchFlow[j] < 0 && c.BranchEndNode[j] == node);
    };
    // Passes until no value moves by more than GasSettledShare of itself:
    // the mixed values are then those of the flows, whatever the order of
    // the work list. Exact equality is no stop: a node fed by several
    // branches sums them in another order for each, so its outflows may
    // flip in the last bits for ever.
    int passes = 0;
    // Each pass takes every branch with air and sums flow and gas of all branches entering its
    // downstream node. Each branch leaving that node gets its flow times the mixed ratio plus its
    // own inflow. Example: entering flows of 10 with gas 0.05 and 30 with gas 0 give 0.05 / 40 =
    // 0.00125, so a leaving branch of 40 without inflow gets 0.05.
    for (int pass = 1; pass <= 2 * count + 1; ++pass) {
        passes = pass;
        bool changed = false;
        for (int i = 1; i <= count; ++i) {
            const int b = c.BranchWorkList[i];
            if (!ValidBranch(b) || c.BranchFlow[b] == 0) continue;
            const int node = c.BranchFlow[b] > 0 ? c.BranchEndNode[b] : c.BranchBeginNode[b];
            if (!ValidNode(node)) continue;
            // The incidence list of a node runs from its own start to the start of the next node.
            const int first = c.NodeIncidenceStart[node], last = c.NodeIncidenceStart[node + 1];
            double q = std::fabs(c.BranchFlow[b]), gas = c.BranchGasFlow[b];
            for (int k = first; k < last; ++k) {
                const int j = c.NodeIncidence[k];
                if (j != b && ValidBranch(j) && into(j, node)) {
                    q += std::fabs(c.BranchFlow[j]);
                    gas += c.BranchGasFlow[j];
                }
            }
            const double mixed = q != 0 ? gas / q : 0;
            for (int k = first; k < last; ++k) {
                const int j = c.NodeIncidence[k];
                if (j == b || !ValidBranch(j) || !outOf(j, node)) continue;
                const double value = std::fabs(c.BranchFlow[j]) * mixed + c.BranchGasInflow[j] / 60;
                const double previous = c.BranchGasFlow[j];
                if (value == previous) continue;
                c.BranchGasFlow[j] = value;
                if (std::fabs(value - previous) >
                    GasSettledShare * std::max(std::fabs(value), std::fabs(previous)))
                    changed = true;
            }
        }
        if (!changed) break;
    }
    // The concentration is in percent, so 0.05 on a flow of 40 gives 0.125. A branch without air
    // gets 0.
    for (int i = 1; i <= count; ++i) {
        const int b = c.BranchWorkList[i];
        if (!ValidBranch(b)) continue;
        c.BranchGasConcentration[b] =
            c.BranchFlow[b] != 0 ? 100 * c.BranchGasFlow[b] / std::fabs(c.BranchFlow[b]) : 0;
    }
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        const int n = CellToIntDef0(g.Cells(0, r));
        // Column 17 gets three decimals, for table rows with a valid branch number only.
        if (ValidBranch(n)) g.SetCells(17, r, FormatFloat("##0.000", c.BranchGasConcentration[n]));
    }
    return passes;
}

void Rasc_KoncClick(TNetworkTables& t, TCalcContext& c) {
    c.CalcOptions[40] = 'N';
    // Concentrations need the flows of valid normal results; otherwise the user is told to compute
    // the distribution and nothing is written.
    if (!t.NormalResults.Valid()) {
        ShowCalculationNeeded();
        return;
    }
    if (!CheckBranchNumberCells(t, c, t.TablDan, {16})) return;
    TResultsWatch::TSuspend suspend(t.NormalResults);
    CalcConcentration(c, t.TablDan);
}

void Rasc_VrPogClick(TNetworkTables& t, TCalcContext& c, const std::function<void()>& saveData) {
    c.CalcOptions[40] = 'N';
    int answer = mrYes;
    // The question is asked only when the normal results are stale or the last run was no fire
    // run. Ignore saves the data through the callback, if one is given, and spreads products over
    // the flows the table holds now. Yes runs the whole fire analysis, and Cancel does nothing.
    if (!t.NormalResults.Valid() || c.CalcOptions[2] != 'P') {
        SetScreenCursor(TCursor::Default);
        answer = MessageBox(Ru("Не рассчитана устойчивость при пожаре. Рассчитаь?"), "",
                            TMsgButtons::YesCancelIgnore, TMsgIcon::Information);
    }
    if (answer == mrIgnore) {
        if (saveData) saveData();
        TResultsWatch::TSuspend suspend(t.NormalResults);
        CalcFireBranch(t, c, t.TablDan);
    } else if (answer == mrYes) {
        // The fire analysis computes the spread times itself.
        Rasc_PogClick(t, c);
    }
}

} // namespace arv
