// The reader on small synthetic files: where each tag's values land, and
// the named malformed cases (cut short, counts and slots out of range,
// length bytes over their field).
#include "converter/MineReader.h"
#include "converter/tests/MineFileBuilder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace halvard::test {
namespace {

// Outcome of one ReadMine call: its result, the tables it filled, and everything written to the
// console.
struct TRead {
    bool ok = false;
    TMineTables tables;
    std::string console;
};

// Runs a non-verbose reader over the builder's bytes, so the console holds only error messages.
TRead Read(const TMineFileBuilder& b) {
    TRead r;
    std::ostringstream console;
    const std::string& bytes = b.Bytes();
    TMineReader reader(TBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                       r.tables, console, false);
    r.ok = reader.ReadMine();
    r.console = console.str();
    return r;
}

// Text at a slot, or empty when the slot was never set.
std::string Slot(const TTextTable& table, int slot) {
    auto it = table.find(slot);
    return it == table.end() ? std::string() : it->second;
}

// A builder with the default header already written, ready for records.
TMineFileBuilder Mine() {
    TMineFileBuilder b;
    b.Header();
    return b;
}

// Signature, version, head size and CRC are stored as read, and none of them stops the reading.
TEST(Reader, HeaderIsNotChecked) {
    TMineFileBuilder b;
    // HeadSize 1000 has no effect: the node count tag right after byte 16 is still found.
    b.Header("mkLite", 9, 1000, 0x12345678); // records still start at byte 16
    b.U16s(TagNodeNumbers, {5});
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tables.Header.Lite, 1);
    EXPECT_EQ(r.tables.Header.Ver, 9);
    EXPECT_EQ(r.tables.Header.HeadSize, 1000u);
    EXPECT_EQ(r.tables.Header.CRC, 0x12345678u);
    EXPECT_EQ(r.tables.NodeNumbers, std::vector<uint16_t>{5});

    TMineFileBuilder other;
    // mkMinE differs from mkMine only in the case of one letter, so Lite is -1.
    other.Header("mkMinE");
    EXPECT_EQ(Read(other).tables.Header.Lite, -1);
    // A file shorter than the header has no records.
    EXPECT_TRUE(Read(TMineFileBuilder().Raw("mkMi")).ok);
}

// Tables sized by their count tags, each with its own element width: U16 for NodeX, double for
// NodeAlt, I32 for BrPLAColors, U8 for BrType.
TEST(Reader, NodeAndBranchTables) {
    TMineFileBuilder b = Mine();
    b.U16s(TagNodeNumbers, {3, 4});
    b.U16s(TagNodeX, {10, 65535});
    b.F64s(TagNodeAlt, {-1.5, 2});
    b.U16s(TagBrNumbers, {7});
    b.I32s(TagBrPLAColors, {-5});
    b.F64s(TagBrQnorm, {4.25});
    b.U8s(TagBrType, {200});
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok) << r.console;
    EXPECT_EQ(r.tables.NodeX, (std::vector<uint16_t>{10, 65535}));
    EXPECT_EQ(r.tables.NodeY, (std::vector<uint16_t>{0, 0})); // no tag: zeros
    EXPECT_EQ(r.tables.NodeAlt, (std::vector<double>{-1.5, 2}));
    EXPECT_EQ(r.tables.BrPLAColors, std::vector<int32_t>{-5});
    EXPECT_EQ(r.tables.BrQnorm, std::vector<double>{4.25});
    EXPECT_EQ(r.tables.BrType, std::vector<uint8_t>{200});
}

TEST(Reader, NodeLogicalSetsExitAndSurfaceFlags) {
    TMineFileBuilder b = Mine();
    b.U16s(TagNodeNumbers, {1, 2, 3, 4});
    b.U8s(TagNodeExit, {9, 9, 9, 9});
    // Bit 0 goes to NodeExit and bit 1 to NodeSurf, replacing the 9s set by the NodeExit tag; the
    // high bits in the last word are ignored.
    b.U16s(TagNodeLogical, {0, 1, 2, 3 | 0xFFF0});
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tables.NodeExit, (std::vector<uint8_t>{0, 1, 0, 1}));
    EXPECT_EQ(r.tables.NodeSurf, (std::vector<uint8_t>{0, 0, 1, 1}));
}

