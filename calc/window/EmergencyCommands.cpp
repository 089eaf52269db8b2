/*
 * Runs the emergency (reverse) ventilation commands of the data window and drives a progress form
 * for the stability runs. Each command runs inside RunCalculation or RunCommand, so the view is
 * refreshed once when the outermost command ends. Av_SDClick fills the reverse tables from the
 * normal ones. The reverse runs then save the reverse table, make sure normal results exist, mark
 * both result sets stale, set calculation options, prepare the network and solve the flows. They
 * mark the reverse results valid only after the results are shown. Both fire commands share
 * ReverseFireAnalysis, which treats the one fire branch as a constant-pressure fan.
 */
#include "calc/window/EmergencyCommands.h"
#include "calc/engine/ReportText.h"

#include "calc/engine/FireAnalysis.h"
#include "calc/engine/FlowSolver.h"
#include "calc/engine/NaturalDistribution.h"
#include "calc/engine/NetworkPreparation.h"
#include "calc/engine/RunChecks.h"
#include "calc/model/BranchTypes.h"
#include "calc/model/DecimalText.h"
#include "calc/model/FlowUnits.h"
#include "calc/window/FieldDialog.h"

#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"

namespace arv {

namespace {

// "Не проведен расчет нормального режима": false when the command must stop.
bool NormalRunDone(TDataWindowController& w) {
    TNetworkTables& t = w.Tables();
    // Valid normal results skip the question entirely.
    if (t.NormalResults.Valid()) return true;
    // The cursor is reset before the question so the box is not shown under an hourglass.
    SetScreenCursor(TCursor::Default);
    int answer = MessageBox(Ru("Не проведен расчет нормального режима. Рассчитаь?"), "",
                            TMsgButtons::YesCancelIgnore, TMsgIcon::Information);
    // Ignore goes on without a normal run; Cancel, or any answer other than Yes, stops the
    // command.
    if (answer == mrIgnore) return true;
    if (answer != mrYes) return false;
    // Runs the normal natural distribution here, and the command continues only if that run
    // succeeded.
    arv::Rasc_ERClick(t, w.CalcContext());
    return NaturalRunSucceeded(w.CalcContext());
}

// The fire pseudo-branch as a fan of constant pressure h.
void FireSource(TCalcContext& c, double h) {
    // The fire is written into the pseudo-branch slot at index MaxBranchCount.
    const int p = MaxBranchCount;
    c.RegulatorResistance[p] = 0;
    c.FanCoefA[p] = c.FanCoefB[p] = 0;
    // Only coefficient C is nonzero and the resistances are zero, so the source gives pressure h
    // whatever the flow.
    c.FanCoefC[p] = h;
    c.BranchResistance[p] = 0;
    c.BranchCalcKind[p] = 1;
    // The sign of h picks the direction: h = 12.5 gives Fan, h = -12.5 gives FanReversed. Zero
    // never arrives here, because the caller stops on it.
    c.BranchKindCode[p] = h > 0 ? BranchType::Fan : BranchType::FanReversed;
}

// Stability at a fire in reverse mode; false after an error.
bool ReverseFireAnalysis(TDataWindowController& w) {
    TNetworkTables& t = w.Tables();
    TCalcContext& c = w.CalcContext();
    // Saves the reverse table first, so the analysis works from the data as shown.
    w.Dan_SaveRevClick();
    if (!NormalRunDone(w)) return false;
    TResultsWatch::TSuspend suspend(t.ReverseResults);
    t.NormalResults.MarkStale();
    t.ReverseResults.MarkStale();
    // Option 2 set to 'P' marks the last reverse run as a fire analysis; Av_VrPogClick checks for
    // it.
    c.CalcOptions[2] = 'P';
    c.CalcOptions[40] = 'A';
    SetScreenCursor(TCursor::HourGlass);
    TMemo& page = t.MemoUst;
    page.Clear();
    page.Add(Ru("АВАРИЙНЫЙ  РЕЖИМ  ПРОВЕТРИВАНИЯ"));
    page.Add(Ru("АНАЛИЗ УСТОЙЧИВОСТИ ПРОВЕТРИВАНИЯ ПРИ ПОЖАРЕ"));
    // A flow unit of 0 counts as 1. Unit 1 selects the m3/s heading, any other unit the m3/min
    // one, and flows are multiplied by the unit.
    const int unit = c.CalcOptions.FlowUnit == 0 ? 1 : c.CalcOptions.FlowUnit;
    TModGrid& rev = t.TablDanRev;
    bool handled = false;
    for (int i = FirstDataRow; i < rev.RowCount(); ++i) {
        if (rev.Cells(3, i) != BranchType::Fire) continue;
        // A second fire row stops the analysis at that row, after the first fire's report has
        // already been written, and shows the results so far.
        if (handled) {
            ShowCalcMessage(Ru("Расчет устойчивости проводится только для одной выработки"));
            t.GotoBranchRow(1, i);
            ShowCalcResults(t, c);
            return false;
        }
        handled = true;
        // Column 18 holds the fire's thermal depression and must read as a number.
        if (!CheckBranchNumberCells(t, c, rev, {18}, i)) return false;
        const double h = CellNumber(rev.Cells(18, i));
        // A zero depression means it was never calculated, so the error flag is set.
        if (h == 0) {
            ShowCalcMessage(Ru("Не расчитана тепловая депрессия для ветви ") + rev.Cells(0, i));
            c.CalcErrorFlag = 1;
            return false;
        }
        // Fires further down wait for their turn: the preparation places
        // one fire only.
        std::vector<std::pair<int, std::string>> later;
        // Clears the type of every later fire row so that the preparation sees only this fire.
        for (int j = i + 1; j < rev.RowCount(); ++j)
            if (rev.Cells(3, j) == BranchType::Fire) {
                later.emplace_back(j, rev.Cells(3, j));
                rev.SetCells(3, j, "");
            }
        PrepareNetwork(t, c);
        // The types are restored before the error check, so a failed preparation still leaves the
        // table as it was.
        for (const auto& [j, type] : later) rev.SetCells(3, j, type);
        if (c.CalcErrorFlag != 0) return false;
        // The fire source is written after the preparation, into the context it produced.
        FireSource(c, h);
        SolveArcFlowsA(c);
        if (!SolvedFlowsUsable(t, c)) {
            SetScreenCursor(TCursor::Default);
            return false;
        }
        page.Add("      ");
        page.Add(Ru("ПОЖАР В ВЕТВИ ") + rev.Cells(0, i) + " " + rev.Cells(15, i));
        page.Add(Ru("Тепловая депрессия  ") + PointFormat("%8.1f", {h}) + Ru("мм.вд.ст."));
        page.Add(Ru("      Д А Н Н Ы Е   О   П О Т Р Е Б И Т Е Л Я Х"));
        page.Add("--------------------------------------------------------------!");
        page.Add(Ru(unit == 1
                        ? "!номер!начальный!конечный!   Расход воздуха,м3/с   !Отклонение,% !"
                        : "!номер!начальный!конечный!  Расход воздуха,м3/мин. !Отклонение,% !"));
        page.Add(Ru("!ветви!   узел  !  узел  !требуем!норм.реж!авар.реж!          !"));
        page.Add("!-----!---------!--------!-------!--------!--------!----------!");
        TModGrid& dan = t.TablDan;
        // Columns 10 and 11 of the normal table are checked in every row before any consumer line
        // is written.
        if (!CheckBranchNumberCells(t, c, dan, {10, 11})) {
            SetScreenCursor(TCursor::Default);
            return false;
        }
        for (int r = FirstDataRow; r < dan.RowCount(); ++r) {
            // Text that does not parse gives 0, so such rows and numbers above MaxBranchCount are
            // skipped.
            const int m = CellToIntDef0(dan.Cells(0, r));
            if (m < 1 || m > MaxBranchCount) continue;
            c.RequiredFlow[m] = unit * CellFlow(dan, 10, r, unit);
            const double q = CellNumber(dan.Cells(11, r));
            // The negated test also skips a NaN. Required flows of 0.01 or less are skipped, which
            // keeps the division below away from zero.
            if (!(c.RequiredFlow[m] > 0.01)) continue;
            // Percentage of the required flow that the branch gets in the fire mode: with unit 1,
            // a branch flow of 4 and a required flow of 5 give 80.0.
            const double supply = unit * c.BranchFlow[m] / c.RequiredFlow[m] * 100;
            t.MemoPotr.Add("    ");
            page.Add("!" + PointFormat("%4d", {m}) + " !" +
                     PointFormat("%4d", {c.BranchBeginNode[m]}) + "     !" +
                     PointFormat("%4d", {c.BranchEndNode[m]}) + "    !" +
                     PointFormat("%7.1f", {c.RequiredFlow[m]}) + "!" + PointFormat("%8.2f", {q}) +
                     "!" + PointFormat("%8.2f", {unit * c.BranchFlow[m]}) + "! " +
                     PointFormat("%5.1f", {supply}) + "    !");
        }
        page.Add("!-------------------------------------------------------------!");
        page.Add("      ");
    }
    SetScreenCursor(TCursor::Default);
    // A table without any fire row is an error of its own.
    if (!handled) {
        ShowCalcMessage(Ru("Нет ветвей с тепловой депрессией (ПЖ)"));
        c.CalcErrorFlag = 1;
        return false;
    }
    ShowEmergencyResults(t, c);
    WriteNodePressureReport(t, c);
    // The reverse results become valid only after both reports are written.
    t.ReverseResults.MarkValid();
    return true;
}

} // namespace

// The bar is set to position 1 and then stepped once at once, so the first step shows as soon as
// the form opens.
void TFormWordProgress::Start(int steps) {
    w_.Show();
    w_.SetBarMax(steps);
    w_.SetBarPosition(1);
    w_.SetBarVisible(true);
    w_.Update();
    w_.StepBar(1);
}

void TFormWordProgress::Step() {
    w_.StepBar(1);
    w_.Update();
}

// The form is updated before its cancel request is read on each poll.
bool TFormWordProgress::Cancelled() {
    w_.Update();
    return w_.CancelRequested();
}

void TFormWordProgress::Finish() {
    w_.SetBarVisible(false);
    w_.Close();
}

bool Rasc_UstClick(TDataWindowController& w) {
    // Stays false when the engine command fails.
    bool ok = false;
    w.RunCalculation([&] { ok = arv::Rasc_UstClick(w.Tables(), w.CalcContext()); });
    return ok;
}

bool Rasc_PogClick(TDataWindowController& w) {
    bool ok = false;
    w.RunCalculation([&] { ok = arv::Rasc_PogClick(w.Tables(), w.CalcContext()); });
    return ok;
}

void Rasc_PogUstClick(TDataWindowController& w) {
    w.RunCalculation([&] {
        // The progress form wrapper lives only for this one run.
        TFormWordProgress progress(FormWord());
        arv::Rasc_PogUstClick(w.Tables(), w.CalcContext(), progress);
    });
}

void Rasc_ObUstClick(TDataWindowController& w) {
    w.RunCalculation([&] {
        TFormWordProgress progress(FormWord());
        arv::Rasc_ObUstClick(w.Tables(), w.CalcContext(), progress);
    });
}

void Rasc_VrPogClick(TDataWindowController& w) {
    w.RunCalculation(
        [&] { arv::Rasc_VrPogClick(w.Tables(), w.CalcContext(), [&w] { w.Dan_SaveClick(); }); });
}

void Rasc_KoncClick(TDataWindowController& w) {
    w.RunCalculation([&] { arv::Rasc_KoncClick(w.Tables(), w.CalcContext()); });
}

void Av_SDClick(TDataWindowController& w) {
    w.RunCommand([&] {
        TNetworkTables& t = w.Tables();
        TModGrid &dan = t.TablDan, &rev = t.TablDanRev;
        // The reverse tables get the same row counts as the normal ones before cells are copied
        // into them.
        rev.SetRowCount(dan.RowCount());
        t.TablVenRev.SetRowCount(t.TablVen.RowCount());
        for (int r = FirstDataRow; r < t.TablVen.RowCount(); ++r)
            for (int col = 0; col <= 6; ++col) t.TablVenRev.CopyCellFrom(t.TablVen, col, r, col, r);
        for (int i = FirstDataRow; i < dan.RowCount(); ++i) {
            // A required flow typed in another unit is its number, not what
            // it shows now.
            for (int col : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 15, 16, 18})
                rev.CopyCellFrom(dan, col, i, col, i);
            // Result columns are emptied, so no result of the normal mode survives into the
            // reverse table.
            for (int col : {9, 11, 12, 13, 14, 17, 19, 20, 21}) rev.SetCells(col, i, "");
            // A branch with a regulator in column 8 gets a dialog; OK writes the edited
            // resistance, Cancel keeps the copied one.
            if (!ToCommaDecimal(dan.Cells(8, i)).empty()) {
                TFDialog1& d = FDialog1();
                d.Caption = Ru("Реверсирование");
                d.Label2 = Ru("Ветвь ") + dan.Cells(0, i) + Ru(" регулятор");
                d.Label1 = Ru("Измените сопротивление регулятора");
                d.Edit1 = dan.Cells(8, i);
                d.Enabled = true;
                if (FieldDialog().ShowModal(d) == mrOk) rev.SetCells(8, i, d.Edit1);
                d.Enabled = false;
            }
            // For a fan, Yes swaps the begin and end nodes (columns 1 and 2) in the reverse table,
            // reversing its direction.
            if (ToCommaDecimal(dan.Cells(3, i)) == BranchType::Fan &&
                MessageBox(Ru("Вентилятор ") + dan.Cells(0, i) + Ru(" реверсировать?"), "",
                           TMsgButtons::YesNo, TMsgIcon::Information) == mrYes) {
                rev.SetCells(1, i, dan.Cells(2, i));
                rev.SetCells(2, i, dan.Cells(1, i));
            }
        }
        dan.Modified = true;
        t.TablVen.Modified = true;
        // The normal results are marked stale after the copy.
        t.NormalResults.MarkStale();
    });
}

