/*
 * Computes natural draught for the branches of type "ЕТ" and the resistances of branches from
 * measured data. The draught calculation first checks the four air fields, prepares the network
 * and derives outside and mine air densities. A first pass checks each branch's surface node and
 * elevation and finds the highest and lowest; a second writes each branch's air-column weight into
 * column 18. A third pass rewrites column 18 as the weight above the smallest, signed by the
 * direction of flow, and the report is written to a text file. Resistances come from two pressures
 * and a flow; the regulator formula is separate.
 */
#include "calc/engine/DraughtCalculations.h"

#include "calc/engine/NetworkPreparation.h"
#include "calc/model/BranchTypes.h"
#include "calc/model/DecimalText.h"
#include "calc/model/FlowUnits.h"

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace arv {

namespace {

// A cell this calculation wrote itself, read back.
double PlainNumber(std::string_view text) {
    double v = 0;
    // A cell that does not parse reads as 0.
    return TryCellToFloat(text, v) ? v : 0;
}

bool IsNaturalDraughtRow(const TModGrid& g, int row) {
    return BranchKindOfCell(g.Cells(3, row)) == BranchType::NaturalDraught;
}

// Checks the inclusive index range first..last, cut off at the list's size. Callers start at 1.
bool InList(const std::vector<int32_t>& list, int first, int last, int node) {
    for (int i = first; i <= last && i < static_cast<int>(list.size()); ++i)
        if (list[i] == node) return true;
    return false;
}

// The surface node of an "ЕТ" branch: its end node when that is on the
// surface, else its start node when that is; 0 when neither.
int SurfaceNodeOfRow(const TModGrid& g, int row, const TCalcContext& c) {
    const int begin = CellToIntDef0(g.Cells(1, row));
    const int end = CellToIntDef0(g.Cells(2, row));
    int node = 0;
    if (begin != 0 && InList(c.SurfaceNodeList, 1, MaxSurfaceNodes, begin)) node = begin;
    // The end node is checked second, so it wins when both nodes are on the surface.
    if (end != 0 && InList(c.SurfaceNodeList, 1, MaxSurfaceNodes, end)) node = end;
    return node;
}

double ElevationOf(const TCalcContext& c, int node) {
    // A node out of range gives 0, which the caller reports as a missing elevation.
    return node >= 1 && node <= MaxNodeCount ? c.NodeElevation[node] : 0;
}

} // namespace

void Rasc_ETClick(TNetworkTables& t, TCalcContext& c) {
    TModGrid& g = t.TablDan;
    // A word in an air field is no temperature or pressure: it is named
    // rather than taken for 0.
    double air[4] = {0, 0, 0, 0};
    const std::pair<const std::string*, const char*> fields[4] = {
        {&t.Tnar, "Температура наружного воздуха"},
        {&t.Tsh, "Температура воздуха в шахте"},
        {&t.Pnar, "Барометрическое давл.на поверхн"},
        {&t.Psh, "Барометрическое давл. в шахте"}};
    for (int i = 0; i < 4; ++i) {
        // An empty field is skipped and counts as 0. A word stops the calculation on the general
        // page with CalcErrorFlag set.
        if (ToPointDecimal(*fields[i].first).empty() || TryCellToFloat(*fields[i].first, air[i]))
            continue;
        t.ActivePage = PageGeneral;
        c.CalcErrorFlag = 1;
        ShowCalcMessage(Ru("В поле \"") + Ru(fields[i].second) + Ru("\" должно быть число"));
        return;
    }
    PrepareNetwork(t, c);
    const double tnar = air[0], tsh = air[1], pnar = air[2], psh = air[3];
    // Air density in kg/m3 from the barometric pressure in mm Hg.
    const double outsideDensity = 0.455 * pnar / (273 + tnar);
    const double mineDensity = 0.455 * psh / (273 + tsh);

    double zMax = 0, zMin = 9999;
    // This pass only checks and finds extremes; any error returns before column 18 is written. An
    // elevation of 0 counts as unset.
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        if (!IsNaturalDraughtRow(g, r)) continue;
        const int node = SurfaceNodeOfRow(g, r, c);
        if (node == 0) {
            SetScreenCursor(TCursor::Default);
            ShowMessage(Ru("Ветвь с типом \"ЕТ\" должна иметь узел поверхности"));
            t.GotoBranchRow(1, r);
            return;
        }
        const double z = ElevationOf(c, node);
        if (z == 0) {
            SetScreenCursor(TCursor::Default);
            ShowMessage(Ru("Не указана отметка поверхности для узла ") + IntToStr(node));
            t.GotoTableRow(node);
            return;
        }
        zMax = std::max(zMax, z);
        zMin = std::min(zMin, z);
    }

    // Weight of the air columns from the highest surface point down to the
    // lowest, outside air above the branch's own mouth and mine air below.
    double hMin = 99999;
    g.BeginUpdate();
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        if (!IsNaturalDraughtRow(g, r)) continue;
        const double h = zMax - ElevationOf(c, SurfaceNodeOfRow(g, r, c));
        // With zMax 300, zMin 200 and a mouth at 250, h is 50 and the weight is 50 of outside air
        // plus 50 of mine air. Five decimals are kept so the next pass reads the value back with
        // little loss.
        const double he = h * outsideDensity + (zMax - zMin - h) * mineDensity;
        g.SetCells(18, r, FormatFloat("####0.00000", he));
        g.Modified = true;
        hMin = std::min(hMin, he);
    }
    g.EndUpdate();

    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        if (!IsNaturalDraughtRow(g, r)) continue;
        // Subtracting the smallest weight gives the lightest branch 0. A sink at the end is
        // checked after a source at the start, so it wins.
        double value = PlainNumber(g.Cells(18, r)) - hMin;
        const int begin = CellToIntDef0(g.Cells(1, r));
        const int end = CellToIntDef0(g.Cells(2, r));
        int sign = 0;
        if (InList(c.SourceNodeList, 1, c.SourceNodeCount, begin)) sign = 1;
        if (InList(c.SinkNodeList, 1, c.SinkNodeCount, end)) sign = 2;
        if (sign == 0) {
            ShowCalcMessage(Ru("Ветвь с естественной тягой должна иметь выход на пверхность ") +
                            g.Cells(0, r));
            t.GotoBranchRow(1, r);
            return;
        }
        // Air leaving the mine through the branch is driven the other way.
        if (sign == 2) value = -value;
        g.SetCells(18, r, FormatFloat("####0.00", value));
    }
    WriteNaturalDraughtReport(t, c);
}