// Array tags read count × element size, not their Size field.
TEST(Reader, ArraysReadTheirCountNotTheirSize) {
    TMineFileBuilder b = Mine();
    b.U16s(TagNodeNumbers, {1, 2});
    // Size says 400 but only two U16 are read, so the NodeY header right after those 4 bytes is
    // found.
    b.Tag(TagNodeX, 400).Raw(std::string("\x05\x00\x06\x00", 4));
    b.U16s(TagNodeY, {7, 8});
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tables.NodeX, (std::vector<uint16_t>{5, 6}));
    EXPECT_EQ(r.tables.NodeY, (std::vector<uint16_t>{7, 8}));
}

TEST(Reader, BranchNamesByPositionAndPipeTextsByNumber) {
    TMineFileBuilder b = Mine();
    b.U16s(TagBrNumbers, {40, 41});
    // Key 1 lands in slot 0, with its double quotes turned into single ones.
    b.Text(TagBrName, 1, "a \"b\" c");
    b.Text(TagBrName, 2, "x");
    b.Text(TagBrName, 2, "second");   // a later text replaces the slot
    b.Text(TagBrName, 0, "no place"); // position -1
    b.Text(TagBrCableCell, 41, "cable \"1\"");
    // Slot 9999 is kept and 10000 dropped, so the text tables take slots 0 to 9999.
    b.Text(TagBrFireWaterCell, 9999, "last slot");
    b.Text(TagBrDeGazeCell, 10000, "past the table");
    // Extra 0xFFFF0000 is key -1, slot -2, and is dropped.
    b.Record(TagBrName, "negative", 0xFFFF0000u);
    // Key 3 lands in slot 2, and the NUL cuts the text to "cut".
    b.Record(TagBrName, std::string("cut\0here", 8), 3u << 16);
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok);
    const TMineTables& t = r.tables;
    EXPECT_EQ(t.BrNames, (TTextTable{{0, "a 'b' c"}, {1, "second"}, {2, "cut"}}));
    EXPECT_EQ(Slot(t.BrCableCell, 41), "cable \"1\""); // pipe texts keep their quotes
    EXPECT_EQ(Slot(t.BrFireWaterCell, 9999), "last slot");
    EXPECT_TRUE(t.BrDeGazeCell.empty());
}

// The branch count tag clears texts read before it, so texts must follow it to survive.
TEST(Reader, BranchCountTagEmptiesTheTextTables) {
    TMineFileBuilder b = Mine();
    b.Text(TagBrName, 1, "before");
    b.Text(TagBrCableCell, 3, "before");
    b.U16s(TagBrNumbers, {1, 2, 3});
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.tables.BrNames.empty());
    EXPECT_TRUE(r.tables.BrCableCell.empty());
}

// Length bytes larger than their field are cut to the field.
TEST(Reader, LengthBytesLongerThanTheirField) {
    // Each length byte exceeds its field, so every text stops at the field's end: 69, 63, 33, 15,
    // 10 and 15 characters.
    const std::string x200(200, 'x');
    TMineFileBuilder b = Mine();
    b.Record(TagMineInfo, ShortText(x200, 69, 250) + std::string(296, '\0'));
    b.Record(TagMineLayer, ShortText(x200, 63, 255) + std::string(4, '\0'));
    b.Record(TagFanList, ShortText(x200, 33, 200) + std::string(4, '\0'));
    b.Record(TagPhone, std::string(8, '\0') + ShortText("123456789012345678", 15, 200));
    b.Record(TagLinkList, std::string(8, '\0') + ShortText(x200, 10, 99));
    b.Record(TagBranchPhone, std::string(16, '\0') + ShortText(x200, 15, 255));
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok) << r.console;
    const TMineTables& t = r.tables;
    EXPECT_EQ(t.MineInfo.Name, std::string(69, 'x'));
    // The MineInfo body after the name field is zeros, so its text's length byte is 0.
    EXPECT_EQ(t.MineInfo.Text, "");
    ASSERT_EQ(t.MineLayer.size(), 1u);
    EXPECT_EQ(t.MineLayer[0].Name, std::string(63, 'x'));
    ASSERT_EQ(t.FanList.size(), 1u);
    EXPECT_EQ(t.FanList[0].Name, std::string(33, 'x'));
    ASSERT_EQ(t.Phone.size(), 1u);
    EXPECT_EQ(t.Phone[0].Digits, "123456789012345");
    ASSERT_EQ(t.LinkList.size(), 1u);
    EXPECT_EQ(t.LinkList[0].Name, std::string(10, 'x'));
    ASSERT_EQ(t.BranchPhone.size(), 1u);
    EXPECT_EQ(t.BranchPhone[0].Name, std::string(15, 'x'));
}

