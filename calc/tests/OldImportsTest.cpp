// The imports of older data through the data window's commands: each reads
// a file made here into the tables, and damaged files change nothing.
#include "calc/files/OldImports.h"
#include "calc/window/OrnalImport.h"

#include "DataWindowFixture.h"

#include "platform/ClassicLocale.h"
#include "platform/Cp866.h"
#include "platform/NumberFormat.h"

#include <shapefil.h>

using namespace arv;
using namespace arv::test;

namespace {

// Every import test starts from an open data window plus a recognisable earlier data set with
// Modified cleared, so ExpectUntouched can spot any change a failed import makes.
struct ImportTest : DataWindowTest {
    ImportTest() {
        Create();
        // Something of an earlier data set that a damaged file must leave alone.
        t.TablDan.SetRowCount(4);
        t.TablDan.SetCells(0, 2, "99");
        t.TablDan.SetCells(20, 2, "old");
        t.TablVen.SetRowCount(3);
        t.TablVen.SetCells(0, 2, "98");
        t.TablDan.Modified = t.TablVen.Modified = false;
    }
    // Reads the first cols cells of row r as UTF-8 so they compare with literal vectors.
    std::vector<std::string> Row(TModGrid& g, int r, int cols) {
        std::vector<std::string> v;
        for (int c = 0; c < cols; ++c) v.push_back(Cp1251ToUtf8(g.Cells(c, r)));
        return v;
    }
    void ExpectUntouched() {
        EXPECT_EQ("99", t.TablDan.Cells(0, 2));
        EXPECT_EQ("old", t.TablDan.Cells(20, 2));
        EXPECT_EQ(4, t.TablDan.RowCount());
        EXPECT_EQ("98", t.TablVen.Cells(0, 2));
        EXPECT_EQ(3, t.TablVen.RowCount());
        EXPECT_FALSE(t.TablDan.Modified);
    }
    void ExpectDamaged(const std::string& fileName) {
        // ASSERT ends the test when no message was shown, so back() is never called on an empty
        // list.
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_NE(std::string::npos,
                  messages.Shown().back().text.find(Ru("Файл ") + fileName + Ru(" поврежден")))
            << Cp1251ToUtf8(messages.Shown().back().text);
    }
    // The message the .dat and .dt imports show on success; tests queue it with mrOk.
    const char* kReminder = "Не забудьте исправить номера узлов поверхности. Входы и выходы "
                            "должны иметь разные номера";
};

// Fixed columns of the ".dat" branch lines.
std::string DatLine(const char* n, const char* b, const char* e, const char* r,
                    const char* q = "") {
    // The fields are right-aligned to fixed widths (3, 3, 3, 8 and 6) after a three-space indent,
    // so "1" becomes "  1". snprintf cuts any longer argument at the buffer size.
    char line[64];
    std::snprintf(line, sizeof line, "   %3s %3s %3s %8s  %6s", n, b, e, r, q);
    return line;
}

} // namespace