// Writes one line per "ЕТ" row: branch number, surface elevation, draught and name, separated by
// semicolons. Returns whether Commit succeeded.
bool WriteNaturalDraughtReport(const TNetworkTables& t, const TCalcContext& c,
                               const std::string& fileName) {
    TTextFileWriter out(fileName.empty() ? ProgramFile("rvetjaga.txt") : fileName);
    out.WriteLine(t.NameSh);
    out.WriteLine(t.NameVar);
    out.WriteLine(Ru("Расчет естественной тяги"));
    out.WriteLine(Ru("Температура наружного воздуха ") + t.Tnar);
    out.WriteLine(Ru("Температура воздуха в шахте ") + t.Tsh);
    out.WriteLine(Ru("Барометрическое давление на поверхности/в шахте, мм.рт.ст. ") + t.Pnar + "/" +
                  t.Psh);
    out.WriteLine(Ru("                                                      Таблица"));
    out.WriteLine(Ru("Номер ветви; Отметка поверхности, м; Естественная тяга, мм.вд.ст.;  "
                     "Наименование"));
    const TModGrid& g = t.TablDan;
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        if (!IsNaturalDraughtRow(g, r)) continue;
        out.WriteLine(g.Cells(0, r) + ";" + FloatToStr(ElevationOf(c, SurfaceNodeOfRow(g, r, c))) +
                      ";" + g.Cells(18, r) + ";" + g.Cells(15, r));
    }
    return out.Commit();
}

void Rasc_SoprClick(TNetworkTables& t, TCalcContext& c) {
    // Runs only when the initial-data table is shown and the option at index 5 is 'H'.
    if (t.TablID.Visible() && c.CalcOptions[5] == 'H') {
        CalcBranchResistances(t, c.CalcOptions.FlowUnit);
        return;
    }
    ShowCalcMessage(Ru("Расчет сопротивлений осуществляется только для начальных данных"));
}

void CalcBranchResistances(TNetworkTables& t, int flowUnit) {
    TModGrid& g = t.TablID;
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        // Rows with an empty column 0 are skipped. A bad number selects and scrolls to its cell
        // and stops, and rows before it keep their new values.
        if (Trim(g.Cells(0, r)).empty()) continue;
        double v[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const std::string& cell = g.Cells(3 + i, r);
            if (ToPointDecimal(cell).empty() || TryCellToFloat(cell, v[i])) continue;
            t.ActivePage = PageNetwork;
            g.SetCurrent(3 + i, r);
            ScrollRowIntoView(g, r);
            ShowCalcMessage(Ru("Ошибка в данных. ") + BadCellText(g, Ru("Сеть"), 3 + i, r));
            return;
        }
        // The measured flow is typed in the unit in force; the resistance
        // takes every digit it has, as the resistance column shows it: a
        // working's resistance is a few thousandths.
        const double q = CellFlow(g, 5, r, flowUnit);
        // Resistance is |p₂−p₁|/q², and a zero flow gives 0. For example, 12 and 30 with q = 20
        // give 18/400 = 0.045.
        const double resistance = q != 0 ? std::fabs(v[1] - v[0]) / (q * q) : 0;
        g.SetCells(6, r, NumberInColumnForm(4, resistance));
    }
}

double RegulatorWindowResistance(double section, double window) {
    const double ratio = section / window;
    // The formula is chosen by the window's share of the section. With section 10 and window 6 the
    // share is 0.6, giving (1.667−1)²/23.8² ≈ 0.000785; with window 4 the share is 0.4, giving
    // (2.5−0.65)²/26.3² ≈ 0.00495.
    if (window / section > 0.5) return std::pow(ratio - 1, 2) / std::pow(2.38 * section, 2);
    return std::pow(ratio - 0.65, 2) / std::pow(2.63 * section, 2);
}

} // namespace arv
