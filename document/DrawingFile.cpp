/*
 * Reads and writes the binary drawing file. The file is a header beginning "G878" with a version,
 * then tagged blocks (tag, size, payload), closed by tag -1. Saving writes figures, nodes,
 * settings, the shared DrawingGlobals() and the WindowState() folders straight to a TBinaryWriter.
 * Loading first parses the whole file into a TStagedDrawing through TDrawingReader, and only if
 * that succeeds does it clear the document and apply the result. After applying, it fixes up
 * branch ends, symbols, pictures, layers and the view scheme.
 */
#include "document/DrawingFile.h"

#include "calc/files/NetworkDataText.h"

#include "document/Branch.h"
#include "document/Constants.h"
#include "document/DrawingGlobals.h"
#include "document/TextFigures.h"
#include "document/WindowHost.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/Services.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace arv {

namespace {

// Block tags of the drawing file besides the figure kinds.
enum TBlockTag : int32_t {
    kTagEnd = -1,
    kTagDrawPictures = 1,
    kTagNegativeNodes = 15,
    kTagFont1 = 2001,
    kTagFont5 = 2005,
    kTagSymbolSize = 3001,
    kTagBranchStyle = 4001,
    kTagArrowSize = 4002,
    kTagNodeSize = 4003,
    kTagWidthDefault = 4004,
    kTagDataOffset = 4005,
    kTagArrowScale = 4006,
    kTagArrowInside = 4007,
    kTagCaptionFlow = 4008,
    kTagCaptionSection = 4009,
    kTagCaptionLength = 4010,
    kTagCaptionSpeed = 4011,
    kTagDrawFrame = 4012,
    kTagLeaderLength = 4013,
    kTagFrameColour = 4014,
    kTagShowCalcData = 4015,
    kTagArrowOffset = 4016,
    kTagPlaFolder = 4017,
    kTagPhotoFolder = 4018,
    kTagSchemes = 4019,
    kTagLayers = 4020,
    kTagNetworkData = 4021,
    kTagSymbolText = 4022,
    // The node numbers of every branch's two ends, in figure order: nodes
    // that stand at one point stay apart on reading (readers that do not
    // know the block skip it by its size).
    kTagBranchEnds = 4023,
};

// Longest folder name: saving cuts folders to this length, and loading passes it as the limit for
// ReadCountedString.
constexpr size_t kFolderMax = 255;
// Bytes per node entry; the node block's declared size is this times the node count plus 8.
constexpr int kNodeEntrySize = 26;
// Bytes in one scheme record. WriteSchemeRecord and ReadSchemeRecord must move exactly this many,
// because the scheme block size and the reader's Has check are computed from it.
constexpr int kSchemeRecordSize = 36;

// Layout: style byte, 3 padding bytes, colour, width, the show flags, the layer flags, pen width.
// ReadSchemeRecord mirrors this order field for field.
void WriteSchemeRecord(TBinaryWriter& w, const TSchemeRecord& s) {
    w.U8(s.style);
    w.FixedText("", 3);
    w.I32(s.lineColor);
    w.I32(s.width);
    for (uint8_t b : s.show) w.U8(b);
    for (uint8_t b : s.layers) w.U8(b);
    w.I32(s.penWidth);
}

TSchemeRecord ReadSchemeRecord(TBinaryReader& r) {
    TSchemeRecord s;
    s.style = r.U8();
    r.Skip(3);
    s.lineColor = r.I32();
    s.width = r.I32();
    for (uint8_t& b : s.show) b = r.U8();
    for (uint8_t& b : s.layers) b = r.U8();
    s.penWidth = r.I32();
    return s;
}

// Everything a drawing file sets, read completely before any of it reaches
// the document, so that a refused file changes nothing.
struct TStagedDrawing {
    // The raw header bytes, copied whole into the document on load.
    std::array<uint8_t, 204> header{};
    int32_t version = 0;
    std::optional<TGCollNode> nodes;
    int32_t nodeSize = 0;
    int32_t nodeSizeScaled = 0;
    std::vector<std::unique_ptr<TGCustomFigure>> figures;
    std::optional<std::string> symbolText;
    std::string networkText;
    TDrawingSettings settings;
    TDrawingGlobals globals;
    TGLajer layers;
    std::string plaFolder;
    std::string photoFolder;
    // Begin and end node numbers per branch, in the order the branches appear among the figures.
    std::vector<std::pair<int32_t, int32_t>> branchEnds;
};

class TDrawingReader {
public:
    // The document is used only so that created figures refer to its node collection. Nothing is
    // written to the document while reading.
    TDrawingReader(TGCollFigure& doc, std::string_view bytes) : doc_(doc), r_(bytes) {}
    // False: the file is refused.
    bool Read(TStagedDrawing& s);

private:
    bool ReadBlock(TStagedDrawing& s, int32_t tag, int32_t size);
    // Reads into out and reports false once the reader has run past the data.
    bool Int(int32_t& out) {
        out = r_.I32();
        return !r_.Failed();
    }
    bool Byte(uint8_t& out) {
        out = r_.U8();
        return !r_.Failed();
    }

