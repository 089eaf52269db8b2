#include "calc/model/FlowUnits.h"

#include "calc/model/DecimalText.h"

#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace arv {

namespace {

int KnownUnit(int unit) {
    return unit == 60 ? 60 : 1;
}

// A flow text's value in m3/s as the calculation reads it: divided by its unit.
double PerSecond(double typed, int unit) {
    return unit == 60 ? typed / 60 : typed;
}

int LastRow(const TStringGridModel& g) {
    // Cells below the row count show again when it grows.
    return std::max(g.RowCount() - 1, g.LastFilledRow());
}

// Significant digits of a number text.
int SignificantDigits(std::string_view text) {
    int digits = 0;
    bool leading = true;
    for (char ch : text) {
        if (ch == 'e' || ch == 'E') break;
        if (ch < '0' || ch > '9') continue;
        if (ch != '0') leading = false;
        if (!leading) ++digits;
    }
    return digits;
}

// The fewest decimals of a text in `unit` that the calculation reads as
// the flow `perSecond`; where 15 significant digits do not do, those 15
// (a flow typed in m3/s has no number in m3/min that is it to the last bit
// now and then); empty for no flow.
std::string ShortTextOf(double perSecond, int unit) {
    const double value = perSecond * unit;
    const double a = std::fabs(value);
    if (!(a > 0) || !std::isfinite(a)) return {};
    const int most = std::clamp(14 - static_cast<int>(std::floor(std::log10(a))), 0, 17);
    std::string text;
    for (int d = 0; d <= most; ++d) {
        text = FormatFloat(d == 0 ? "0" : "0." + std::string(d, '0'), value);
        double back = 0;
        if (TryCellToFloat(text, back) && PerSecond(back, unit) == perSecond) return text;
    }
    while (text.find(',') != std::string::npos && (text.back() == '0' || text.back() == ','))
        text.pop_back();
    return text;
}

// A flow typed in the other unit as this one shows it: its exact text when
// that needs no more decimals than the column shows ("8" m3/s is "480"
// m3/min and "480" is "8"), or when the column would show a flow as 0 that
// a short text holds ("0,24" m3/min is "0,004" m3/s); else the column's form.
std::string TypedFlowText(double flowInUnit, int unit, bool consumerForm) {
    const std::string column = FlowColumnText(flowInUnit, unit, consumerForm);
    if (consumerForm) return column;
    std::string exact = ExactNumberText(flowInUnit);
    const size_t comma = exact.find(',');
    const size_t decimals = comma == std::string::npos ? 0 : exact.size() - comma - 1;
    if (decimals <= (unit == 1 ? 2u : 0u)) return exact;
    double shown = 0;
    const bool shownAsZero = TryCellToFloat(column, shown) && shown == 0 && flowInUnit != 0;
    return shownAsZero && SignificantDigits(exact) <= 6 ? exact : column;
}

void AdoptColumn(TStringGridModel& g, int col, int unit, int lastRow) {
    for (int r = FirstDataRow; r <= (lastRow < 0 ? LastRow(g) : lastRow); ++r) {
        const std::string cell = g.Cells(col, r);
        double value = 0;
        if (g.CellNumber(col, r) || SignificantDigits(cell) < 16 || !TryCellToFloat(cell, value))
            continue;
        const double flow = PerSecond(value, unit);
        std::string typed = ShortTextOf(flow, unit == 60 ? 1 : 60);
        if (!typed.empty())
            g.SetCellNumber(col, r, TypedFlowText(value, unit, false), {flow, typed});
    }
}

} // namespace

std::string FlowColumnText(double flowInUnit, int unit, bool consumerForm) {
    if (consumerForm) return Format("%8.2f", {flowInUnit});
    return FormatFloat(KnownUnit(unit) == 1 ? "####0.00" : "####0", flowInUnit);
}