TEST_F(ImportTest, DosFilesWithTheirFanFileAndCp866Names) {
    // Flows read are multiplied by FlowUnit: 2.5 × 60 gives the "150,00" expected in the
    // required-flow column.
    calc.CalcOptions.FlowUnit = 60;
    // Numbers run on over a line end in the second record; its name is empty.
    std::string ids = Cp1251ToCp866(Ru("Шахта Северная\r\n"
                                       "1 1 2 0.0125 120 12.5 0.01 0 2.5 Ствол главный северный\r\n"
                                       "2 2 3 0.5 0 8\r\n"
                                       "0.02 1.5 0\r\n"
                                       "\r\n")) +
                      "\x1A" + "3 3 4 junk after the end of the file";
    // The branch file's first line is a heading, and each record lists number, begin, end,
    // resistance, length, section, coefficient, a further value, flow and name.
    std::string name = Write("mine.ids", ids);
    // The fan file has the branch file's name with .idv and is picked up though written in upper
    // case. Its empty line is skipped, and each record gives the number, a second value and then
    // A, B and C.
    Write("MINE.IDV", "1 3 -0.5 0 120.25\r\n\r\n4 1 0 -0.001 60\r\n");
    dialogs.Answer(name);
    w.ImpIdClick();

    // Two headings plus two records; the record after the end-of-file byte is never read.
    EXPECT_EQ(4, t.TablDan.RowCount());
    // Length, section and coefficient give the resistance the calculation
    // uses (8.7e-7, shown rounded) in place of the one read.
    EXPECT_EQ((std::vector<std::string>{"1", "1", "2", "", "0", "120", "12,50", "0,01", "", "",
                                        "150,00"}),
              Row(t.TablDan, 2, 11));
    // The name keeps a leading space and is cut to 17 characters.
    EXPECT_EQ(" Ствол главный се", Cp1251ToUtf8(t.TablDan.Cells(15, 2)));
    EXPECT_EQ("", t.TablDan.Cells(20, 2));
    // Length 0 and flow 0 leave their cells empty.
    EXPECT_EQ(
        // Each number in its column's form.
        (std::vector<std::string>{"2", "2", "3", "", "0,5", "", "8,00", "0,02", "1,5", "", ""}),
        Row(t.TablDan, 3, 11));
    EXPECT_EQ("", t.TablDan.Cells(15, 3));
    EXPECT_TRUE(t.TablDan.Modified);

    EXPECT_EQ(4, t.TablVen.RowCount());
    // Zero coefficients stay empty, and the others get five decimals in a width of 9: -0.5 becomes
    // " -0,50000".
    EXPECT_EQ((std::vector<std::string>{"1", "", "", " -0,50000", "", "120,25000"}),
              Row(t.TablVen, 2, 6));
    EXPECT_EQ((std::vector<std::string>{"4", "", "", "", " -0,00100", " 60,00000"}),
              Row(t.TablVen, 3, 6));
    // The current data file takes the imported name with .dan, and the caption shows it.
    EXPECT_EQ(File("mine.dan"), w.CurrentDataFile());
    EXPECT_EQ("Распределение воздуха         Тальвер        mine.dan", Cp1251ToUtf8(w.Caption));
}

TEST_F(ImportTest, DamagedDosFilesChangeNothing) {
    const char* bad[] = {
        "head\r\n1 1 2 0.5 10 1 1 0 0 A\r\n2 2 3 x 10 1 1 0 0 B\r\n", // not a number
        "head\r\n1 1 2 0.5 10 1 1 0 0 A\r\n2 2 3 0.5\r\n",            // cut short
    };
    const std::string dataFile = w.CurrentDataFile();
    for (const char* text : bad) {
        std::string name = Write("bad.ids", text);
        dialogs.Answer(name);
        // Queues the answer to the damage message box the import is expected to show.
        messages.Expect(mrOk);
        w.ImpIdClick();
        ExpectDamaged(name);
        ExpectUntouched();
        EXPECT_EQ(dataFile, w.CurrentDataFile());
    }
    // A fan file that is damaged stops the branches too.
    std::string name = Write("f.ids", "head\r\n1 1 2 0.5 10 1 1 0 0 A\r\n");
    Write("f.idv", "1 3 -0.5\r\n");
    dialogs.Answer(name);
    messages.Expect(mrOk);
    w.ImpIdClick();
    ExpectDamaged(File("f.idv"));
    ExpectUntouched();

    // No branch file: the table keeps its rows, the name still changes.
    dialogs.Answer(File("none.ids"));
    w.ImpIdClick();
    ExpectUntouched();
    EXPECT_EQ(File("none.dan"), w.CurrentDataFile());
}