    TGCollFigure& doc_;
    TBinaryReader r_;
};

// Fills s from the bytes. It returns false on a bad header, a truncated block or a block its
// loader rejects, leaving the document untouched.
bool TDrawingReader::Read(TStagedDrawing& s) {
    std::string head = r_.Bytes(kDrawingHeaderSize);
    if (r_.Failed()) return false;
    std::memcpy(s.header.data(), head.data(), kDrawingHeaderSize);
    // The version is the 4 bytes right after the magic, copied in the machine's byte order.
    std::memcpy(&s.version, head.data() + 4, 4);
    // A file that is no drawing, or of a version this program does not know,
    // is refused rather than read as an empty drawing.
    if (head.compare(0, 4, "G878") != 0 || s.version < 1 || s.version > kDrawingVersion)
        return false;
    // Version 1 files carry the node table right after the header, with no block tag.
    if (s.version == 1) {
        TGCollNode nodes;
        if (!nodes.LoadFromStream(r_, 1)) return false;
        s.nodes = std::move(nodes);
    }
    // Older versions are still read, after a notice.
    if (s.version < kDrawingVersion) ShowMessage(DrawingMessages().outdatedVersion);
    // Running out of data is accepted as the end, just like an explicit end tag.
    while (!r_.AtEnd()) {
        int32_t tag;
        if (!Int(tag)) return false;
        if (tag == kTagEnd) break;
        int32_t size;
        if (!Int(size)) return false;
        if (!ReadBlock(s, tag, size)) return false;
    }
    return true;
}

bool TDrawingReader::ReadBlock(TStagedDrawing& s, int32_t tag, int32_t size) {
    TDrawingSettings& set = s.settings;
    TDrawingGlobals& g = s.globals;
    if (IsFigureKind(tag)) {
        // A figure of a file never takes the layer chosen in the window (nor
        // that layer's pen): files before version 20 store no layer, and
        // their figures belong to layer 0.
        std::unique_ptr<TGCustomFigure> f = CreateFigure(tag, &doc_.nodes, nullptr);
        f->layer = 0;
        // The figure's own loader decides how many bytes it reads; the block size is not checked
        // against it.
        if (!f->LoadFromStream(s.version, r_)) return false;
        s.figures.push_back(std::move(f));
        return true;
    }
    if (tag >= kTagFont1 && tag <= kTagFont5) {
        // Tags 2001 to 2005 map to fonts[0] to fonts[4]. For example, size 10 gives a scaled size
        // of RoundI(10 * kPointsToWorld). The second font's size becomes the node size, and the
        // fifth font sets no size field.
        TFontRecord& font = set.fonts[tag - kTagFont1];
        if (!ReadFontRecord(r_, font)) return false;
        const int32_t scaled = RoundI(font.size * kPointsToWorld);
        switch (tag) {
        case kTagFont1:
            set.fontSize1 = font.size, set.fontSize1Scaled = scaled;
            break;
        case kTagFont1 + 1:
            s.nodeSize = font.size, s.nodeSizeScaled = scaled;
            break;
        case kTagFont1 + 2:
            set.fontSize3 = font.size, set.fontSize3Scaled = scaled;
            break;
        case kTagFont1 + 3:
            set.fontSize4 = font.size, set.fontSize4Scaled = scaled;
            break;
        default:
            break;
        }
        return true;
    }
    switch (tag) {
    case kKindNodeBlock: {
        TGCollNode nodes;
        if (!nodes.LoadFromStream(r_, s.version)) return false;
        s.nodes = std::move(nodes);
        return true;
    }
    case kTagSymbolText:
    case kTagNetworkData: {
        // A negative or overlong size refuses the file before any bytes are taken.
        if (size < 0 || !r_.Has(static_cast<size_t>(size))) return false;
        std::string text = r_.Bytes(static_cast<size_t>(size));
        if (tag == kTagSymbolText) {
            s.symbolText = std::move(text);
        } else {
            s.networkText = std::move(text);
        }
        return true;
    }
    case kTagSymbolSize:
        return Int(set.symbolSize);
    case kTagBranchStyle: {
        int32_t v;
        if (!Int(v)) return false;
        // Only the low byte is kept, and 0 is turned into style 1.
        g.DefaultBranchStyle = static_cast<uint8_t>(v & 0xFF);
        if (g.DefaultBranchStyle == 0) g.DefaultBranchStyle = 1;
        return true;
    }
    case kTagArrowSize:
        return Int(set.arrowSize);
    case kTagNodeSize:
        return Int(set.nodeSize);
    case kTagWidthDefault:
        return Int(g.WidthDefault);
    case kTagDataOffset:
        return Int(set.dataOffset);
    case kTagArrowScale:
        return Int(set.arrowScale);
    case kTagArrowInside:
        return Byte(set.arrowInside);
    case kTagCaptionFlow:
        return Byte(g.FlowCaptionFlags[0]);
    case kTagCaptionSection:
        return Byte(g.FlowCaptionFlags[1]);
    // Length is stored at index 3 and speed at index 2, matching the order saving uses.
    case kTagCaptionLength:
        return Byte(g.FlowCaptionFlags[3]);
    case kTagCaptionSpeed:
        return Byte(g.FlowCaptionFlags[2]);
    case kTagDrawFrame:
        return Byte(set.drawFrame);
    case kTagLeaderLength:
        return Int(set.leaderLength);
    case kTagFrameColour:
        return Int(set.frameColour);
    case kTagShowCalcData:
        return Byte(set.showCalcData);
    case kTagNegativeNodes:
        return Byte(set.negativeNodes);
    case kTagDrawPictures:
        return Byte(set.drawPictures);
    case kTagArrowOffset:
        return Int(set.arrowOffset);
    case kTagPlaFolder:
        return ReadCountedString(r_, s.plaFolder, kFolderMax);
    case kTagPhotoFolder:
        return ReadCountedString(r_, s.photoFolder, kFolderMax);
    case kTagSchemes: {
        int32_t kind, unused;
        // The second integer is read and ignored; saving writes the scheme tag there.
        if (!Int(kind) || !Int(unused)) return false;
        if (kind < 0 || kind >= kSchemeCount) return false;
        // All records must be present before any is read, so a short block fails up front.
        if (!r_.Has(kSchemeCount * kSchemeRecordSize)) return false;
        g.SchemeKind = kind;
        for (TSchemeRecord& rec : g.SchemeViewFlags) rec = ReadSchemeRecord(r_);
        return !r_.Failed();
    }
    case kTagLayers:
        return s.layers.LoadFromStream(r_);
    case kTagBranchEnds: {
        int32_t n = 0;
        // The size must be exactly 4 + 8n, computed in 64 bits. For example, 3 branches give 28.
        // The Has check refuses a count larger than the remaining data before the vector is sized.
        if (!Int(n) || n < 0 || static_cast<int64_t>(size) != 4 + int64_t{n} * 8 ||
            !r_.Has(static_cast<size_t>(n) * 8))
            return false;
        s.branchEnds.resize(static_cast<size_t>(n));
        for (auto& [b, e] : s.branchEnds) {
            b = r_.I32();
            e = r_.I32();
        }
        return !r_.Failed();
    }
    default:
        // Unknown blocks are skipped by their size.
        return size >= 0 && r_.Skip(static_cast<size_t>(size));
    }
}

} // namespace