std::string FlowTextInUnit(double flowPerSecond, int unit) {
    unit = KnownUnit(unit);
    return FlowColumnText(flowPerSecond * unit, unit);
}

std::string ExactNumberText(double value) {
    char buf[400];
    auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    std::string text(buf, end);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

bool TryCellFlow(const TStringGridModel& g, int col, int row, int unit, double& perSecond) {
    if (const TCellNumber* number = g.CellNumber(col, row)) {
        perSecond = number->Value;
        return true;
    }
    double typed = 0;
    if (!TryCellToFloat(g.Cells(col, row), typed)) return false;
    perSecond = PerSecond(typed, KnownUnit(unit));
    return true;
}

double CellFlow(const TStringGridModel& g, int col, int row, int unit) {
    double perSecond = 0;
    return TryCellFlow(g, col, row, unit, perSecond) ? perSecond : 0;
}

std::string StoredCellText(const TStringGridModel& g, int col, int row, int unit) {
    const TCellNumber* number = g.CellNumber(col, row);
    // Computed flows are stored as they show, as a run writes them.
    if (!number || (number->Kept.empty() && !number->Given) || col != 10) return g.Cells(col, row);
    unit = KnownUnit(unit);
    // In m3/s the flow itself; in m3/min the number nearest to it times 60
    // that the calculation reads back as it, where one does.
    const double flow = number->Value, times = flow * unit;
    if (PerSecond(times, unit) == flow) return ExactNumberText(times);
    double up = times, down = times;
    for (int k = 0; k < 4; ++k) {
        down = std::nextafter(down, -HUGE_VAL), up = std::nextafter(up, HUGE_VAL);
        if (PerSecond(down, unit) == flow) return ExactNumberText(down);
        if (PerSecond(up, unit) == flow) return ExactNumberText(up);
    }
    return ExactNumberText(times);
}

void WriteFlowCell(TStringGridModel& g, int col, int row, double flowPerSecond, int unit,
                   bool consumerForm) {
    unit = KnownUnit(unit);
    g.SetCellNumber(col, row, FlowColumnText(flowPerSecond * unit, unit, consumerForm),
                    {flowPerSecond, {}});
}

void WriteFlowUnitHeadings(TNetworkTables& t, int unit) {
    const bool perSecond = unit != 60;
    // The reverse-mode fan table has the fan table's headings.
    for (TModGrid* g : {&t.TablVen, &t.TablVenRev})
        g->SetCells(6, 1, Ru(perSecond ? "воздуха, м3/с" : "воздуха, м3/мин"));
    t.TablPotr.SetCells(2, 1, Ru(perSecond ? "расход, м3/с" : "расход, м3/мин"));
    t.TablPotr.SetCells(3, 1, Ru(perSecond ? "расход, м3/с" : "расход, м3/мин"));
}

void WriteRunHeadings(TNetworkTables& t, bool emergency) {
    // The widths of the report's columns hold these texts.
    t.TablDan.SetCells(13, 0, Ru(emergency ? "Ск.ав" : "Скор."));
    t.TablDan.SetCells(14, 0, Ru(emergency ? "Депр.ав." : "Депресс."));
}

// The one rule by which the data window, the reports, the headings and the
// plan tell that a branch table holds an emergency run.
bool HoldsEmergencyFlows(const TModGrid& branches) {
    for (int r = FirstDataRow; r < branches.RowCount(); ++r)
        if (!Trim(branches.Cells(12, r)).empty()) return true;
    return false;
}

std::vector<int> GeneralTableColumns(const TModGrid& branches, const std::vector<bool>& chosen) {
    auto isChosen = [&](int col) { return col < static_cast<int>(chosen.size()) && chosen[col]; };
    const bool emergency = HoldsEmergencyFlows(branches);
    std::vector<int> columns;
    for (int col = 0; col < static_cast<int>(chosen.size()); ++col) {
        if (emergency && col == 11) {
            if (isChosen(11) || isChosen(12)) columns.push_back(12);
        } else if (!(emergency && col == 12) && isChosen(col)) {
            columns.push_back(col);
        }
    }
    return columns;
}

bool SwitchFlowCell(TStringGridModel& g, int col, int row, int fromUnit, int toUnit,
                    bool consumerForm) {
    fromUnit = KnownUnit(fromUnit);
    toUnit = KnownUnit(toUnit);
    if (fromUnit == toUnit) return false;
    if (const TCellNumber* number = g.CellNumber(col, row)) {
        // Only two units: a kept text was typed in the one switched to.
        if (!number->Kept.empty()) {
            const std::string typed = number->Kept;
            g.SetCells(col, row, typed);
            return true;
        }
        // The flow stays the number it is; only its text follows the unit.
        const TCellNumber flow = *number;
        g.SetCellNumber(col, row, FlowColumnText(flow.Value * toUnit, toUnit, consumerForm), flow);
        return true;
    }
    const std::string text = g.Cells(col, row);
    double typed = 0;
    // What is no number stays as typed; preparation names it.
    if (Trim(text).empty() || !TryCellToFloat(text, typed)) return false;
    const double flow = PerSecond(typed, fromUnit);
    g.SetCellNumber(col, row, TypedFlowText(flow * toUnit, toUnit, consumerForm), {flow, text});
    return true;
}

void RewriteReverseRowsInUnit(TModGrid& branches, TModGrid& fans, int lastBranchRow, int lastFanRow,
                              int fromUnit, int toUnit) {
    if (KnownUnit(fromUnit) == KnownUnit(toUnit)) return;
    for (int r = FirstDataRow; r <= lastBranchRow; ++r)
        for (int col : {10, 11, 12}) SwitchFlowCell(branches, col, r, fromUnit, toUnit);
    for (int r = FirstDataRow; r <= lastFanRow; ++r) SwitchFlowCell(fans, 6, r, fromUnit, toUnit);
}

void RewriteFlowsInUnit(TNetworkTables& t, int fromUnit, int toUnit) {
    fromUnit = KnownUnit(fromUnit);
    toUnit = KnownUnit(toUnit);
    if (fromUnit == toUnit) return;
    // Typed into the consumer table shown and not yet taken over: a flow in
    // the unit it was typed in. Taking it over is a change of the data.
    if (t.ActivePage == PageConsumers) t.TablPotrExit();
    // The last run's arrays still describe what they described.
    TResultsWatch::TSuspend normal(t.NormalResults), reverse(t.ReverseResults);
    auto rewrite = [&](TModGrid& g, std::initializer_list<int> cols, bool consumerForm) {
        bool changed = false;
        g.BeginUpdate();
        for (int r = FirstDataRow; r <= LastRow(g); ++r)
            for (int col : cols)
                changed |= SwitchFlowCell(g, col, r, fromUnit, toUnit, consumerForm);
        g.EndUpdate();
        // The consumer table is no part of the files.
        if (changed && &g != &t.TablPotr) g.Modified = true;
    };
    rewrite(t.TablDan, {10, 11, 12}, false);
    rewrite(t.TablDanRev, {10, 11, 12}, false);
    rewrite(t.TablVen, {6}, false);
    rewrite(t.TablVenRev, {6}, false);
    rewrite(t.TablPotr, {2, 3}, true);
    t.ConsumersShown();
    WriteFlowUnitHeadings(t, toUnit);
    // The unit travels with the data even where no flow was typed yet.
    t.TablDan.Modified = true;
}

void AdoptStoredFlows(TModGrid& branches, TModGrid& fans, int unit, int lastBranchRow,
                      int lastFanRow) {
    unit = KnownUnit(unit);
    for (int col : {10, 11, 12}) AdoptColumn(branches, col, unit, lastBranchRow);
    AdoptColumn(fans, 6, unit, lastFanRow);
}

} // namespace arv