TEST_F(ImportTest, ImportsLeaveNoRowOfTheDataBefore) {
    // Five branches and three fans before each import of fewer; Enter on
    // the last cell then appends an empty row, never one of the old network.
    auto fillOld = [&] {
        for (int r = 2; r <= 6; ++r)
            for (int c = 0; c < 5; ++c) t.TablDan.SetCells(c, r, IntToStr(r + 1));
        t.TablDan.SetRowCount(7);
        for (int r = 2; r <= 4; ++r) t.TablVen.SetCells(0, r, IntToStr(r + 1));
        t.TablVen.SetRowCount(5);
        t.TablDan.Modified = t.TablVen.Modified = false;
    };
    // Enter on the last cell must append one row that is empty, and no row past it may hold text.
    // This catches old data left behind beyond the new row count.
    auto expectEnterAppendsAnEmptyRow = [&](const char* import) {
        for (TModGrid* g : {&t.TablDan, &t.TablVen}) {
            const int rows = g->RowCount();
            g->SetCurrent(g->ColCount() - 1, rows - 1);
            g->AdvanceCell();
            ASSERT_EQ(rows + 1, g->RowCount()) << import;
            EXPECT_EQ(std::vector<std::string>(g->ColCount()), g->Rows(rows))
                << import << " " << g->Name();
            EXPECT_LE(g->LastFilledRow(), rows) << import << " " << g->Name();
        }
    };

    fillOld();
    Write("two.idv", "1 3 -0.5 0 120\r\n");
    dialogs.Answer(Write("two.ids", "head\r\n1 1 2 0.5 0 0 0 0 0\r\n2 2 3 0.5 0 0 0 0 0\r\n"));
    w.ImpIdClick();
    EXPECT_EQ(4, t.TablDan.RowCount());
    expectEnterAppendsAnEmptyRow(".ids");

    fillOld();
    dialogs.Answer(Write("two.dat", "1,0,0,0,0,0\r\n" + DatLine("1", "1", "2", "0.5") + "\r\n" +
                                        DatLine("2", "2", "3", "0.5") + "\r\n"));
    messages.Expect(mrOk, kReminder);
    w.Serv_ImpClick();
    // The heading's first number N = 1 makes N + 1 = 2 branch lines. The grid gets N + 4 = 5 rows:
    // two headings, the lines, and one empty row.
    EXPECT_EQ(5, t.TablDan.RowCount());
    expectEnterAppendsAnEmptyRow(".dat");

    fillOld();
    dialogs.Answer(Write("two.dt", "n\r\n\r\n\r\n\r\n\r\n2,0,0,1\r\n"
                                   "1,1,2,0.5,0,100,5,75,0,0,\"A\"\r\n2,2,3,0.5,\"B\"\r\n"));
    messages.Expect(mrOk, kReminder);
    w.Serv_Imp2Click();
    // In a .dt heading the first number counts branches and the fourth counts fans. Here 2
    // branches give 2 headings + 2 = 4 rows.
    EXPECT_EQ(4, t.TablDan.RowCount());
    expectEnterAppendsAnEmptyRow(".dt");
}

TEST_F(ImportTest, NamesAreShownAsTheSavedDataKeepsThem) {
    // ';' and '#' end a field and a record of the saved data, which stores
    // them as ',' and '№': the imports show them so.
    dialogs.Answer(Write("n.ids", Cp1251ToCp866(Ru("head\r\n1 1 2 0.5 0 0 0 0 0 Лава;1#2\r\n"))));
    w.ImpIdClick();
    // The .ids import keeps the name's leading space.
    EXPECT_EQ(" Лава,1№2", Cp1251ToUtf8(t.TablDan.Cells(15, 2)));
    t.TablDan.Modified = false;

    dialogs.Answer(Write("n.dt", "V;1#\r\n\r\n\r\n\r\n\r\n1,0,0,0\r\n1,1,2,0.5,\"A;B#\"\r\n"));
    messages.Expect(mrOk, kReminder);
    w.Serv_Imp2Click();
    // The first line of a .dt file becomes the variant name.
    EXPECT_EQ("V,1№", Cp1251ToUtf8(t.NameVar));
    EXPECT_EQ("A,B№", Cp1251ToUtf8(t.TablDan.Cells(15, 2)));
}

TEST_F(ImportTest, ImportsAskToSaveFirst) {
    t.TablDan.Modified = true;
    // Cancel stops the import before its file is asked for; No goes on.
    messages.Expect(mrCancel, "Сохранить данные?");
    w.Serv_ImpClick();
    EXPECT_EQ(mrCancel, w.DialogAnswer);
    EXPECT_TRUE(dialogs.Requests().empty());
    messages.Expect(mrNo, "Сохранить данные?");
    // No goes on to the file dialog, which offers the .dat filter; no file is chosen.
    dialogs.Answer(std::nullopt);
    w.Serv_ImpClick();
    ASSERT_EQ(1u, dialogs.Requests().size());
    EXPECT_EQ("Данные Тровел *.dat|*.dat", Cp1251ToUtf8(dialogs.Requests()[0].filter));
}

