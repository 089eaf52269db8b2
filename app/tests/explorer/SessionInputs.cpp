// Files a session's folder holds for the commands to read, each made here:
// mine files with shafts (two nodes at one point) and with a branch number
// held twice, the older imports' files (DOS, both Тровел texts, a dBASE
// table, a fan library), a Tresk export with survey coordinates, the
// sample's data as a data file, a pressure survey for "Расчет
// сопротивлений", and reports written before under the names a report
// takes. The file dialogs offer them by their filters.
#include "app/tests/explorer/Explorer.h"

#include "calc/files/NetworkDataText.h"
#include "converter/tests/MineFileBuilder.h"
#include "platform/BinaryIo.h"
#include "platform/Cp1251.h"
#include "platform/Cp866.h"

#include <shapefil.h>

#include <fstream>

namespace arv::explore {
namespace {

using namespace halvard::test;

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Two shafts down from the surface, joined by three drifts below; each
// shaft's top and bottom stand at one point of the plan. With `twice`
// the last drift takes the number of the one before it.
//
//   1=2 ---2--- 3
//    |1         |3
//   6=5 ---4--- 4     (1 and 6 on the surface; 5 up the second shaft)
std::string ShaftMine(bool twice) {
    TMineFileBuilder b;
    b.Header("mkMine", 0x0003, 16, 0);
    b.Record(TagMineInfo, MineInfoBody(Ru("Шахта \"Две клети\""), 1, 0, Ru("Вариант 1")));
    b.U16s(TagNodeNumbers, {1, 2, 3, 4, 5, 6});
    b.U16s(TagNodeX, {100, 100, 400, 400, 100, 100});
    b.U16s(TagNodeY, {300, 300, 300, 100, 100, 100});
    b.F64s(TagNodeAlt, {0, -250, -250, -260, -260, 0});
    b.U8s(TagNodeSurf, {1, 0, 0, 0, 0, 1});
    b.U16s(TagBrNumbers, {1, 2, 3, uint16_t(twice ? 3 : 4), 5});
    b.U16s(TagBrStartN, {1, 2, 3, 4, 5});
    b.U16s(TagBrEndN, {2, 3, 4, 5, 6});
    b.U16s(TagBrLen, {250, 300, 200, 300, 260});
    b.F64s(TagBrResist, {0.004, 0.012, 0.02, 0.012, 0.005});
    b.F64s(TagBrSquare, {20, 12, 10, 12, 20});
    b.F64s(TagBrAuxDepr, {0, 0, 0, 0, 1200});
    b.Text(TagBrName, 1, Ru("Ствол клетевой"));
    b.Text(TagBrName, 5, Ru("Ствол вентиляционный"));
    return b.Bytes();
}

// The same four workings in the older formats: 1-2-3-4-1, a fan in 1.
std::string DatLine(int n, int from, int to, const char* r) {
    char line[64];
    std::snprintf(line, sizeof line, "   %3d %3d %3d %8s  %6s\r\n", n, from, to, r, "");
    return line;
}

std::string DatText(bool twice) {
    return "1,0,0,0,0,0\r\n" + DatLine(1, 1, 2, "0.5") + DatLine(2, 2, 3, "0.02") +
           DatLine(twice ? 2 : 3, 3, 4, "0.03") + DatLine(4, 4, 1, "0.01");
}

void WriteOrnalTable(const std::string& path) {
    DBFHandle h = DBFCreateEx(path.c_str(), "LDID/38");
    if (!h) return;
    const char* names[] = {"BRANCH_NO", "BEG_NODE_N", "END_NODE_N", "RESISTANCE", "DEPRESSION",
                           "BR_NAME",   "BEG_TEMP",   "END_TEMP",   "BR_LENGTH",  "SECTION",
                           "PERIMETER", "INCLINE",    "AIR_FLOW"};
    const DBFFieldType types[] = {FTInteger, FTInteger, FTInteger, FTDouble,  FTDouble,
                                  FTString,  FTDouble,  FTDouble,  FTInteger, FTDouble,
                                  FTDouble,  FTDouble,  FTDouble};
    const int widths[] = {6, 6, 6, 12, 10, 50, 8, 8, 6, 8, 8, 8, 10};
    const int decimals[] = {0, 0, 0, 5, 2, 0, 2, 2, 0, 2, 2, 2, 3};
    for (int f = 0; f < 13; ++f) DBFAddField(h, names[f], types[f], widths[f], decimals[f]);
    const struct {
        int n, from, to;
        double r;
        const char* name;
        double flow;
    } rows[] = {{1, 1, 2, 0.5, "Ствол", 30}, {2, 2, 3, 0.02, "Штрек", 30}, {3, 3, 1, 0.01, "", 30}};
    for (int k = 0; k < 3; ++k) {
        DBFWriteIntegerAttribute(h, k, 0, rows[k].n);
        DBFWriteIntegerAttribute(h, k, 1, rows[k].from);
        DBFWriteIntegerAttribute(h, k, 2, rows[k].to);
        DBFWriteDoubleAttribute(h, k, 3, rows[k].r);
        DBFWriteDoubleAttribute(h, k, 4, 0);
        DBFWriteStringAttribute(h, k, 5, Cp1251ToCp866(Ru(rows[k].name)).c_str());
        for (int f : {6, 7}) DBFWriteDoubleAttribute(h, k, f, 12);
        DBFWriteIntegerAttribute(h, k, 8, 100);
        DBFWriteDoubleAttribute(h, k, 9, 10);
        DBFWriteDoubleAttribute(h, k, 10, 13);
        DBFWriteDoubleAttribute(h, k, 11, 0);
        DBFWriteDoubleAttribute(h, k, 12, rows[k].flow);
    }
    DBFClose(h);
}

// Two fans of a library import: a 20-byte name, the blade angle and the
// curve's three coefficients, each record 56 bytes.
std::string FanImport() {
    TBinaryWriter out;
    const std::pair<const char*, double> fans[] = {{"ВОД-30", 400}, {"ВЦ-15", 250}};
    for (const auto& [name, h0] : fans) {
        const std::string n = Ru(name);
        out.U8(static_cast<uint8_t>(n.size()));
        out.FixedText(n, 19);
        out.I32(30);
        out.F64(-0.03);
        out.F64(0);
        out.F64(h0);
        out.FixedText("", 8);
    }
    return out.Take();
}

// A Tresk export's data: branches by their ends, nodes with survey
// coordinates beyond a million.
std::string TreskExport() {
    std::string text;
    const int ends[][3] = {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 1}};
    for (const auto& e : ends)
        text += "D;" + std::to_string(e[0]) + ";" + std::to_string(e[1]) + ";" +
                std::to_string(e[2]) + ";;0,01;\r\n";
    const int places[][2] = {{2000000, 1000}, {2001000, 1000}, {2001000, 1800}, {2000000, 1800}};
    for (int k = 0; k < 4; ++k)
        text += "N;" + std::to_string(k + 1) + ";" + (k == 0 ? "1" : "0") + ";;;" +
                std::to_string(places[k][0]) + ";" + std::to_string(places[k][1]) + ";\r\n";
    return text;
}

// A pressure survey of the sample's first workings: the pressures at both
// ends and the flow measured, from which the resistances come.
std::string Survey(const TNetworkTables& t) {
    std::string text = "H\r\n";
    const char* heads[2][7] = {{"Номер", "Нач.", "Кон.", "Нач.", "Кон.", "Расход", "Сопрот."},
                               {"ветви", "узел", "узел", "давл.", "давл.", "воздуха", ""}};
    for (const auto& row : heads) {
        for (const char* h : row) text += Ru(h) + ";";
        text += "\r\n";
    }
    const char* measured[][3] = {{"101325", "101318,3", "23,59"},
                                 {"101318,3", "101290", "13,57"},
                                 {"101290", "101288,4", "3"},
                                 {"101290", "101250,12", "6"}};
    for (int k = 0; k < 4 && FirstDataRow + k < t.TablDan.RowCount(); ++k) {
        const int r = FirstDataRow + k;
        for (int c = 0; c < 3; ++c) text += t.TablDan.Cells(c, r) + ";";
        for (const char* v : measured[k]) text += std::string(v) + ";";
        text += ";\r\n";
    }
    return text;
}

} // namespace

