/*
 * Tests the calculation context: its default options and the extra last slot of its arrays, the
 * square-law pressure shifts, a fan curve that turns flat on one side of its limit flow, and the
 * decimal-text conversions that read cell texts as numbers and put numbers back into each branch
 * column's own form.
 */
#include "calc/model/CalcModel.h"
#include "calc/model/BranchTypes.h"
#include "calc/model/DecimalText.h"
#include "platform/StringGrid.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace arv;

TEST(CalcModel, DefaultsAndSlotsOfTheArrays) {
    TCalcContext c;
    EXPECT_EQ(1, c.CalcOptions.FlowUnit);
    EXPECT_EQ('D', c.CalcOptions[1]);
    EXPECT_EQ('E', c.CalcOptions[2]);
    EXPECT_EQ('N', c.CalcOptions[3]);
    EXPECT_EQ('S', c.CalcOptions[4]);
    EXPECT_EQ('O', c.CalcOptions[5]);
    EXPECT_EQ('N', c.CalcOptions[40]);
    // The fire split's pseudo-branch and node are real slots.
    c.BranchFlow[MaxBranchCount] = 1.5;
    c.BranchKindCode[MaxBranchCount] = BranchType::Fire;
    c.NodePressure[MaxNodeCount] = 2;
    c.NodeIncidenceStart[MaxNodeCount + 1] = 7;
    c.NodeIncidence[2 * MaxBranchCount] = 3001;
    c.ReversedBranchMark[MaxBranchCount] = 1;
    c.SurfaceNodeList[MaxSurfaceNodes] = 9;
    // The assertion shows MaxBranchCount and 3001 name the same slot.
    EXPECT_EQ(1.5, c.BranchFlow[3001]);
    // Reset zeroes the numbers and empties the codes, the extra slot included.
    c.Reset();
    EXPECT_EQ(0, c.BranchFlow[3001]);
    EXPECT_EQ("", c.BranchKindCode[3001]);
    // Options are numbered up to 40; position 41 throws.
    EXPECT_THROW(c.CalcOptions[41], std::out_of_range);
}

TEST(CalcModel, SquareLawShifts) {
    TCalcContext c;
    c.BranchResistance[5] = 0.02;
    c.BranchFlow[5] = 10;
    c.FlowIncrement = 0.5;
    c.PressureBase1[5] = 3;
    c.PressureBase2[5] = -1;
    c.RegulatorResistance[5] = 2;
    // With R = 0.02, Q = 10 and step 0.5, up is base - R*0.5*(2Q + 0.5) = 3 - 0.205 and down is
    // base + R*0.5*(2Q - 0.5) = 3 + 0.195.
    EXPECT_DOUBLE_EQ(3 - 0.02 * 0.5 * 20.5, c.SquareLawShiftUp1(5));
    EXPECT_DOUBLE_EQ(3 + 0.02 * 0.5 * 19.5, c.SquareLawShiftDown1(5));
    EXPECT_DOUBLE_EQ(-1 - 0.02 * 0.5 * 20.5, c.SquareLawShiftUp2(5));
    EXPECT_DOUBLE_EQ(-1 + 0.02 * 0.5 * 19.5, c.SquareLawShiftDown2(5));
    // The regulator resistance times the square of the given flow: 2 * 3^2 = 18.
    EXPECT_DOUBLE_EQ(2 * 9, c.SquareLawDepression(5, 3));
}