void Av_RasERClick(TDataWindowController& w) {
    w.RunCalculation([&] {
        TNetworkTables& t = w.Tables();
        TCalcContext& c = w.CalcContext();
        w.Dan_SaveRevClick();
        if (!NormalRunDone(w)) return;
        TResultsWatch::TSuspend suspend(t.ReverseResults);
        t.NormalResults.MarkStale();
        t.ReverseResults.MarkStale();
        SetScreenCursor(TCursor::HourGlass);
        c.CalcOptions[40] = 'A';
        // Option 2 set to 'E' marks this run as the natural distribution of the emergency mode,
        // which is not 'P', so Av_VrPogClick will ask for a fire analysis.
        c.CalcOptions[2] = 'E';
        PrepareNetwork(t, c);
        if (c.CalcErrorFlag != 0) return;
        SolveArcFlowsA(c);
        if (!SolvedFlowsUsable(t, c)) {
            SetScreenCursor(TCursor::Default);
            return;
        }
        ShowEmergencyResults(t, c);
        // The consumer memo is rebuilt for the emergency mode.
        t.MemoPotr.Clear();
        t.MemoPotr.Add(Ru("Аварийный режим"));
        t.MemoPotr.Add(Ru("ЕСТЕСТВЕННОЕ ВОЗДУХОРАСПРЕДЕЛЕНИЕ"));
        VyvMemoPotr(t, c);
        WriteNodePressureReport(t, c);
        SetScreenCursor(TCursor::Default);
        t.ReverseResults.MarkValid();
    });
}