// Serialises the whole document. The header counts figures; the returned value counts the header,
// node block, figure blocks and end tag, but not the settings blocks.
int32_t TGCollFigure::SaveToStream(TBinaryWriter& w, std::string_view networkDataText) {
    TDrawingGlobals& g = DrawingGlobals();
    TWindowState& state = WindowState();
    std::string editorText;
    // Text open in the symbol editor replaces the stored library text before it is written.
    if (WindowHost().SymbolEditorText(editorText)) g.SymbolLibraryText = editorText;
    // The text ends with a CR, added once: it must not grow from save to save.
    if (!g.SymbolLibraryText.empty() && g.SymbolLibraryText.back() != '\r')
        g.SymbolLibraryText += '\r';
    for (auto& f : figures) {
        // A branch whose angle is exactly 0 is stored with angle 0.001.
        if (f->IsBranch() && f->angle == 0) f->angle = 0.001;
    }
    settings.fonts[0].size = settings.fontSize1;
    // The second font carries the node size, which loading reads back into nodes.nodeSize.
    settings.fonts[1].size = nodes.nodeSize;
    settings.fonts[2].size = settings.fontSize3;
    settings.fonts[3].size = settings.fontSize4;

    const size_t start = w.Size();
    // The header is assembled separately: magic, version, 84 zero bytes, figure count, 1, and 104
    // zero bytes. That totals 204 bytes, matching the header that loading keeps.
    TBinaryWriter head;
    head.Bytes("G878");
    head.I32(kDrawingVersion);
    head.FixedText("", 84);
    head.I32(Count());
    head.I32(1);
    head.FixedText("", 104);
    w.Bytes(head.Data());
    auto block = [&w](int32_t tag, int32_t size) {
        w.I32(tag);
        w.I32(size);
    };

    block(kKindNodeBlock, kNodeEntrySize * nodes.Count() + 8);
    nodes.SaveToStream(w);
    int64_t counted = static_cast<int64_t>(w.Size() - start);

    if (!g.SymbolLibraryText.empty()) {
        block(kTagSymbolText, Len(g.SymbolLibraryText));
        w.Bytes(g.SymbolLibraryText);
    }
    for (const auto& f : figures) {
        // The declared size comes from StreamSize and must equal what SaveToStream writes, since a
        // reader that skips the block goes by it.
        block(f->kind, f->StreamSize(kDrawingVersion));
        counted += 8 + f->SaveToStream(w);
    }
    block(kTagSymbolSize, 4);
    w.I32(settings.symbolSize);
    for (int i = 0; i < 5; ++i) {
        block(kTagFont1 + i, kFontRecordSize);
        WriteFontRecord(w, settings.fonts[i]);
    }
    auto intBlock = [&](int32_t tag, int32_t v) {
        block(tag, 4);
        w.I32(v);
    };
    auto byteBlock = [&](int32_t tag, uint8_t v) {
        block(tag, 4);
        w.U8(v);
    };
    auto folderBlock = [&](int32_t tag, const std::string& folder) {
        block(tag, 4);
        WriteCountedString(w, std::string_view(folder).substr(0, kFolderMax));
    };
    intBlock(kTagBranchStyle, g.DefaultBranchStyle);
    intBlock(kTagArrowSize, settings.arrowSize);
    intBlock(kTagNodeSize, settings.nodeSize);
    intBlock(kTagWidthDefault, g.WidthDefault);
    // The offsets are written from the globals, but reading puts them into settings, and
    // LoadFromStream copies them back into the globals.
    intBlock(kTagDataOffset, g.DataOffset);
    intBlock(kTagArrowScale, settings.arrowScale);
    byteBlock(kTagArrowInside, settings.arrowInside);
    byteBlock(kTagCaptionFlow, g.FlowCaptionFlags[0]);
    byteBlock(kTagCaptionSection, g.FlowCaptionFlags[1]);
    byteBlock(kTagCaptionSpeed, g.FlowCaptionFlags[2]);
    byteBlock(kTagCaptionLength, g.FlowCaptionFlags[3]);
    byteBlock(kTagDrawFrame, settings.drawFrame);
    intBlock(kTagLeaderLength, settings.leaderLength);
    intBlock(kTagFrameColour, settings.frameColour);
    byteBlock(kTagShowCalcData, settings.showCalcData);
    byteBlock(kTagNegativeNodes, settings.negativeNodes);
    byteBlock(kTagDrawPictures, settings.drawPictures);
    intBlock(kTagArrowOffset, g.ArrowOffset);
    folderBlock(kTagPlaFolder, state.PlaFolder);
    folderBlock(kTagPhotoFolder, state.PhotoFolder);
    block(kTagSchemes, 8 + kSchemeCount * kSchemeRecordSize);
    w.I32(g.SchemeKind);
    // The scheme tag fills the slot that the reader ignores.
    w.I32(kTagSchemes);
    for (const TSchemeRecord& rec : g.SchemeViewFlags) WriteSchemeRecord(w, rec);
    block(kTagLayers, layers.StreamSize());
    layers.SaveToStream(w);
    // The network text is always written, as a zero-size block when empty.
    block(kTagNetworkData, Len(networkDataText));
    w.Bytes(networkDataText);
    std::vector<const TGBranch*> branches;
    for (int32_t i = 0; i < Count(); ++i)
        if (const TGBranch* b = BranchAt(i)) branches.push_back(b);
    // With no branches this block is omitted. Loading then finds 0 ends for 0 branches and treats
    // the ends as known.
    if (!branches.empty()) {
        block(kTagBranchEnds, ClampI(4 + static_cast<int64_t>(branches.size()) * 8));
        w.I32(static_cast<int32_t>(branches.size()));
        for (const TGBranch* b : branches) {
            w.I32(b->beginNode);
            w.I32(b->endNode);
        }
    }
    w.I32(kTagEnd);
    return ClampI(counted + 4);
}

