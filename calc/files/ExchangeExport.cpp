#include "calc/files/ExchangeExport.h"

#include "calc/model/DecimalText.h"
#include "calc/model/FlowUnits.h"
#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/FileDoor.h"
#include "platform/Files.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/Services.h"

#include <algorithm>
#include <cmath>

namespace arv {

namespace {

// Stops an export: the message is shown by the writer's caller frame.
struct TExportStop {
    std::string Message;
};

bool IsEmptyCell(const std::string& cell) {
    return Trim(cell).empty();
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// A table text as the exchange files carry it, or the default when empty.
std::string TextOr(const std::string& cell, const char* def) {
    return IsEmptyCell(cell) ? std::string(def) : ToPointDecimalUnquoted(cell);
}

// The tables by the names of the data window's pages, for the messages.
constexpr const char* kBranchTable = "Сеть";
constexpr const char* kFanTable = "Вентиляторы";
constexpr const char* kNodeTable = "Узлы";

// An integer cell; a text that is no number raises the conversion error that
// stops the export, saying where the cell is.
int IntCell(const TModGrid& g, const char* table, int col, int row) {
    return StrictCellInt(g, Ru(table), col, row);
}

// A decimal cell; an empty one gives def, a text that is no number stops the
// export as above.
double RealCell(const TModGrid& g, const char* table, int col, int row, double def) {
    if (IsEmptyCell(g.Cells(col, row))) return def;
    return StrictCellReal(g, Ru(table), col, row);
}

// A number cell as the exchange files carry it, or the default when empty;
// a text that is no number stops the export rather than go into the file.
std::string NumberOr(const TModGrid& g, const char* table, int col, int row, const char* def) {
    const std::string& cell = g.Cells(col, row);
    if (IsEmptyCell(cell)) return def;
    StrictCellReal(g, Ru(table), col, row);
    return ToPointDecimalUnquoted(cell);
}

// The required flow in m3/s, as the readers of the exchange files take it,
// whatever unit the table shows: the exact number the cell means, never the
// text it shows rounded to its column.
std::string RequiredFlowField(const TNetworkTables& t, int row) {
    const TModGrid& d = t.TablDan;
    if (IsEmptyCell(d.Cells(10, row))) return "0.0";
    double flow = 0;
    if (!TryCellFlow(d, 10, row, t.CalcContext().CalcOptions.FlowUnit, flow))
        StrictCellReal(d, Ru(kBranchTable), 10, row);
    return ToPointDecimal(ExactNumberText(flow));
}

// The node numbers of a branch row go into the file as typed, when they are
// numbers.
void CheckNodeCells(const TModGrid& d, int row) {
    for (int col : {1, 2})
        if (!IsEmptyCell(d.Cells(col, row))) IntCell(d, kBranchTable, col, row);
}

std::string Fixed(double value, const char* picture) {
    return FormatFloat(picture, value, '.');
}

std::string LengthField(const TModGrid& d, int row, bool lenient) {
    const std::string& cell = d.Cells(5, row);
    if (IsEmptyCell(cell)) return "0";
    double length = 0;
    if (lenient) {
        if (!TryCellToFloat(cell, length)) length = 0;
    } else {
        length = RealCell(d, kBranchTable, 5, row, 0);
    }
    return Format("%5d", {Round(length)});
}

// The plan's extent from its numbered nodes alone, wherever they lie (a
// survey in real coordinates lies far from the origin, or below it); wide
// enough that the difference of two coordinates does not overflow.
struct TExtent {
    int64_t MaxX = 0, MaxY = 0;
    int64_t MinX = 0, MinY = 0;
    bool Any = false;
};

TExtent PlanExtent(const TExchangePlan& plan) {
    TExtent e;
    for (const auto& n : plan.Nodes) {
        if (n.Number < 1) continue;
        if (!e.Any) {
            e = {n.X, n.Y, n.X, n.Y, true};
            continue;
        }
        e.MaxX = std::max<int64_t>(e.MaxX, n.X);
        e.MaxY = std::max<int64_t>(e.MaxY, n.Y);
        e.MinX = std::min<int64_t>(e.MinX, n.X);
        e.MinY = std::min<int64_t>(e.MinY, n.Y);
    }
    return e;
}

const TExchangePlan::TBranch* FigureOf(const TExchangePlan& plan, int number) {
    for (const auto& b : plan.Branches)
        if (b.Number == number) return &b;
    return nullptr;
}

struct TFigureValues {
    int PlaPosition = 0;
    int PlaColour = 0;
    int FreshAir = 0;
    int Styled = 0;
};

TFigureValues FigureValues(const TExchangePlan& plan, int number) {
    TFigureValues v;
    if (const auto* b = FigureOf(plan, number)) {
        v.PlaPosition = std::max(0, b->PlaPosition);
        v.PlaColour = b->PlaPosition < 1 ? 16777215 : b->PlaColour;
        v.FreshAir = b->FreshAir ? 1 : 0;
        v.Styled = b->Styled ? 1 : 0;
    }
    return v;
}

// The fan table row of a branch number, or -1.
int FanRowOf(const TNetworkTables& t, int number) {
    const TModGrid& v = t.TablVen;
    for (int r = v.FixedRows(); r < v.RowCount(); ++r) {
        if (IsEmptyCell(v.Cells(0, r))) continue;
        if (IntCell(v, kFanTable, 0, r) == number) return r;
    }
    return -1;
}

// The node table row of a node number, or -1; an empty number cell before
// it means the table was not built by a calculation.
int NodeRowOf(const TNetworkTables& t, int number) {
    const TModGrid& d = t.TablDavl;
    for (int r = 2; r < d.RowCount(); ++r) {
        if (IsEmptyCell(d.Cells(0, r)))
            throw TExportStop{Ru("Неверные данные в таблице узлов. Произведите расчет.")};
        if (IntCell(d, kNodeTable, 0, r) == number) return r;
    }
    return -1;
}

// Fields 9 and 10 of a fan branch: |A| and C of its fan row. A fan without
// a row gets zeros, so the record keeps its field count.
std::string FanFields(const TNetworkTables& t, int number) {
    int row = FanRowOf(t, number);
    double a = 0, c = 0;
    if (row >= 0) {
        a = std::fabs(RealCell(t.TablVen, kFanTable, 3, row, 0));
        c = RealCell(t.TablVen, kFanTable, 5, row, 0);
    }
    return Fixed(a, "0.00000") + "|" + Fixed(c, "0.00000");
}

bool IsFan(const std::string& typeCell) {
    return Trim(typeCell) == Ru("В");
}

using TLineSink = std::vector<std::string>;

// Calls write(cell, number, figure values, row) for every branch row with a
// number.
template <class TWrite>
void ForEachBranchRow(const TNetworkTables& t, const TExchangePlan& plan, TWrite write) {
    const TModGrid& d = t.TablDan;
    for (int r = d.FixedRows(); r < d.RowCount(); ++r) {
        auto c = [&](int col) -> const std::string& { return d.Cells(col, r); };
        if (IsEmptyCell(c(0))) continue;
        const int number = IntCell(d, kBranchTable, 0, r);
        const TFigureValues fig = FigureValues(plan, number);
        write(c, number, fig, r);
    }
}

void WriteTreskBranches(const TNetworkTables& t, const TExchangePlan& plan, TLineSink& out) {
    const TModGrid& d = t.TablDan;
    ForEachBranchRow(t, plan, [&](auto c, int number, const TFigureValues& fig, int r) {
        auto num = [&](int col, const char* def) { return NumberOr(d, kBranchTable, col, r, def); };
        CheckNodeCells(d, r);
        std::string line = "1|" + ToCommaDecimal(c(0)) + "|" + IntToStr(fig.Styled) + "|" +
                           ToCommaDecimal(c(1)) + "|" + ToCommaDecimal(c(2)) + "|" +
                           Quoted(ToPointDecimalUnquoted(c(15))) + "|" + LengthField(d, r, true) +
                           "|" + IntToStr(fig.PlaPosition) + "|" + num(21, "0") + "|";
        if (IsFan(c(3)))
            line += FanFields(t, number);
        else
            line += Fixed(RealCell(d, kBranchTable, 4, r, 0.000001) +
                              RealCell(d, kBranchTable, 8, r, 0),
                          "0.000000") +
                    "|0.0";
        line += "|0.0|0.0|0.0|0.0|" + num(6, "0.0") + "|" + num(20, "0.0") + "|" + num(22, "0.0") +
                "|" + IntToStr(fig.PlaColour) + "|0|0.0|" + RequiredFlowField(t, r) +
                "|0.0|0.0|0.0|" + num(18, "0.0") + "|0.0|0.0|0.0|0.0|0.15|12.0|0|0|0|0|" +
                IntToStr(fig.FreshAir);
        out.push_back(line);
    });
}

void WriteVeltorBranches(const TNetworkTables& t, const TExchangePlan& plan, TLineSink& out) {
    const TModGrid& d = t.TablDan;
    ForEachBranchRow(t, plan, [&](auto c, int number, const TFigureValues& fig, int r) {
        auto num = [&](int col, const char* def) { return NumberOr(d, kBranchTable, col, r, def); };
        CheckNodeCells(d, r);
        std::string line = "1|" + ToCommaDecimal(c(0)) + "|" + ToCommaDecimal(c(1)) + "|" +
                           ToCommaDecimal(c(2)) + "|" + Quoted(ToCommaDecimal(c(3))) + "|" +
                           Quoted(ToPointDecimalUnquoted(c(15))) + "|" + LengthField(d, r, false) +
                           "|" + num(6, "0.0") + "|" + TextOr(c(7), "0.0") + "|";
        if (IsFan(c(3)))
            line += FanFields(t, number);
        else
            line += Fixed(RealCell(d, kBranchTable, 4, r, 0.000001), "0.000000") + "|" +
                    Fixed(RealCell(d, kBranchTable, 8, r, 0), "0.000");
        line += "|" + RequiredFlowField(t, r) + "|" + num(18, "0.0") + "|" + num(20, "0.0") + "|" +
                num(21, "0") + "|" + num(22, "0.0") + "|" + IntToStr(fig.PlaPosition) + "|" +
                IntToStr(fig.PlaColour) + "|" + IntToStr(fig.FreshAir);
        out.push_back(line);
    });
}

// Runs a writer into lines, then puts the file in place; a stop shows its
// message and writes nothing. A document of the user goes through the file
// door; the converter's input text is the program's own.
template <class TWrite> void Export(const std::string& fileName, bool document, TWrite write) {
    ExportWrittenFlag() = 0;
    TLineSink lines;
    try {
        write(lines);
    } catch (const TExportStop& stop) {
        MessageBox(stop.Message, "", TMsgButtons::Ok, TMsgIcon::Information);
        return;
    } catch (const EConvertError& e) {
        MessageBox(e.Message(), "", TMsgButtons::Ok, TMsgIcon::Error);
        return;
    }
    TTextFileWriter file(fileName);
    for (const std::string& line : lines) file.WriteLine(line);
    std::string error;
    const TDocumentWrite result =
        document ? WriteDocumentFile(fileName, file.Text(), &error)
                 : (file.Commit(&error) ? TDocumentWrite::Written : TDocumentWrite::Failed);
    if (result == TDocumentWrite::Written) ExportWrittenFlag() = 1;
    // A file that could not be written is said, as every other write says it;
    // the user who declined to replace a file knows.
    if (result == TDocumentWrite::Failed)
        MessageBox(Ru("Не удалось записать файл ") + fileName + (error.empty() ? "" : ": " + error),
                   "", TMsgButtons::Ok, TMsgIcon::Error);
}

} // namespace

uint8_t& ExportWrittenFlag() {
    static uint8_t flag = 0;
    return flag;
}

void WriteTreskText(const std::string& fileName, const TNetworkTables& t,
                    const TExchangePlan& plan) {
    Export(fileName, false, [&](TLineSink& out) {
        const TExtent e = PlanExtent(plan);
        // A drawing without nodes has no extent: 0 by 0.
        const int width = e.Any ? 10 * static_cast<int>(Round(1.1 * (e.MaxX - e.MinX) / 100.0)) : 0;
        const int height =
            e.Any ? 10 * static_cast<int>(Round(1.1 * (e.MaxY - e.MinY) / 100.0)) : 0;
        out.push_back("99|\"1.0\"");
        out.push_back("0|" + Quoted(t.NameSh) + "|" + Quoted(t.NameVar) + "|" + IntToStr(width) +
                      "|" + IntToStr(height));
        WriteTreskBranches(t, plan, out);
        for (const auto& n : plan.Nodes) {
            if (n.Number < 1) continue;
            const int row = NodeRowOf(t, n.Number);
            const std::string elevation =
                row < 0 ? "0.0" : NumberOr(t.TablDavl, kNodeTable, 4, row, "0.0");
            const std::string kind = n.Surface ? "1" : "0";
            out.push_back("2|" + IntToStr(n.Number) + "|" + IntToStr(Round((n.X - e.MinX) / 10.0)) +
                          "|" + IntToStr(Round((e.MaxY - n.Y) / 10.0)) + "|" + elevation + "|" +
                          kind + "|" + kind);
        }
        for (const auto& bends : plan.PolylineBends)
            for (const auto& [x, y] : bends.Points)
                out.push_back("3|" + IntToStr(bends.BranchNumber) + "|" +
                              IntToStr(Round((x - e.MinX) / 10.0)) + "|" +
                              IntToStr(Round((e.MaxY - y) / 10.0)));
    });
}

void WriteVeltorText(const std::string& fileName, const TNetworkTables& t,
                     const TExchangePlan& plan) {
    Export(fileName, true, [&](TLineSink& out) {
        const TExtent e = PlanExtent(plan);
        out.push_back("99|\"1.0\"");
        out.push_back("0|" + Quoted(t.NameSh) + "|" + Quoted(t.NameVar));
        WriteVeltorBranches(t, plan, out);
        for (const auto& n : plan.Nodes) {
            if (n.Number < 1) continue;
            const int row = NodeRowOf(t, n.Number);
            std::string fields = "0|0|0.0";
            if (row >= 0) {
                const TModGrid& d = t.TablDavl;
                fields = NumberOr(d, kNodeTable, 5, row, "0") + "|" +
                         NumberOr(d, kNodeTable, 6, row, "0") + "|" +
                         NumberOr(d, kNodeTable, 4, row, "0.0");
            }
            out.push_back("2|" + IntToStr(n.Number) + "|" + IntToStr(n.X - e.MinX) + "|" +
                          IntToStr(e.MaxY - n.Y) + "|" + fields + "|" + (n.Surface ? "1" : "0"));
        }
    });
}

} // namespace arv
