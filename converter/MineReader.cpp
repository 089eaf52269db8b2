/*
 * Decodes an in-memory mine file into TMineTables. ReadMine reads the 16-byte header, then loops
 * GetTag and ReadBody one record at a time until the file ends. Every body goes through SmartRead,
 * which advances the single cursor pos_ and never hands out more bytes than remain, so a short
 * body is reported under its tag's name and stops the run. Count tags 1 and 7 size and zero the
 * node and branch arrays, which later array tags then fill by count rather than by their Size
 * field. Record tags decode fixed-size little-endian records, and text tags file a string under a
 * slot taken from the tag's Extra field.
 */
#include "converter/MineReader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>

namespace halvard {

namespace {

// Returned by TagName for every undefined tag; ReadMine compares against this text to tell known
// records from unknown ones.
constexpr const char* kUnknownTag = "unknown tag";

// Bytes before the first record: the signature compared in bytes 0 to 5, a U16 version at 6, a U32
// head size at 8 and a U32 CRC at 12.
constexpr size_t HeaderSize = 16;
// Tag header: U16 tag number at 0, U32 Size at 2, U32 Extra at 6.
constexpr size_t TagHeaderSize = 10;
// MineInfo body: a length byte at 0 with 69 characters, two I32 at 70 and 74, then a length byte
// at 110 with 255 characters ending at byte 365.
constexpr size_t MineInfoSize = 366;

// All file integers are little-endian: bytes 0x34 0x12 load as 0x1234.
uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reinterprets the unsigned pattern, so bytes FF FF FF FF give -1.
int32_t LoadI32(const uint8_t* p) {
    return static_cast<int32_t>(LoadU32(p));
}

// Builds the 64-bit pattern from byte 7 down to byte 0, so byte 0 ends up lowest, then
// reinterprets it as an IEEE double.
double LoadF64(const uint8_t* p) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}

// Load and FileSize let ReadArray pick its decoder and stride from the table's element type; these
// four types are the ones specialized.
template <class T> T Load(const uint8_t* p);
template <> uint8_t Load<uint8_t>(const uint8_t* p) {
    return *p;
}
template <> uint16_t Load<uint16_t>(const uint8_t* p) {
    return LoadU16(p);
}
template <> int32_t Load<int32_t>(const uint8_t* p) {
    return LoadI32(p);
}
template <> double Load<double>(const uint8_t* p) {
    return LoadF64(p);
}

// Element sizes in the file.
template <class T> constexpr size_t FileSize();
template <> constexpr size_t FileSize<uint8_t>() {
    return 1;
}
template <> constexpr size_t FileSize<uint16_t>() {
    return 2;
}
template <> constexpr size_t FileSize<int32_t>() {
    return 4;
}
template <> constexpr size_t FileSize<double>() {
    return 8;
}

// A length-prefixed text inside a record. A length byte larger than the
// field is cut to the field, and the text ends at a NUL as a C string does.
std::string FieldText(const uint8_t* record, size_t lengthOffset, size_t fieldSize) {
    // With the length byte at 0 and a 69-byte field, a length of 250 still reads no further than
    // byte 69.
    const size_t length = std::min<size_t>(record[lengthOffset], fieldSize);
    const uint8_t* first = record + lengthOffset + 1;
    const uint8_t* last = std::find(first, first + length, uint8_t{0});
    return std::string(first, last);
}

// Text up to the first NUL, or the whole span when it has none; an empty span gives an empty
// string.
std::string CString(TBytes bytes) {
    auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    return std::string(bytes.begin(), end);
}

// Turns each double quote into a single quote.
void ReplaceQuotes(std::string& text) {
    std::replace(text.begin(), text.end(), '"', '\'');
}

// assign drops the old contents, so a repeated count tag leaves every array zeroed at the new
// length.
template <class T> void Resize(std::vector<T>& table, size_t n) {
    table.assign(n, T{});
}

} // namespace