void WriteSessionInputs(TSession& s) {
    const std::filesystem::path work = s.folder.dir / "work";
    Write(work / "Shaft.MINE", ShaftMine(false));
    Write(work / "Twice.MINE", ShaftMine(true));
    Write(work / "Mine.dat", DatText(false));
    Write(work / "Twice.dat", DatText(true));
    Write(work / "Mine.dt", Ru("Вариант Т2\r\n\r\n\r\n\r\n\r\n1,0,0,1\r\n"
                               "1,1,2,0.5,0,100,5,75,0,0,\"Fan\"\r\n2,2,3,0.02,\"A\"\r\n"
                               "3,3,4,0.03,\"B\"\r\n4,4,1,0.01,\"C\"\r\n"));
    Write(work / "Mine.ids", Cp1251ToCp866(Ru("Шахта ДОС\r\n1 1 2 0.5 0 0 0 0 0 Ствол\r\n"
                                              "2 2 3 0.02 0 0 0 0 0 Штрек\r\n"
                                              "3 3 4 0.03 0 0 0 0 0\r\n4 4 1 0.01 0 0 0 0 0\r\n")));
    Write(work / "Mine.idv", "1 3 -0.5 0 120\r\n");
    WriteOrnalTable((work / "Mine.dbf").string());
    Write(work / "Fans.bin", FanImport());
    Write(work / "Survey.tresk", TreskExport());
    Write(work / "Survey.id", Survey(s.Tables()));
    // Reports the program never read, under the names the reports of an
    // imported mine and of the other drawing take.
    for (const char* name : {"Mine.rtf", "Other.rtf"})
        Write(work / name, Ru("{\\rtf1\\ansi Отчет, написанный раньше\\par}"));
    // The sample's own data as a data file: one record a line.
    std::string dan = BuildNetworkDataText(s.Tables(), DataWindowController().CalcContext());
    std::string lines;
    for (char c : dan) lines += c == '#' ? std::string("\r\n") : std::string(1, c);
    Write(work / "Data.dan", lines);
}

} // namespace arv::explore