TEST_F(ImportTest, TrovelDatFixedFlowFanAndOrdinaryRows) {
    // N = 3 (four lines are read), F = 1, X = 2; values count by position.
    std::string text = "3,,0,1, ,2,\r\n" + DatLine("1", "1", "2", "0.0100", "25.5") + "\r\n" +
                       DatLine("2", "2", "3", "0.0200", "12") + "\r\n" +
                       DatLine("3", "3", "4", "0.0300") + "\r\n" + DatLine("4", "4", "1", "0.04") +
                       "\r\n";
    std::string name = Write("plan.dat", text);
    // Row N + 3 = 6 is the empty row that follows the imported ones, so its stale text must be
    // cleared.
    t.TablDan.SetCells(1, 6, "stale"); // row N + 3 is in view afterwards
    dialogs.Answer(name);
    messages.Expect(mrOk, kReminder);
    w.Serv_ImpClick();

    // Lines with a flow become fixed-flow rows: type "= ", no resistance, and the flow in column
    // 10 with a decimal comma ("25.5" gives "25,5").
    EXPECT_EQ((std::vector<std::string>{"1", "1", "2", "= ", "", "", "", "", "", "", "25,5"}),
              Row(t.TablDan, 2, 11));
    EXPECT_EQ((std::vector<std::string>{"2", "2", "3", "= ", "", "", "", "", "", "", "12"}),
              Row(t.TablDan, 3, 11));
    // Branch 3 becomes a fan, with type В, no resistance and a fan row numbered 3. Branch 4 stays
    // ordinary, with resistance "0,04".
    EXPECT_EQ((std::vector<std::string>{"3", "3", "4", "В", ""}), Row(t.TablDan, 4, 5));
    EXPECT_EQ((std::vector<std::string>{"4", "4", "1", "", "0,04"}), Row(t.TablDan, 5, 5));
    EXPECT_EQ("", t.TablDan.Cells(1, 6));
    EXPECT_EQ("", t.TablDan.Cells(20, 2));
    // N + 4 = 7 rows; the fan table has two headings plus one fan.
    EXPECT_EQ(7, t.TablDan.RowCount());
    EXPECT_EQ(3, t.TablVen.RowCount());
    EXPECT_EQ("3", t.TablVen.Cells(0, 2));
    EXPECT_TRUE(t.TablDan.Modified);
    EXPECT_EQ(File("plan.dan"), w.CurrentDataFile());

    // Damaged: fewer lines than the heading says, or no heading numbers.
    for (std::string bad : {std::string("5,0,0,1,0,2\r\n") + DatLine("1", "1", "2", "1"),
                            std::string("three,0,0,1,0,2\r\n"), std::string("3,0,0\r\n")}) {
        w.CurrentDataFile().clear();
        t.TablDan.Modified = false;
        std::string badName = Write("bad.dat", bad);
        dialogs.Answer(badName);
        messages.Expect(mrOk);
        const std::string row2 = t.TablDan.Cells(0, 2);
        w.Serv_ImpClick();
        ExpectDamaged(badName);
        EXPECT_EQ(row2, t.TablDan.Cells(0, 2));
        EXPECT_EQ(7, t.TablDan.RowCount());
        // A failed import leaves the data file name as it was.
        EXPECT_EQ("", w.CurrentDataFile());
    }
}