// Indexes the table by tag number. Null entries (0 and 52 to 54) and numbers past 55 give
// kUnknownTag. Tag 42 has a name, so it counts as known even though ReadBody only skips its body.
const char* TagName(uint16_t tag) {
    static const char* const names[] = {
        nullptr,
        "NodeNumbers",
        "NodeX",
        "NodeY",
        "NodeAlt",
        "NodeExit",
        "NodeSurf",
        "BrNumbers",
        "BrStartN",
        "BrEndN",
        "BrLen",
        "BrPla",
        "BrPeople",
        "BrResist",
        "BrAuxDepr",
        "BrAirDebt",
        "BrAlpha",
        "BrStartTemperature",
        "BrEndTemperature",
        "BrSquare",
        "BrHeight",
        "BrAngle",
        "BrTag",
        "BrView",
        "BrType",
        "BrPosDGS",
        "BrName",
        "BrFresh",
        "BrPLAColors",
        "BrDepr",
        "BrQtr",
        "BrTurn",
        "MineInfo",
        "MineLayer",
        "NodeLogical",
        "FanList",
        "BrLayer",
        "BrFixDepr",
        "BrResistZkr",
        "BrHmes",
        "BrQmes",
        "BrQnorm",
        "Symbol place",
        "PLALabels",
        "Phone",
        "BrVmin",
        "BrVmax",
        "PhoneOld",
        "LinkList",
        "BrCableCell",
        "BrDeGazeCell",
        "BrFireWaterCell",
        nullptr,
        nullptr,
        nullptr,
        "BranchPhone",
    };
    if (tag < std::size(names) && names[tag]) return names[tag];
    return kUnknownTag;
}

// The reader holds references to tables and console and a view of the file bytes, so all three
// must outlive it.
TMineReader::TMineReader(TBytes file, TMineTables& tables, std::ostream& console, bool verbose)
    : file_(file), tables_(tables), console_(console), verbose_(verbose) {}

bool TMineReader::ReadMine() {
    // Must come first: it sets pos_ to the first record.
    ReadHeader();
    TTag tag;
    while (GetTag(tag)) {
        bool ok = false;
        try {
            ok = ReadBody(tag);
        } catch (const std::bad_alloc&) {
            ok = ReportError(TagName(tag.Tag));
        }
        if (!ok) return false;
        // Only records whose body was read count here; the final header that ended the loop never
        // does.
        if (std::strcmp(TagName(tag.Tag), kUnknownTag) != 0) ++knownRecords_;
    }
    // tag still holds the last header GetTag read, cut or not, so the error names that record: a
    // trailing 07 00 02 names BrNumbers.
    if (cut_) return ReportError(TagName(tag.Tag));
    return true;
}

void TMineReader::ReadHeader() {
    // Zero-filled so that a file shorter than 16 bytes still decodes. A 4-byte file sets pos_ to
    // 4, GetTag then finds nothing, and ReadMine returns true with no records.
    uint8_t raw[HeaderSize] = {};
    const size_t got = std::min(HeaderSize, file_.size());
    if (got > 0) std::memcpy(raw, file_.data(), got);
    // Records start right after the header whatever HeadSize says.
    pos_ = got;

    TMineHeader& h = tables_.Header;
    std::memcpy(h.Sign.data(), raw, h.Sign.size());
    h.Ver = LoadU16(raw + 6);
    h.HeadSize = LoadU32(raw + 8);
    h.CRC = LoadU32(raw + 12);
    // Only the first six bytes decide Lite; any other signature gives -1 and reading goes on.
    if (std::memcmp(raw, "mkMine", 6) == 0)
        h.Lite = 0;
    else if (std::memcmp(raw, "mkLite", 6) == 0)
        h.Lite = 1;
    else
        h.Lite = -1;

    if (!verbose_) return;
    char line[96];
    std::snprintf(line, sizeof line, " Ver=%.4X HeadSize=%.8X CRC=%.8X Lite=%d\n",
                  static_cast<unsigned>(h.Ver), static_cast<unsigned>(h.HeadSize),
                  static_cast<unsigned>(h.CRC), h.Lite);
    console_ << "Sign=";
    console_.write(h.Sign.data(), static_cast<std::streamsize>(h.Sign.size()));
    console_ << line;
    if (h.Lite == 1) console_ << "Dromlek Lite file!\n";
    if (h.Lite == 0) console_ << "Dromlek file!\n";
}