TEST(CalcModel, FanCurveIsFlatBeyondItsTop) {
    TCalcContext c;
    // H = -0.01 Q^2 + 0.8 Q + 100: top at Q = 40.
    c.FanCoefA[1] = -0.01;
    c.FanCoefB[1] = 0.8;
    c.FanCoefC[1] = 100;
    // The top of the parabola lies at -B / (2A) = -0.8 / -0.02 = 40.
    c.FanFlowLimit[1] = TCalcContext::FanTopFlow(-0.01, 0.8);
    EXPECT_DOUBLE_EQ(40, c.FanFlowLimit[1]);
    c.BranchKindCode[1] = BranchType::Fan;
    // For a fan, a flow below the limit gives coefficient C, 100, and stores it in
    // LastFanPressure; above it, the polynomial: 115 at 50.
    EXPECT_DOUBLE_EQ(100, c.FanPressureAtFlow(1, 20));
    EXPECT_DOUBLE_EQ(100, c.LastFanPressure);
    EXPECT_DOUBLE_EQ(-0.01 * 2500 + 0.8 * 50 + 100, c.FanPressureAtFlow(1, 50));
    // A reversed fan swaps the two ranges: the polynomial below the limit (112 at 20), C above it.
    c.BranchKindCode[1] = BranchType::FanReversed;
    EXPECT_DOUBLE_EQ(-0.01 * 400 + 0.8 * 20 + 100, c.FanPressureAtFlow(1, 20));
    EXPECT_DOUBLE_EQ(100, c.FanPressureAtFlow(1, 50));
    // A = 0: no top, the whole polynomial.
    EXPECT_EQ(0, TCalcContext::FanTopFlow(0, 5));
    // A top at a negative flow (here -40) also gives 0.
    EXPECT_EQ(0, TCalcContext::FanTopFlow(-0.01, -0.8));
    c.BranchKindCode[1] = BranchType::Fan;
    c.FanCoefA[1] = 0;
    c.FanFlowLimit[1] = 0;
    // With A and the limit both 0 the line B*Q + C remains: 4 + 100.
    EXPECT_DOUBLE_EQ(0.8 * 5 + 100, c.FanPressureAtFlow(1, 5));
    // An ordinary branch code never flattens.
    c.BranchKindCode[1] = "";
    c.FanFlowLimit[1] = 40;
    EXPECT_DOUBLE_EQ(0.8 * 5 + 100, c.FanPressureAtFlow(1, 5));
}

TEST(DecimalText, TheFourConversions) {
    // Comma and point forms swap the decimal sign and drop blanks; the unquoted forms turn each
    // apostrophe into a blank and keep the blanks already there.
    EXPECT_EQ("12,5", ToCommaDecimal(" 12.5 "));
    EXPECT_EQ("1234.5", ToPointDecimal("1 234,5"));
    EXPECT_EQ(Ru(" Штрек  верхний  2.5"), ToPointDecimalUnquoted(Ru(" Штрек 'верхний' 2,5")));
    EXPECT_EQ(Ru("a  b 2,5"), ToCommaDecimalUnquoted("a 'b 2.5"));
    EXPECT_EQ("", ToCommaDecimal(""));
    EXPECT_EQ("1\t,5", ToCommaDecimal("1\t.5")); // only code 32 is a blank
    double v = 0;
    // TryCellToFloat takes a comma decimal with outer blanks and refuses two separators or an
    // empty text; CellToIntDef0 drops inner blanks and falls back to 0.
    EXPECT_TRUE(TryCellToFloat(" 2,5 ", v));
    EXPECT_DOUBLE_EQ(2.5, v);
    EXPECT_FALSE(TryCellToFloat("1,2,3", v));
    EXPECT_FALSE(TryCellToFloat("", v));
    EXPECT_EQ(12, CellToIntDef0(" 1 2"));
    EXPECT_EQ(0, CellToIntDef0("x"));
}

// Numbers typed or imported show as their column shows numbers; a text that
// is no number, and the columns the calculation writes, stay as they are.
TEST(DecimalText, BranchNumbersTakeTheirColumnsForm) {
    // Columns 4 and 5 keep up to six decimals without trailing zeros, column 6 exactly two; column
    // 11, one the calculation writes, keeps its text.
    EXPECT_EQ("0,005", BranchNumberInColumnForm(4, "0.005"));
    EXPECT_EQ("2,5", BranchNumberInColumnForm(5, "2,500000"));
    EXPECT_EQ("0,123457", BranchNumberInColumnForm(4, "0,123457"));
    EXPECT_EQ("12,50", BranchNumberInColumnForm(6, "12.5"));
    EXPECT_EQ(Ru("Лава"), BranchNumberInColumnForm(4, Ru("Лава")));
    EXPECT_EQ("", BranchNumberInColumnForm(4, ""));
    EXPECT_EQ("2.500000", BranchNumberInColumnForm(11, "2.500000"));
    TStringGridModel g;
    g.SetColCount(23);
    g.SetRowCount(4);
    g.SetCells(5, 1, "2.500000"); // a heading row stays
    g.SetCells(5, 2, "2.500000");
    g.SetCells(6, 3, "9,1");
    // Only rows from the given row, 2, on are converted, so row 1 keeps its text.
    PutBranchNumbersInColumnForm(g, 2);
    EXPECT_EQ("2.500000", g.Cells(5, 1));
    EXPECT_EQ("2,5", g.Cells(5, 2));
    EXPECT_EQ("9,10", g.Cells(6, 3));
}