TEST_F(ImportTest, TrovelDtFansFittedFromTheirPoints) {
    // '3' selects the three-point fit; the '2' case further down uses two points.
    calc.CalcOptions[6] = '3';
    // After the heading 5,0,0,4 (5 branches, 4 fans), each fan record holds number, begin, end,
    // resistance and three (flow, depression) points. A line with the name alone is an ordinary
    // branch.
    std::string text = Ru("Вариант 1\r\n2\r\n3\r\n4\r\n5\r\n"
                          "5,0,0,4\r\n"
                          "10,1,2,0.5,0,100,5,75,0,0,\"Ствол, главный\"\r\n"
                          "11,2,3,0.1,1,1,2,4,3,9,\"Up\"\r\n"
                          "13,3,4,0.2, 0 ,100,2,102,4,100,\"Fan\" rest\r\n"
                          "14,4,5,0.3,5,100,5,80,7,50,\"Eq\"\r\n"
                          "15,5,6,0.01234567,\"Уклон\"\r\n");
    std::string name = Write("v.dt", text);
    dialogs.Answer(name);
    // Upward-opening both ways (A = 1), then equal flows: no fan curve.
    messages.Expect(mrCancel, "Для вентилятора 11 неправильно заданы точки");
    messages.Expect(mrCancel, "Для вентилятора 14 неправильно заданы точки");
    messages.Expect(mrOk, kReminder);
    w.Serv_Imp2Click();

    EXPECT_EQ("Вариант 1", Cp1251ToUtf8(t.NameVar));
    // 2 headings + 5 branches; the fan table has 2 headings + 4 fans.
    EXPECT_EQ(7, t.TablDan.RowCount());
    EXPECT_EQ(6, t.TablVen.RowCount());
    EXPECT_EQ((std::vector<std::string>{"10", "1", "2", "В", ""}), Row(t.TablDan, 2, 5));
    EXPECT_EQ("Ствол, главный", Cp1251ToUtf8(t.TablDan.Cells(15, 2)));
    // Text after the closing quote is dropped, and a comma inside the quotes stays part of the
    // name.
    EXPECT_EQ("Fan", Cp1251ToUtf8(t.TablDan.Cells(15, 4)));
    // The resistance 0.01234567 is rounded to five decimals.
    EXPECT_EQ((std::vector<std::string>{"15", "5", "6", "", "0,01235"}), Row(t.TablDan, 6, 5));
    // q3 = 0: the fan row holds its number only.
    EXPECT_EQ((std::vector<std::string>{"10", "", "", "", "", ""}), Row(t.TablVen, 2, 6));
    // The two-point form of the upward points: A = (4 - 1)/(4 - 1), C = 0.
    EXPECT_EQ((std::vector<std::string>{"11", "", "", "1,00000", "0,00000", "0,000"}),
              Row(t.TablVen, 3, 6));
    // H = -0.5q² + 2q + 100 through (0, 100), (2, 102), (4, 100).
    EXPECT_EQ((std::vector<std::string>{"13", "", "", "-0,50000", "2,00000", "100,000"}),
              Row(t.TablVen, 4, 6));
    // Branch 14 has two equal flows (5 and 5), so it gets no coefficients.
    EXPECT_EQ((std::vector<std::string>{"14", "", "", "", "", ""}), Row(t.TablVen, 5, 6));

    // With the two-point setting the third point is not used.
    calc.CalcOptions[6] = '2';
    t.TablDan.Modified = t.TablVen.Modified = false;
    dialogs.Answer(Write("two.dt", "n\r\n\r\n\r\n\r\n\r\n1,0,0,1\r\n"
                                   "7,1,2,0.1,100,300,200,0,1,1,\"T\"\r\n"));
    messages.Expect(mrOk, kReminder);
    w.Serv_Imp2Click();
    // The two-point form is H = A·q² + C through (100, 300) and (200, 0). A = (0 − 300)/(200² −
    // 100²) = −0.01 and C = 300 + 0.01·100² = 400, while the third point (1, 1) is ignored.
    EXPECT_EQ((std::vector<std::string>{"7", "", "", "-0,01000", "0,00000", "400,000"}),
              Row(t.TablVen, 2, 6));
}

TEST_F(ImportTest, DamagedTrovelDtChangesNothing) {
    const std::string head = "n\r\n\r\n\r\n\r\n\r\n";
    // Cases: 3 branches promised but one given, a fan record cut after its first point, a
    // resistance that is not a number, and a file of the name line only.
    for (std::string bad : {head + "3,0,0,1\r\n10,1,2,0.5,0,100,5,75,0,0,\"A\"\r\n",
                            head + "1,0,0,1\r\n10,1,2,0.5,0,100\r\n",
                            head + "1,0,0,0\r\n10,1,2,zero,\"A\"\r\n", std::string("n\r\n")}) {
        std::string name = Write("bad.dt", bad);
        dialogs.Answer(name);
        messages.Expect(mrOk);
        w.Serv_Imp2Click();
        ExpectDamaged(name);
        ExpectUntouched();
        // A damaged file does not change the variant name either.
        EXPECT_EQ("", t.NameVar);
    }
}