bool TMineReader::GetTag(TTag& tag) {
    uint8_t raw[TagHeaderSize] = {};
    // pos_ never passes file_.size(), so the subtraction cannot wrap; bytes past the end stay
    // zero.
    const size_t got = std::min(TagHeaderSize, file_.size() - pos_);
    if (got > 0) std::memcpy(raw, file_.data() + pos_, got);
    pos_ += got;
    tag.Tag = LoadU16(raw);
    tag.Size = LoadU32(raw + 2);
    tag.Extra = LoadU32(raw + 6);
    if (verbose_) {
        char line[48];
        std::snprintf(line, sizeof line, "TAG: %.4X %.8X %.8X ", static_cast<unsigned>(tag.Tag),
                      static_cast<unsigned>(tag.Size), static_cast<unsigned>(tag.Extra));
        console_ << line;
    }
    // The records end where the file does. A header cut short, or one that
    // announces a body the file no longer holds, is a damaged file: its
    // later records are lost, so it must not pass for a whole mine.
    const bool atEnd = got < TagHeaderSize || pos_ >= file_.size();
    if (atEnd && verbose_) console_ << '\n';
    // A full header with Size 50 as the file's last 10 bytes is cut. A full header with Size 0
    // there ends the file quietly, and its record is never read. A file ending exactly after a
    // body gives got 0 and no cut. Each call overwrites cut_, so only the last one counts.
    cut_ = atEnd && got > 0 && (got < TagHeaderSize || tag.Size > 0);
    return !atEnd;
}

int TMineReader::SmartRead(const char* name, size_t len, TBytes& body) {
    if (verbose_) console_ << "Create " << name << "...\n";
    const size_t got = std::min(len, file_.size() - pos_);
    // body is a view into the file bytes, not a copy. On a short body it holds what was there and
    // the cursor moves to the end.
    body = file_.subspan(pos_, got);
    pos_ += got;
    if (got < len) {
        console_ << "Error reading file (" << name << ")!\n";
        return 1;
    }
    if (verbose_) {
        if (len == 0)
            console_ << "Zero length... Skip...\n";
        else
            console_ << "Read in file " << got << " bytes!\n";
    }
    return 0;
}

bool TMineReader::ReportError(const char* name) {
    console_ << "Error reading file (" << name << ")!\n";
    return false;
}

// Zeroes the six node arrays at n entries; tags 2 to 6 and 34 then fill them by position.
void TMineReader::CreateNodes(size_t n) {
    TMineTables& t = tables_;
    Resize(t.NodeNumbers, n);
    Resize(t.NodeX, n);
    Resize(t.NodeY, n);
    Resize(t.NodeAlt, n);
    Resize(t.NodeExit, n);
    Resize(t.NodeSurf, n);
    t.NodesCreated = true;
}