namespace {

// Drawings written before the branch ends were stored: where several nodes
// stand at one point (a shaft's top and bottom), the drawing's own branch
// table says which of them a branch ends at. Each branch takes the ends of
// the row of its number whose nodes stand at its end points; elsewhere an
// end joins the node at its point, as such files were always read.
void EndsFromBranchTable(const TGCollNode& nodes, std::string_view networkText,
                         const std::vector<std::unique_ptr<TGCustomFigure>>& figures) {
    // A branch number may have several rows, so a multimap keeps them all.
    std::unordered_multimap<int32_t, std::pair<int32_t, int32_t>> rows;
    // Records are separated by '#'; only those starting "D;" after leading CR/LF are rows. Their
    // first three fields, each trimmed, are taken as number, begin node and end node, and rows
    // whose fields do not parse are dropped.
    for (size_t at = 0; at < networkText.size();) {
        size_t end = networkText.find('#', at);
        if (end == std::string_view::npos) end = networkText.size();
        std::string_view record = networkText.substr(at, end - at);
        at = end + 1;
        while (!record.empty() && (record.front() == '\r' || record.front() == '\n'))
            record.remove_prefix(1);
        if (record.size() < 2 || record[0] != 'D' || record[1] != ';') continue;
        const std::vector<std::string> f = SplitFields(record.substr(2));
        int32_t number = 0, begin = 0, finish = 0;
        if (f.size() >= 3 && TryStrToInt(Trim(f[0]), number) && TryStrToInt(Trim(f[1]), begin) &&
            TryStrToInt(Trim(f[2]), finish))
            rows.emplace(number, std::make_pair(begin, finish));
    }
    for (const auto& f : figures) {
        if (!f->IsBranch()) continue;
        auto* b = static_cast<TGBranch*>(f.get());
        // Rows are scored by how many of the branch's two end points hold that row's node, tested
        // as IndexAt giving an index of at least 0. A row must score strictly more than the best
        // so far to be taken, so a branch with no matching row keeps its ends. For example, row
        // D;7;12;15 where only node 12 stands at branch 7's begin gives beginNode 12 and endNode
        // 0.
        int best = 0;
        auto [from, to] = rows.equal_range(b->number);
        for (auto it = from; it != to; ++it) {
            const bool begins = nodes.IndexAt(it->second.first, b->Begin()) >= 0;
            const bool ends = nodes.IndexAt(it->second.second, b->End()) >= 0;
            if (int(begins) + int(ends) <= best) continue;
            best = int(begins) + int(ends);
            b->beginNode = begins ? it->second.first : 0;
            b->endNode = ends ? it->second.second : 0;
        }
    }
}

} // namespace