void Av_RasUPClick(TDataWindowController& w) {
    w.RunCalculation([&] { ReverseFireAnalysis(w); });
}

void Av_KoncClick(TDataWindowController& w) {
    w.RunCalculation([&] {
        TNetworkTables& t = w.Tables();
        w.CalcContext().CalcOptions[40] = 'A';
        // Concentrations need valid reverse results; column 16 of the reverse table is checked
        // first.
        if (!t.ReverseResults.Valid()) {
            ShowCalculationNeeded();
            return;
        }
        if (!CheckBranchNumberCells(t, w.CalcContext(), t.TablDanRev, {16})) return;
        TResultsWatch::TSuspend suspend(t.ReverseResults);
        CalcConcentration(w.CalcContext(), t.TablDanRev);
    });
}

void Av_VrPogClick(TDataWindowController& w) {
    w.RunCalculation([&] {
        TNetworkTables& t = w.Tables();
        TCalcContext& c = w.CalcContext();
        c.CalcOptions[40] = 'A';
        int answer = mrYes;
        // Asks when the reverse results are not valid or the last reverse run was not a fire
        // analysis.
        if (!t.ReverseResults.Valid() || c.CalcOptions[2] != 'P') {
            SetScreenCursor(TCursor::Default);
            answer = MessageBox(Ru("Не рассчитана устойчивость при пожаре. Рассчитаь?"), "",
                                TMsgButtons::YesCancelIgnore, TMsgIcon::Information);
        }
        // Ignore only saves the reverse table and goes on with the results it has.
        if (answer == mrIgnore) {
            w.Dan_SaveRevClick();
        } else if (answer != mrYes || !ReverseFireAnalysis(w)) {
            return;
        }
        TResultsWatch::TSuspend suspend(t.ReverseResults);
        CalcFireBranch(t, c, t.TablDanRev);
    });
}

} // namespace arv