// Sizes every branch array to n zeros and empties the four text tables, which are keyed by slot
// rather than sized; texts read before this tag are lost.
void TMineReader::CreateBranches(size_t n) {
    TMineTables& t = tables_;
    for (auto* table : {&t.BrNumbers, &t.BrStartN, &t.BrEndN, &t.BrLen, &t.BrPla, &t.BrPeople,
                        &t.BrTag, &t.BrView, &t.BrPosDGS})
        Resize(*table, n);
    for (auto* table : {&t.BrType, &t.BrFresh, &t.BrLayer}) Resize(*table, n);
    Resize(t.BrPLAColors, n);
    for (auto* table :
         {&t.BrResist, &t.BrAuxDepr, &t.BrAirDebt, &t.BrAlpha, &t.BrStartTemperature,
          &t.BrEndTemperature, &t.BrSquare, &t.BrHeight, &t.BrAngle, &t.BrDepr, &t.BrQtr,
          &t.BrFixDepr, &t.BrResistZkr, &t.BrHmes, &t.BrQmes, &t.BrQnorm, &t.BrVmin, &t.BrVmax})
        Resize(*table, n);
    for (auto* texts : {&t.BrNames, &t.BrCableCell, &t.BrDeGazeCell, &t.BrFireWaterCell})
        texts->clear();
    t.BranchesCreated = true;
}

bool TMineReader::ReadCountTag(const TTag& tag, bool nodes) {
    // Two bytes per number: Size 7 gives n = 3, and the seventh byte is left to start the next tag
    // header.
    const size_t n = tag.Size / 2;
    TBytes body;
    // The count is only trusted once its numbers were found in the file.
    if (SmartRead(TagName(tag.Tag), n * 2, body)) return false;
    if (nodes)
        CreateNodes(n);
    else
        CreateBranches(n);
    auto& numbers = nodes ? tables_.NodeNumbers : tables_.BrNumbers;
    for (size_t i = 0; i < n; ++i) numbers[i] = LoadU16(body.data() + 2 * i);
    return true;
}

// Reads exactly table.size() elements of their file width. Beyond the check below, tag.Size is
// ignored, so the next header follows right after them: two NodeX values take 4 bytes even under
// Size 400.
template <class T>
bool TMineReader::ReadArray(const TTag& tag, std::vector<T>& table, bool nodeTable) {
    const char* name = TagName(tag.Tag);
    // The count tag that must have come first: 1 for node tables, 7 for branch tables.
    const bool created = nodeTable ? tables_.NodesCreated : tables_.BranchesCreated;
    // Before its count tag an array has nowhere to go.
    if (!created && tag.Size > 0) return ReportError(name);
    TBytes body;
    if (SmartRead(name, table.size() * FileSize<T>(), body)) return false;
    for (size_t i = 0; i < table.size(); ++i) table[i] = Load<T>(body.data() + i * FileSize<T>());
    return true;
}

// Bit 0 of each word sets NodeExit and bit 1 sets NodeSurf, overwriting what tags 5 and 6 stored;
// the other bits are ignored, so 0xFFF3 gives 1 and 1.
bool TMineReader::ReadNodeLogical(const TTag& tag) {
    const char* name = TagName(tag.Tag);
    if (!tables_.NodesCreated && tag.Size > 0) return ReportError(name);
    TBytes body;
    if (SmartRead(name, tables_.NodeCount() * 2, body)) return false;
    for (size_t i = 0; i < tables_.NodeCount(); ++i) {
        const uint16_t v = LoadU16(body.data() + 2 * i);
        tables_.NodeExit[i] = v & 1;
        tables_.NodeSurf[i] = (v >> 1) & 1;
    }
    return true;
}

bool TMineReader::ReadText(const TTag& tag) {
    TBytes body;
    // Unlike the arrays, text tags read their whole Size, and the text ends at its first NUL.
    if (SmartRead(TagName(tag.Tag), tag.Size, body)) return false;
    std::string text = CString(body);
    // The slot is the high 16 bits of Extra taken as signed: 0x00030000 gives 3, 0xFFFF0000 gives
    // -1.
    const int32_t key = static_cast<int32_t>(tag.Extra) >> 16;
    int32_t slot = key;
    TTextTable* table = nullptr;
    switch (tag.Tag) {
    case 26:
        ReplaceQuotes(text);
        // Branch names are numbered from 1 in the file and stored from 0: key 3 lands in slot 2,
        // while key 0 gives -1 and is dropped.
        slot = key - 1;
        table = &tables_.BrNames;
        break;
    case 49:
        table = &tables_.BrCableCell;
        break;
    case 50:
        table = &tables_.BrDeGazeCell;
        break;
    // ReadBody sends only tags 26, 49, 50 and 51 here, so this is tag 51.
    default:
        table = &tables_.BrFireWaterCell;
        break;
    }
    // A slot outside the table has no place; the text is dropped.
    if (slot >= 0 && slot < TextSlotCount) (*table)[slot] = std::move(text);
    return true;
}