namespace {

// One dBASE record. The begin temperature, perimeter and incline are not part of it, because
// WriteOrnalTable writes them as the constants 10, 14 and 0.
struct TOrnalRecord {
    int number, begin, end;
    double resistance, depression;
    const char* name;
    double endTemp;
    int length;
    double section, flow;
};

// Writes the fields the import reads, in its order, with names in CP866, and then marks record
// deletedRow as deleted while keeping it in the file.
void WriteOrnalTable(const std::string& path, const std::vector<TOrnalRecord>& rows,
                     int deletedRow) {
    TClassicNumbers classic; // dBASE numbers have a point; shapelib uses printf
    DBFHandle h = DBFCreateEx(path.c_str(), "LDID/38");
    // ASSERT in a void helper returns at once, so no field is added to a null handle.
    ASSERT_NE(nullptr, h);
    DBFAddField(h, "BRANCH_NO", FTInteger, 6, 0);
    DBFAddField(h, "BEG_NODE_N", FTInteger, 6, 0);
    DBFAddField(h, "END_NODE_N", FTInteger, 6, 0);
    DBFAddField(h, "RESISTANCE", FTDouble, 12, 5);
    DBFAddField(h, "DEPRESSION", FTDouble, 10, 2);
    DBFAddField(h, "BR_NAME", FTString, 50, 0);
    DBFAddField(h, "BEG_TEMP", FTDouble, 8, 2);
    DBFAddField(h, "END_TEMP", FTDouble, 8, 2);
    DBFAddField(h, "BR_LENGTH", FTInteger, 6, 0);
    DBFAddField(h, "SECTION", FTDouble, 8, 2);
    DBFAddField(h, "PERIMETER", FTDouble, 8, 2);
    DBFAddField(h, "INCLINE", FTDouble, 8, 2);
    DBFAddField(h, "AIR_FLOW", FTDouble, 10, 3);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TOrnalRecord& r = rows[i];
        int k = static_cast<int>(i);
        DBFWriteIntegerAttribute(h, k, 0, r.number);
        DBFWriteIntegerAttribute(h, k, 1, r.begin);
        DBFWriteIntegerAttribute(h, k, 2, r.end);
        DBFWriteDoubleAttribute(h, k, 3, r.resistance);
        DBFWriteDoubleAttribute(h, k, 4, r.depression);
        DBFWriteStringAttribute(h, k, 5, Cp1251ToCp866(Ru(r.name)).c_str());
        DBFWriteDoubleAttribute(h, k, 6, 10);
        DBFWriteDoubleAttribute(h, k, 7, r.endTemp);
        DBFWriteIntegerAttribute(h, k, 8, r.length);
        DBFWriteDoubleAttribute(h, k, 9, r.section);
        DBFWriteDoubleAttribute(h, k, 10, 14);
        DBFWriteDoubleAttribute(h, k, 11, 0);
        DBFWriteDoubleAttribute(h, k, 12, r.flow);
    }
    DBFMarkRecordDeleted(h, deletedRow, 1);
    DBFClose(h);
}

} // namespace