TEST(Reader, RecordTags) {
    TMineFileBuilder b = Mine();
    // A tag of MineInfo is always 366 bytes, whatever its size says.
    b.Tag(TagMineInfo, 5).Raw(MineInfoBody("m \"1\"", -7, 8, "t \"2\""));
    // Two 10-byte records and 3 spare bytes; 65535, -1 and INT32_MAX check the width and sign of
    // each field.
    b.Record(TagBrTurn, TurnRecord(65535, -1, 2147483647) + TurnRecord(2, 3, 4) + "xyz");
    b.Record(TagPLALabels, PlaRecord(1, 2, 3));
    b.Record(TagPhoneOld, PhoneOldRecord(-4, 65535) + PhoneOldRecord(5, 6));
    b.Record(TagFanList, FanRecord("fan", 65535, -128, 127));
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok) << r.console;
    const TMineTables& t = r.tables;
    EXPECT_EQ(t.MineInfo.Name, "m '1'");
    EXPECT_EQ(t.MineInfo.Text, "t '2'");
    EXPECT_EQ(t.MineInfo.Value70, -7);
    EXPECT_EQ(t.MineInfo.Value74, 8);
    ASSERT_EQ(t.BrTurn.size(), 2u); // the 3 bytes left over make no record
    EXPECT_EQ(t.BrTurn[0].Branch, 65535);
    EXPECT_EQ(t.BrTurn[0].X, -1);
    EXPECT_EQ(t.BrTurn[0].Y, 2147483647);
    ASSERT_EQ(t.PLALabels.size(), 1u);
    EXPECT_EQ(t.PLALabels[0].Value8, 3);
    ASSERT_EQ(t.PhoneOld.size(), 2u);
    EXPECT_EQ(t.PhoneOld[0].Value0, -4);
    EXPECT_EQ(t.PhoneOld[0].Value4, 65535);
    ASSERT_EQ(t.FanList.size(), 1u);
    EXPECT_EQ(t.FanList[0].Value34, 65535);
    EXPECT_EQ(t.FanList[0].Value36, -128);
    EXPECT_EQ(t.FanList[0].Value37, 127);
}

// Ending where a record was announced, the file is damaged.
TEST(Reader, EndOfFileInsideOrRightAfterATagHeader) {
    // A header as the file's last bytes announces 50 bytes that are not there, and the error names
    // that record.
    TMineFileBuilder b = Mine();
    b.U16s(TagNodeNumbers, {1});
    TMineFileBuilder afterHeader = b;
    afterHeader.Tag(TagBrNumbers, 50);
    TRead r = Read(afterHeader);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.console, "Error reading file (BrNumbers)!\n");

    TMineFileBuilder insideHeader = b;
    // Three bytes of a header still hold tag 7, and the run fails.
    insideHeader.Raw(std::string("\x07\x00\x02", 3));
    EXPECT_FALSE(Read(insideHeader).ok);
}

TEST(Reader, UnknownTagsAreSkipped) {
    TMineFileBuilder b = Mine();
    // Tags 52, 0 and 56 have no name, and 42 has one but no reader; every body is skipped and the
    // node count after them is read.
    b.Record(52, std::string(100, '\x07'));
    b.Record(0, "zero");
    b.Record(56, "");
    b.Record(TagSymbolPlace, "symbols");
    b.U16s(TagNodeNumbers, {9});
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tables.NodeNumbers, std::vector<uint16_t>{9});
}