bool TMineReader::ReadMineInfo(const TTag& tag) {
    TBytes body;
    // Always 366 bytes, whatever tag.Size says; the next header starts right after them.
    if (SmartRead(TagName(tag.Tag), MineInfoSize, body)) return false;
    const uint8_t* p = body.data();
    TMineInfo& info = tables_.MineInfo;
    info.Name = FieldText(p, 0, 69);
    info.Value70 = LoadI32(p + 70);
    // Bytes 78 to 109 are not decoded.
    info.Value74 = LoadI32(p + 74);
    info.Text = FieldText(p, 110, 255);
    // The importer takes both texts between double quotes.
    ReplaceQuotes(info.Name);
    ReplaceQuotes(info.Text);
    return true;
}

// Splits the tag's Size bytes into whole records; a remainder is consumed but decodes to nothing,
// so 23 bytes of 10-byte records give 2. The list is cleared first, so a repeated tag replaces the
// earlier one.
template <class TRecord, class TDecode>
bool TMineReader::ReadRecords(const TTag& tag, size_t recordSize, std::vector<TRecord>& list,
                              TDecode decode) {
    TBytes body;
    if (SmartRead(TagName(tag.Tag), tag.Size, body)) return false;
    const size_t count = body.size() / recordSize;
    list.clear();
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) list.push_back(decode(body.data() + i * recordSize));
    return true;
}

