/*
 * Runs a ventilation stability analysis for the branch selected in the branch table. A natural run
 * comes first and its flows are kept as the normal mode. The user then confirms or enters a
 * failed-device resistance, which is added to that branch's resistance before the network is
 * solved again. Consumer branches that need flow, or whose flow reversed, are then written as
 * table rows to the memo page, to the two text fields on the context and to "rvust.txt". The small
 * helpers above the command judge reversal with a tolerance for solver rounding and grade how far
 * each consumer deviates.
 */
#include "calc/engine/StabilityAnalysis.h"
#include "calc/engine/CalcKindGuard.h"
#include "calc/engine/ReportText.h"

#include "calc/engine/FlowSolver.h"
#include "calc/engine/NaturalDistribution.h"
#include "calc/engine/NetworkPreparation.h"
#include "calc/engine/RunChecks.h"
#include "calc/model/BranchTypes.h"
#include "calc/model/DecimalText.h"
#include "calc/window/CalcDialogs.h"

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"

#include <cmath>

namespace arv {

namespace {

// The solver sums its flows step by step, so a flow of one step may come
// out a few units in the last place above or below it. A flow counts beyond
// the accuracy only when it passes it by more than this share of it: equal
// changes give equal answers, and every flow of more than one step counts
// as before.
constexpr double kStepMargin = 1e-6;

// True only when the flow passes the accuracy by more than the margin. With accuracy 0.01 the
// bound is 0.01000001, so a flow of exactly 0.01, or one rounding unit above it, does not count.
bool Beyond(double flow, double accuracy) {
    return flow > accuracy * (1 + kStepMargin);
}

} // namespace

// An empty or unreadable cell gives 0 rather than an error.
double CellNumber(std::string_view cell) {
    double v = 0;
    return TryCellToFloat(cell, v) ? v : 0;
}

bool NaturalRunSucceeded(const TCalcContext& c) {
    return c.CalcErrorFlag == 0 && c.SolverFailed == 0;
}

// Copies indices 1..MaxBranchCount and leaves index 0 untouched. The emergency run overwrites
// BranchFlow, and CollectReportedRows compares against these copies.
void KeepNormalFlows(TCalcContext& c) {
    for (int k = 1; k <= MaxBranchCount; ++k) c.SavedNormalFlow[k] = c.BranchFlow[k];
}

// When CalcOptions[1] is 'D', step table entry 7 is used whatever the solver. Otherwise the solver
// profile's LastFineStage picks the entry: profile A for the fine solver, B for the other.
double RunFlowAccuracy(const TCalcContext& c, bool fineSolver) {
    const TSolverProfile& p = fineSolver ? SolverProfileA : SolverProfileB;
    return CalcStepTable[c.CalcOptions[1] == 'D' ? 7 : p.LastFineStage];
}

// Uses the same test on CalcOptions[4] as the solver choice in Rasc_UstClick, so the accuracy
// matches the solver that ran.
double NaturalRunAccuracy(const TCalcContext& c) {
    return RunFlowAccuracy(c, c.CalcOptions[4] != 'S');
}

// Counts only when both flows clear their own accuracy with opposite signs. Normal 5 against an
// emergency -0.005 at accuracy 0.01 is no reversal, since the new flow is within accuracy of zero.
bool FlowReversed(double normal, double normalAccuracy, double now, double nowAccuracy) {
    return (Beyond(normal, normalAccuracy) && Beyond(-now, nowAccuracy)) ||
           (Beyond(-normal, normalAccuracy) && Beyond(now, nowAccuracy));
}

// Text after an '=' in the type cell is taken alone. Thresholds apply to the percentage deviation:
// d = -35 gives "II" for a working face and "III" for a local fan place. Any other type gives an
// empty category.
std::string ConsumerCategory(std::string_view typeCell, double d) {
    std::string type = Trim(typeCell);
    int eq = Pos("=", type);
    if (eq > 0) type = Trim(Copy(type, eq + 1, static_cast<int>(type.size())));
    const char* cat = "";
    if (type == BranchType::WorkingFace || type == Ru("оз"))
        cat = d >= -20 ? "I" : d >= -50 ? "II" : "III";
    else if (type == BranchType::LocalFanPlace || type == Ru("вмп"))
        cat = d >= -10 ? "I" : d >= -30 ? "II" : "III";
    return cat;
}

// Required and emergency flows are scaled by the unit; the normal flow comes from column 11,
// already in display units. Example: required 10 and emergency 7 give a deviation of (7-10)/10*100
// = -30. Each reversed branch is also marked in ReversedBranchMark.
std::vector<TReportedRow> CollectReportedRows(TNetworkTables& t, TCalcContext& c,
                                              double emergencyAccuracy) {
    // A unit of 0 is taken as 1 so that flows are not zeroed.
    const int unit = c.CalcOptions.FlowUnit == 0 ? 1 : c.CalcOptions.FlowUnit;
    const double normalAccuracy = NaturalRunAccuracy(c);
    std::vector<TReportedRow> rows;
    const TModGrid& g = t.TablDan;
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        const int m = CellToIntDef0(g.Cells(0, r));
        if (m < 1 || m > MaxBranchCount) continue;
        const double q = CellNumber(g.Cells(11, r));
        const double flow = c.BranchFlow[m], required = c.RequiredFlow[m];
        // Judged on the normal flow as computed, as the summaries judge it,
        // not on column 11, rounded to its display.
        const bool reversed =
            FlowReversed(c.SavedNormalFlow[m], normalAccuracy, flow, emergencyAccuracy);
        // Branches needing at most 0.01 are reported only when their flow reversed.
        if (!(required > 0.01 || reversed)) continue;
        TReportedRow row;
        row.Number = m;
        row.Type = g.Cells(3, r);
        row.Name = g.Cells(15, r);
        row.Required = unit * required;
        row.Normal = q;
        row.Emergency = unit * flow;
        row.Deviation = " ";
        // With no required flow the deviation stays blank unless the reversal below replaces it.
        if (required != 0) {
            const double d = (flow - required) / required * 100;
            row.Deviation = flow > 0 ? PointFormat("%6.1f", {d}) : Ru(" опр. ");
            if (!Trim(row.Type).empty()) row.Category = ConsumerCategory(row.Type, d);
        }
        // A reversal replaces any percentage and category-free deviation with the same text as a
        // non-positive flow.
        if (reversed) {
            row.Deviation = Ru(" опр. ");
            row.Reversed = true;
            c.ReversedBranchMark[m] = 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool Rasc_UstClick(TNetworkTables& t, TCalcContext& c) {
    // Held for the whole command, including every early return.
    TResultsWatch::TSuspend quiet(t.NormalResults);
    Rasc_ERClick(t, c);
    // Without a natural run there is no normal mode to compare with.
    if (!NaturalRunSucceeded(c)) return false;
    // Must run before the emergency solve below, which overwrites BranchFlow.
    KeepNormalFlows(c);
    TTextFileWriter file(ProgramDir() + "rvust.txt");
    TWaitCursor wait;
    // The kind is 'U' while the regulator window may open (it must not write
    // into the table then), but a refusal or a cancelled question puts back
    // the kind of the natural run that just ended: no results of an analysis
    // that never ran are shown.
    TCalcKindGuard kindGuard(c);
    c.CalcOptions[2] = 'U';
    c.CalcOptions[40] = 'N';
    t.MemoPotr.Clear();
    c.StabilityText.clear();
    c.StabilityTableText.clear();
    // Whatever path the command takes, the file holds what was written.
    struct TCloser {
        TTextFileWriter& f;
        ~TCloser() { f.Commit(); }
    } closer{file};

    TMemo& page = t.MemoUst;
    page.Add(Ru("АНАЛИЗ УСТОЙЧИВОСТИ ПРОВЕТРИВАНИЯ"));
    file.WriteLine(Ru("Анализ устойчивости проветривания"));

    // Starts from the option value; a "No" answer keeps it, and "Yes" may replace it with the
    // typed number.
    double failed = c.CalcOptions.FailedDeviceResistance;
    const TModGrid& g = t.TablDan;
    const int r = g.Row();
    const int n = CellToIntDef0(g.Cells(0, r));
    // The selected row must be a data row with a branch number in range. Otherwise the command
    // stops while the guard is not yet kept, so the previous kind comes back.
    if (r < FirstDataRow || n < 1 || n > MaxBranchCount) {
        ShowCalcMessage(Ru("Ошибка номера ветви ") + IntToStr(n));
        return false;
    }
    const std::string number = g.Cells(0, r), name = g.Cells(15, r);
    SetScreenCursor(TCursor::Default);
    int answer =
        MessageBox(Ru("Сопротивление нарушенного устройства на ветви ") + name + Ru(" указано ") +
                       PointFormat("%8.4f", {failed}) + Ru("  Изменить?"),
                   "", TMsgButtons::YesNoCancel, TMsgIcon::Information);
    SetScreenCursor(TCursor::HourGlass);
    if (answer == mrCancel) return false;
    if (answer == mrYes) {
        FR_Okno().SetAcceptCaption(Ru("Принять как нарушенное устройство"));
        FR_Okno().ShowModal();
        // An empty field keeps the resistance it had; a word is no
        // resistance and ends the command, named.
        const std::string text = FR_Okno().ResistanceText();
        double typed = 0;
        if (TryCellToFloat(text, typed))
            failed = typed;
        else if (!ToPointDecimal(text).empty()) {
            ShowCalcMessage(Ru("В поле \"Сопртивление окна\" должно быть число"));
            return false;
        }
    }
    // From here on the kind stays 'U' even if a later step fails.
    kindGuard.keep = true;
    // Cleared so that only this run's reversals are marked.
    std::fill(c.ReversedBranchMark.begin(), c.ReversedBranchMark.end(), 0);

    const std::string failedText = PointFormat("%8.4f", {failed});
    const int unit = c.CalcOptions.FlowUnit == 0 ? 1 : c.CalcOptions.FlowUnit;
    page.Add("      ");
    file.WriteLine("..");
    page.Add(Ru("АНАЛИЗ ДЛЯ ВЕТВИ ") + number + " " + name);
    c.StabilityText = Ru("Анализ устойчивости для ветви ") + number + " " + name + "\n";
    file.WriteLine(Ru("Анализ для ветви ") + number + " " + name);
    const std::string resistanceLine = Ru("Сопротивление вент.устройства  ") + g.Cells(8, r) +
                                       Ru("  Сопротивление нарушенного устройства ") + failedText;
    page.Add(resistanceLine);
    file.WriteLine(resistanceLine);
    c.StabilityText += resistanceLine + "\n";
    page.Add(Ru("      Д А Н Н Ы Е   О   П О Т Р Е Б И Т Е Л Я Х"));
    file.WriteLine(Ru("Данные о потребителях"));
    page.Add("---------------------------------------------------!--------------------------!"
             "---------!");
    // Both texts share the heading written so far. After this StabilityText takes a two-line short
    // header, while StabilityTableText takes one line of full column titles.
    c.StabilityTableText = c.StabilityText;
    c.StabilityText +=
        TabJoin({Ru("Номер"), Ru("Тип"), Ru("Требуемый"), Ru("Нормальный"), Ru("Аварийный"),
                 Ru("Отклонение,%"), Ru("Наименование"), Ru("Категория")}) +
        "\n";
    if (unit == 1) {
        page.Add(Ru("!номер! Тип !   Расход воздуха,м3/с   !Отклонение,%!      Наименование        "
                    "!Категория!"));
        c.StabilityTableText +=
            TabJoin({Ru("Номер ветви"), Ru("Тип ветви"), Ru("Требуемый расход, м3/с"),
                     Ru("Нормальный расход, м3/с"), Ru("Аварийный расход, м3/с"),
                     Ru("Отклонение,%"), Ru("Наименование"), Ru("Категория")}) +
            "\n";
        c.StabilityText += TabJoin({Ru("ветви"), Ru("ветви"), Ru("расход, м3/с"),
                                    Ru("расход, м3/с"), Ru("расход, м3/с"), "", "", ""}) +
                           "\n";
        file.WriteLine(Ru("Номер ветви; Тип ветви;Требуемый расход; Нормальный расход; Аварийный "
                          "расход, м3/с; Отклонение,%; Наименование; Категория"));
    } else {
        page.Add(Ru("!номер! Тип !  Расход воздуха,м3/мин. !Отклонение,%!      Наименование        "
                    "!Категория!"));
        c.StabilityText += TabJoin({Ru("ветви"), Ru("ветви"), Ru("расход,м3/мин"),
                                    Ru("расход,м3/мин"), Ru("расход,м3/мин"), "", "", ""}) +
                           "\n";
        c.StabilityTableText +=
            TabJoin({Ru("Номер ветви"), Ru("Тип ветви"), Ru("Требуемый расход, м3/мин"),
                     Ru("Нормальный расход, м3/мин"), Ru("Аварийный расход, м3/мин"),
                     Ru("Отклонение,%"), Ru("Наименование"), Ru("Категория")}) +
            "\n";
        file.WriteLine(Ru("Номер ветви; Тип ветви; Требуемый расход; Нормальный расход, ; "
                          "Аварийный расход, м3/мин; Отклонение,%; Наименование; Категория"));
    }
    page.Add(Ru("!ветви!ветви!требуем!норм.реж!авар.реж!            !                          "
                "!         !"));
    // Starts at 4 for the heading lines and grows by one per reported row.
    c.StabilityRowCount = 4;
    page.Add("!-----!-----!-------!--------!--------!------------!--------------------------!"
             "---------!");

    // Results stay stale on every early return below; only the end of the command marks them
    // valid.
    t.NormalResults.MarkStale();
    PrepareNetwork(t, c);
    if (c.CalcErrorFlag != 0) return false;
    // Set after PrepareNetwork, which would otherwise refill this entry. Column 4 already holds
    // any resistance the preparation wrote back from geometry. The failed resistance is added, not
    // substituted: 0.5 in column 4 with 10 failed gives 10.5.
    c.BranchResistance[n] = CellNumber(g.Cells(4, r)) + failed;
    // Same choice as the natural run, so the normal and emergency accuracies come from matching
    // profiles.
    const bool fine = c.CalcOptions[4] != 'S';
    if (fine)
        SolveArcFlowsA(c);
    else
        SolveArcFlowsB(c);
    if (!SolvedFlowsUsable(t, c)) return false;

    // Emergency flows are judged against the accuracy of the solver just used.
    for (const TReportedRow& row : CollectReportedRows(t, c, RunFlowAccuracy(c, fine))) {
        // Fixed-width columns so the rows line up under the "!" rule lines of the heading.
        page.Add("!" + PointFormat("%4d", {row.Number}) + " !" + PointFormat("%-5s", {row.Type}) +
                 "!" + PointFormat("%7.1f", {row.Required}) + "!" +
                 PointFormat("%8.1f", {row.Normal}) + "!" + PointFormat("%8.1f", {row.Emergency}) +
                 "! " + PointFormat("%7s", {row.Deviation}) + "    " + "! " +
                 PointFormat("%-25s", {row.Name}) + "! " + "   " +
                 PointFormat("%3s", {row.Category}) + "  !");
        const std::string text =
            TabJoin({PointFormat("%4d", {row.Number}), PointFormat("%-5s", {row.Type}),
                     PointFormat("%7.1f", {row.Required}), PointFormat("%8.1f", {row.Normal}),
                     PointFormat("%8.1f", {row.Emergency}), PointFormat("%7s", {row.Deviation}),
                     PointFormat("%-25s", {row.Name}), PointFormat("%3s", {row.Category})}) +
            "\n";
        c.StabilityText += text;
        c.StabilityTableText += text;
        ++c.StabilityRowCount;
        // The file takes ';'-separated fields with two decimals, against one decimal on the page.
        file.WriteLine(PointFormat("%4d", {row.Number}) + ";" + row.Type + ";" +
                       PointFormat("%8.2f", {row.Required}) + ";" +
                       PointFormat("%8.2f", {row.Normal}) + ";" +
                       PointFormat("%8.2f", {row.Emergency}) + ";" +
                       PointFormat("%6s", {row.Deviation}) + ";" + row.Name + ";" + row.Category);
        t.MemoPotr.Add("    ");
    }
    // Closing rule across the full table width.
    page.Add("!" + std::string(84, '-') + "!");
    page.Add("      ");
    SetScreenCursor(TCursor::Default);
    // Results and the node pressure report come before the results are marked valid.
    ShowCalcResults(t, c);
    WriteNodePressureReport(t, c);
    t.NormalResults.MarkValid();
    return true;
}

} // namespace arv