// Bodies cut short: the tag's name is reported and the run fails, for the
// record tags and unknown tags too (a drawing picked as the mine file).
TEST(Reader, BodiesCutShortAreReadErrors) {
    struct TCase {
        const char* name;
        TMineFileBuilder file;
    };
    std::vector<TCase> cases;
    auto add = [&](const char* name) -> TMineFileBuilder& {
        cases.push_back({name, Mine()});
        return cases.back().file;
    };
    add("NodeNumbers").Tag(TagNodeNumbers, 6).Raw("ab");
    // Size 0xFFFFFFFF asks for 2^31 - 1 numbers, and the short body is found before any table is
    // sized.
    add("BrNumbers").Tag(TagBrNumbers, 0xFFFFFFFF).Raw("abcd"); // no 8 GB allocation
    add("NodeAlt").U16s(TagNodeNumbers, {1, 2}).Tag(TagNodeAlt, 16).Raw("12345678");
    add("BrVmax").U16s(TagBrNumbers, {1}).Tag(TagBrVmax, 8).Raw("1234567");
    add("BrName").Tag(TagBrName, 100, 1u << 16).Raw("only a few");
    // A text Size near 2 GB with one byte present fails as a short read.
    add("BrFireWaterCell").Tag(TagBrFireWaterCell, 0x7FFFFFFF, 1u << 16).Raw("x");
    add("BrTurn").Tag(TagBrTurn, 20).Raw(TurnRecord(1, 2, 3));
    // MineInfo reads 366 bytes even under Size 0, so 365 is one short.
    add("MineInfo").Tag(TagMineInfo, 0).Raw(std::string(365, 'm'));
    add("MineLayer").Tag(TagMineLayer, 68 * 2).Raw(LayerRecord("a", 1));
    add("NodeLogical").U16s(TagNodeNumbers, {1, 2}).Tag(TagNodeLogical, 4).Raw("ab\x01");
    add("FanList").U16s(TagNodeNumbers, {1}).Tag(TagFanList, 38 * 5).Raw(FanRecord("one", 1, 2, 3));
    // An unknown tag with a body cut short fails too, reported as unknown tag.
    add("unknown tag").U16s(TagNodeNumbers, {1}).Tag(99, 0xFFFFFFF0).Raw("tail");
    for (TCase& c : cases) {
        const TRead r = Read(c.file);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.console, std::string("Error reading file (") + c.name + ")!\n");
    }
}

// An array has nowhere to go before the tag that gives its count.
TEST(Reader, ArrayBeforeItsCountTag) {
    TMineFileBuilder nodes = Mine();
    // NodeX before NodeNumbers fails even though the count tag follows it.
    nodes.U16s(TagNodeX, {1, 2}).U16s(TagNodeNumbers, {1, 2});
    TRead r = Read(nodes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.console, "Error reading file (NodeX)!\n");

    TMineFileBuilder branches = Mine();
    branches.U16s(TagNodeNumbers, {1}).F64s(TagBrResist, {1.5});
    r = Read(branches);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.console, "Error reading file (BrResist)!\n");

    // Empty arrays before the count lose nothing.
    TMineFileBuilder empty = Mine();
    // Arrays of Size 0 pass before their count tag and read nothing.
    empty.U16s(TagNodeLogical, {}).U8s(TagBrFresh, {}).U16s(TagNodeNumbers, {3});
    r = Read(empty);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.tables.NodeNumbers, std::vector<uint16_t>{3});
}

// A second branch count replaces the numbers and zeroes the other arrays at the new length, so
// BrLen becomes a single 0.
TEST(Reader, CountTagsRepeatedStartAfresh) {
    TMineFileBuilder b = Mine();
    b.U16s(TagBrNumbers, {1, 2, 3}).U16s(TagBrLen, {4, 5, 6});
    b.U16s(TagBrNumbers, {8});
    const TRead r = Read(b);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tables.BrNumbers, std::vector<uint16_t>{8});
    EXPECT_EQ(r.tables.BrLen, std::vector<uint16_t>{0});
}

} // namespace
} // namespace halvard::test