TEST_F(ImportTest, OrnalTableIntoTheTablesSkippingDeletedRecords) {
    std::string name = File("ornal.dbf");
    WriteOrnalTable(name,
                    {{1, 1, 2, 0.5, 120, "Ствол скиповой", 12, 300, 12.5, 50.25},
                     {2, 2, 3, 9, 9, "удалена", 0, 1, 1, 1},
                     {3, 2, 4, 0.0125, 0, "Штрек", 0, 150, 8, 20}},
                    1);
    // Modified data triggers the save question first.
    t.TablDan.Modified = true;
    // Cancel ends the command before anything is cleared.
    messages.Expect(mrCancel, "Сохранить данные?");
    // Cancel ends the command before any table is cleared or a file is asked for.
    w.Serv_ImpOrnalClick();
    EXPECT_EQ("99", t.TablDan.Cells(0, 2));
    EXPECT_EQ(0u, dialogs.Requests().size());

    messages.Expect(mrNo, "Сохранить данные?");
    dialogs.Answer(name);
    w.Serv_ImpOrnalClick();
    TImpOrnal& ornal = ImpOrnal();
    EXPECT_TRUE(ornal.Visible);
    // Answering No clears both tables as soon as the dBASE window opens, before any transfer.
    EXPECT_EQ("", t.TablDan.Cells(0, 2));
    EXPECT_EQ("", t.TablVen.Cells(0, 2));
    // Record 1 is marked deleted, so the window shows two of the three.
    EXPECT_EQ(2, ornal.Table.RecordCount());
    EXPECT_EQ("Номер ветви", Cp1251ToUtf8(ornal.DBGrid1.Cells(0, 0)));
    EXPECT_EQ("Высота", Cp1251ToUtf8(ornal.DBGrid1.Cells(10, 0)));
    EXPECT_EQ("Штрек", Cp1251ToUtf8(ornal.DBGrid1.Cells(5, 2)));
    // RecNo counts from 0 over the shown records. Last gives 1, Next stays on the last record, and
    // Prior from the first stays at 0.
    ornal.Last();
    EXPECT_EQ(1, ornal.RecNo());
    ornal.Next();
    EXPECT_EQ(1, ornal.RecNo());
    ornal.First();
    ornal.Prior();
    EXPECT_EQ(0, ornal.RecNo());

    messages.Expect(mrOk, "Исправьте общие данные.");
    // The transfer ends with the message about correcting the general data, answered with OK here.
    ornal.BitBtn2Click(t);
    // 2 headings + 2 records; the fan table has 2 headings + 1 fan.
    EXPECT_EQ(4, t.TablDan.RowCount());
    EXPECT_EQ(3, t.TablVen.RowCount());
    // A fan: depression > 0 and a resistance.
    EXPECT_EQ(
        (std::vector<std::string>{"1", "1", "2", "В", "", "300", "12,50", "", "", "", "", "50,25"}),
        Row(t.TablDan, 2, 12));
    EXPECT_EQ("Ствол скиповой", Cp1251ToUtf8(t.TablDan.Cells(15, 2)));
    EXPECT_EQ("120,00", t.TablDan.Cells(18, 2));
    EXPECT_EQ("12", t.TablDan.Cells(21, 2));
    // The fan row takes the negated resistance (0.5 gives "-0,5") and the depression 120.
    EXPECT_EQ((std::vector<std::string>{"1", "", "", "-0,5", "", "120"}), Row(t.TablVen, 2, 6));
    EXPECT_EQ((std::vector<std::string>{"3", "2", "4", "", "0,0125", "150", "8,00"}),
              Row(t.TablDan, 3, 7));
    // Branch 3 has depression 0, so it stays ordinary, with its resistance in column 4 and "0,00"
    // in column 18.
    EXPECT_EQ("0,00", t.TablDan.Cells(18, 3));
    // Rows added after a transfer do not outlive the next one.
    t.TablDan.SetRowCount(6);
    t.TablDan.SetCells(0, 5, "77");
    t.TablVen.SetCells(0, 3, "77");
    messages.Expect(mrOk, "Исправьте общие данные.");
    ornal.BitBtn2Click(t);
    EXPECT_EQ("", t.TablDan.Cells(0, 5));
    EXPECT_EQ("", t.TablVen.Cells(0, 3));
    EXPECT_EQ("3", t.TablDan.Cells(0, 3));
    ornal.Close();
}

TEST_F(ImportTest, OrnalTableThatCannotBeReadClearsNothing) {
    // 200 bytes of 'j' do not form a dBASE table, so the read fails before anything is cleared.
    std::string junk = Write("junk.dbf", std::string(200, 'j'));
    dialogs.Answer(junk);
    messages.Expect(mrOk);
    w.Serv_ImpOrnalClick();
    EXPECT_NE(std::string::npos,
              messages.Shown().back().text.find(Ru("Не удалось прочитать таблицу dBASE")));
    ExpectUntouched();

    // A table without the branch fields.
    std::string other = File("other.dbf");
    // A table holding only BRANCH_NO; the message names the first missing field, BEG_NODE_N.
    DBFHandle h = DBFCreate(other.c_str());
    DBFAddField(h, "BRANCH_NO", FTInteger, 6, 0);
    DBFWriteIntegerAttribute(h, 0, 0, 1);
    DBFClose(h);
    dialogs.Answer(other);
    messages.Expect(mrOk);
    w.Serv_ImpOrnalClick();
    EXPECT_NE(std::string::npos, messages.Shown().back().text.find("BEG_NODE_N"));
    ExpectUntouched();
    // A failed read never shows the import window.
    EXPECT_FALSE(ImpOrnal().Visible);
}