// Dispatches on the tag number. Every false return has already been reported, so ReadMine only has
// to stop.
bool TMineReader::ReadBody(const TTag& tag) {
    TMineTables& t = tables_;
    switch (tag.Tag) {
    case 1:
        return ReadCountTag(tag, true);
    case 2:
        return ReadArray(tag, t.NodeX, true);
    case 3:
        return ReadArray(tag, t.NodeY, true);
    case 4:
        return ReadArray(tag, t.NodeAlt, true);
    case 5:
        return ReadArray(tag, t.NodeExit, true);
    case 6:
        return ReadArray(tag, t.NodeSurf, true);
    case 7:
        return ReadCountTag(tag, false);
    case 8:
        return ReadArray(tag, t.BrStartN, false);
    case 9:
        return ReadArray(tag, t.BrEndN, false);
    case 10:
        return ReadArray(tag, t.BrLen, false);
    case 11:
        return ReadArray(tag, t.BrPla, false);
    case 12:
        return ReadArray(tag, t.BrPeople, false);
    case 13:
        return ReadArray(tag, t.BrResist, false);
    case 14:
        return ReadArray(tag, t.BrAuxDepr, false);
    case 15:
        return ReadArray(tag, t.BrAirDebt, false);
    case 16:
        return ReadArray(tag, t.BrAlpha, false);
    case 17:
        return ReadArray(tag, t.BrStartTemperature, false);
    case 18:
        return ReadArray(tag, t.BrEndTemperature, false);
    case 19:
        return ReadArray(tag, t.BrSquare, false);
    case 20:
        return ReadArray(tag, t.BrHeight, false);
    case 21:
        return ReadArray(tag, t.BrAngle, false);
    case 22:
        return ReadArray(tag, t.BrTag, false);
    case 23:
        return ReadArray(tag, t.BrView, false);
    case 24:
        return ReadArray(tag, t.BrType, false);
    case 25:
        return ReadArray(tag, t.BrPosDGS, false);
    case 26:
    case 49:
    case 50:
    case 51:
        return ReadText(tag);
    case 27:
        return ReadArray(tag, t.BrFresh, false);
    case 28:
        return ReadArray(tag, t.BrPLAColors, false);
    case 29:
        return ReadArray(tag, t.BrDepr, false);
    case 30:
        return ReadArray(tag, t.BrQtr, false);
    case 31:
        // 10 bytes: U16 at 0, I32 at 2 and 6.
        return ReadRecords(tag, 10, t.BrTurn, [](const uint8_t* p) {
            return TBrTurn{LoadU16(p), LoadI32(p + 2), LoadI32(p + 6)};
        });
    case 32:
        return ReadMineInfo(tag);
    case 33:
        // 68 bytes: a length byte at 0 with 63 characters, then an I32 at 64.
        return ReadRecords(tag, 68, t.MineLayer, [](const uint8_t* p) {
            return TMineLayer{FieldText(p, 0, 63), LoadI32(p + 64)};
        });
    case 34:
        return ReadNodeLogical(tag);
    case 35:
        // 38 bytes: a length byte at 0 with 33 characters, a U16 at 34, and signed bytes at 36 and
        // 37.
        return ReadRecords(tag, 38, t.FanList, [](const uint8_t* p) {
            return TFanRecord{FieldText(p, 0, 33), LoadU16(p + 34), static_cast<int8_t>(p[36]),
                              static_cast<int8_t>(p[37])};
        });
    case 36:
        return ReadArray(tag, t.BrLayer, false);
    case 37:
        return ReadArray(tag, t.BrFixDepr, false);
    case 38:
        return ReadArray(tag, t.BrResistZkr, false);
    case 39:
        return ReadArray(tag, t.BrHmes, false);
    case 40:
        return ReadArray(tag, t.BrQmes, false);
    case 41:
        return ReadArray(tag, t.BrQnorm, false);
    case 43:
        // 12 bytes: three I32.
        return ReadRecords(tag, 12, t.PLALabels, [](const uint8_t* p) {
            return TPlaLabel{LoadI32(p), LoadI32(p + 4), LoadI32(p + 8)};
        });
    case 44: {
        const bool ok = ReadRecords(tag, 24, t.Phone, [](const uint8_t* p) {
            // Digits are kept byte for byte: they are written one character each.
            const size_t length = std::min<size_t>(p[8], 15);
            return TPhone{LoadI32(p), LoadI32(p + 4), std::string(p + 9, p + 9 + length)};
        });
        if (verbose_) console_ << "PhoneCount=" << t.Phone.size() << '\n';
        return ok;
    }
    case 45:
        return ReadArray(tag, t.BrVmin, false);
    case 46:
        return ReadArray(tag, t.BrVmax, false);
    case 47:
        // 6 bytes: I32 at 0, U16 at 4.
        return ReadRecords(tag, 6, t.PhoneOld, [](const uint8_t* p) {
            return TPhoneOld{LoadI32(p), LoadU16(p + 4)};
        });
    case 48:
        // 19 bytes: two I32, then a length byte at 8 with up to 10 characters.
        return ReadRecords(tag, 19, t.LinkList, [](const uint8_t* p) {
            return TLink{LoadI32(p), LoadI32(p + 4), FieldText(p, 8, 10)};
        });
    case 55:
        // 32 bytes: four I32, then a length byte at 16 with up to 15 characters.
        return ReadRecords(tag, 32, t.BranchPhone, [](const uint8_t* p) {
            return TBranchPhone{LoadI32(p), LoadI32(p + 4), LoadI32(p + 8), LoadI32(p + 12),
                                FieldText(p, 16, 15)};
        });
    default: {
        // "Symbol place" and unknown tags: read and dropped. A body cut short
        // fails the run as any other does: a file that is no mine file (a
        // drawing picked by mistake) must not pass for a converted one.
        TBytes body;
        return SmartRead(TagName(tag.Tag), tag.Size, body) == 0;
    }
    }
}

} // namespace halvard