// Returns -1 when the file is refused, with the document left unchanged. Otherwise it replaces the
// drawing and returns 0.
int32_t TGCollFigure::LoadFromStream(std::string_view bytes, std::string* networkDataText) {
    TWindowState& state = WindowState();
    TStagedDrawing s;
    // The staging starts from the current values, so any block absent from the file leaves that
    // value as it is.
    s.settings = settings;
    s.globals = DrawingGlobals();
    s.layers = layers;
    s.nodeSize = nodes.nodeSize;
    s.nodeSizeScaled = nodes.nodeSizeScaled;
    s.plaFolder = state.PlaFolder;
    s.photoFolder = state.PhotoFolder;
    if (!TDrawingReader(*this, bytes).Read(s)) return -1;

    // The file is whole: it replaces the drawing.
    Clear();
    header = s.header;
    // Nodes are replaced only if the file had a node block. They must be in place before
    // EndsFromBranchTable, which looks nodes up by point.
    if (s.nodes) {
        nodes.Records() = std::move(s.nodes->Records());
        nodes.nextTempNumber = s.nodes->nextTempNumber;
    }
    nodes.nodeSize = s.nodeSize;
    nodes.nodeSizeScaled = s.nodeSizeScaled;
    settings = s.settings;
    layers = std::move(s.layers);
    TDrawingGlobals& g = DrawingGlobals();
    g = s.globals;
    // A file without symbol text leaves the library text empty.
    g.SymbolLibraryText = s.symbolText.value_or(std::string());
    size_t branchCount = 0;
    for (auto& f : s.figures) branchCount += f->IsBranch() ? 1 : 0;
    // Stored ends are used only if their count matches the file's branches exactly; otherwise they
    // come from the network data's branch table.
    const bool endsKnown = branchCount == s.branchEnds.size();
    if (!endsKnown) EndsFromBranchTable(nodes, s.networkText, s.figures);
    if (networkDataText) *networkDataText = std::move(s.networkText);
    state.PlaFolder = std::move(s.plaFolder);
    state.PhotoFolder = std::move(s.photoFolder);
    // The library is parsed before the figures are added, so ResolveSymbol can find the symbols.
    if (s.symbolText) ParseSymbolText(symbols, *s.symbolText, &state.MissingLog);

    int missingSymbols = 0, missingPictures = 0;
    const std::string& missing = DrawingMessages().missingPrefix;
    size_t branchAt = 0;
    for (auto& f : s.figures) {
        f->doc = this;
        if (f->IsBranch() && endsKnown) {
            auto* b = static_cast<TGBranch*>(f.get());
            // Stored ends are handed out in figure order, which is the order saving wrote them.
            std::tie(b->beginNode, b->endNode) = s.branchEnds[branchAt++];
        }
        figures.push_back(std::move(f));
        TGCustomFigure* fig = figures.back().get();
        if (fig->IsBranch()) {
            static_cast<TGBranch*>(fig)->AttachLoaded();
        } else if (fig->kind == kKindSymbol) {
            // A symbol missing from the library stays in the drawing (drawn
            // as a placeholder) so that saving keeps it.
            auto* uo = static_cast<TGUO*>(fig);
            if (!ResolveSymbol(*uo)) {
                state.MissingLog.push_back(missing + uo->placed.name);
                ++missingSymbols;
            }
        } else if (fig->kind == kKindPicture) {
            auto* pic = static_cast<TGPicture*>(fig);
            pic->imageIndex = FindImageIndex(images, pic->imageName);
            if (pic->imageIndex < 0) {
                state.MissingLog.push_back(missing + pic->imageName);
                ++missingPictures;
            }
        }
    }
    // The last figure becomes current. The temporary branch counter starts below every index; for
    // example, 10 figures give -11.
    current = Count() - 1;
    tempBranchCounter = ClampI(-1 - static_cast<int64_t>(Count()));

    state.LayerBoxItems.clear();
    for (const TLayerRecord& l : layers.Records()) state.LayerBoxItems.push_back(l.name);
    // The layer box is rebuilt from the file's layers, with layer 0 selected.
    state.CurrentLayer = 0;
    WindowHost().LayerBoxRefilled();
    // Files before version 21 get a fixed scheme 2 and no junctions; newer files keep their stored
    // scheme and show junctions.
    if (s.version < 21) {
        g.SchemeKind = 2;
        TSchemeRecord& rec = g.SchemeViewFlags[2];
        rec.style = 3;
        rec.lineColor = 0;
        rec.width = 20;
        rec.penWidth = 1;
        rec.show = {0, 0, 1, 0, 1, 0, 0, 1};
        rec.layers[0] = 1;
        g.ShowJunctions = 0;
    } else {
        g.ShowJunctions = 1;
    }
    state.MOrientBr = false;
    showDirections = 0;
    ApplySchemeRecord(g.SchemeKind);
    WindowHost().SyncViewMenus(g.SchemeKind);
    RenumberTemporaryBranches();
    g.DataOffset = settings.dataOffset;
    g.ArrowOffset = settings.arrowOffset;
    BuildVisibleList();
    // Notices come last, after the drawing is fully built.
    if (missingSymbols > 0) ShowMessage(DrawingMessages().symbolsMissing);
    if (missingPictures > 0) ShowMessage(DrawingMessages().picturesMissing);
    return 0;
}

bool WriteDrawingFile(TGCollFigure& doc, std::string_view fileName,
                      std::string_view networkDataText, std::string* errorText) {
    TBinaryWriter w;
    // The whole file is built in memory and written in one atomic step; the count that
    // SaveToStream returns is not used.
    doc.SaveToStream(w, networkDataText);
    return WriteFileAtomic(fileName, w.Data(), errorText);
}

int32_t ReadDrawingFile(TGCollFigure& doc, std::string_view fileName,
                        std::string* networkDataText) {
    std::string bytes;
    // A file that cannot be read gives -1, the same result as a refused drawing.
    if (!ReadFileBytes(fileName, bytes)) return -1;
    return doc.LoadFromStream(bytes, networkDataText);
}

} // namespace arv
