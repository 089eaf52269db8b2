/*
 * Implements the straight and bent branch figures: reading and writing their records, tying their
 * ends to the node collection, and building their screen outlines. A drawing is read with
 * LoadFromStream, whose steps depend on the file version; AttachLoaded must follow to register the
 * end nodes and recompute the angle. SaveToStream writes the newest layout. Edits go through
 * SetGeometry and EditVertex, which register nodes, place caption anchors and refresh angle and
 * sinCos. BuildOutline and SegmentOutline turn that angle into screen band offsets through
 * SetOffsets. The node collection pointer is shared and not owned.
 */
#include "document/Branch.h"

#include "document/Document.h"
#include "document/DrawingGlobals.h"
#include "document/Labels.h"

#include <algorithm>
#include <cmath>

namespace arv {

namespace {
// Each sum is formed in 64 bits and passed to ClampI, so adding a large offset to a coordinate
// near the int32 limits is kept from wrapping.
TPoint Add(TPoint a, TPoint b) {
    return {ClampI(static_cast<int64_t>(a.x) + b.x), ClampI(static_cast<int64_t>(a.y) + b.y)};
}
// Every call in this file passes k of 0 or 1, so the product is either p or the zero point.
TPoint Scaled(TPoint p, int k) {
    return {p.x * k, p.y * k};
}
TPoint Mid(TPoint a, TPoint b) {
    return {HalfSum(a.x, b.x), HalfSum(a.y, b.y)};
}
// (wa * a + wb * b) div total, per coordinate.
TPoint Weighted(TPoint a, int64_t wa, TPoint b, int64_t wb, int64_t total) {
    // Products are taken in 64 bits and the division truncates toward zero. Example: a=(0,0),
    // wa=6, b=(10,20), wb=4, total=10 gives (4,8), 40% of the way from a to b.
    return {ClampI((wa * a.x + wb * b.x) / total), ClampI((wa * a.y + wb * b.y) / total)};
}
TRect BoxOf(TPoint a, TPoint b) {
    // Fields in the order min x, max y, max x, min y, whatever the order of the two points.
    return {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}
uint8_t Inverted(uint8_t b) {
    // Zero becomes 1 and any nonzero value becomes 0; LoadFromStream applies it to flags read from
    // files below a version threshold.
    return b ? 0 : 1;
}
} // namespace

double BranchAngle(TPoint from, TPoint to) {
    // Vertical case without atan2: a downward step (from.y > to.y) gives -pi/2; upward, or equal
    // points, gives pi/2. Otherwise the differences are taken in double, so int32 extremes don't
    // overflow. Example: (0,0) to (10,10) gives pi/4.
    if (from.x == to.x) return (static_cast<int64_t>(from.y) - to.y > 0) ? -kPi / 2 : kPi / 2;
    return std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x);
}

TSinCos TSinCos::Of(double a) {
    TSinCos s;
    // Computed in long double. For a = 0 the result matches the member defaults: cosA 1, sinA 0,
    // sinL 1, sinR -1, cosL and cosR near 0.
    long double la = a;
    s.cosA = std::cos(la);
    s.sinA = std::sin(la);
    s.cosL = std::cos(la + kPi / 2);
    s.sinL = std::sin(la + kPi / 2);
    s.cosR = std::cos(la - kPi / 2);
    s.sinR = std::sin(la - kPi / 2);
    return s;
}

void TSinCos::Negate() {
    // Negating all six yields exactly the values Of(a + pi) would give, since cos(x + pi) = -cos x
    // and sin(x + pi) = -sin x; TGLine::SetReversed uses it without recomputing.
    cosA = -cosA;
    sinA = -sinA;
    cosL = -cosL;
    sinL = -sinL;
    cosR = -cosR;
    sinR = -sinR;
}

// ---- TGBranch ----

TGBranch::TGBranch(int32_t kindCode, TGCollNode* nodeCollection)
    : TGCustomFigure(kindCode), nodes(nodeCollection) {
    const TDrawingGlobals& g = DrawingGlobals();
    pen.width = g.BranchPenWidth;
    width = g.WidthDefault;
    // The fresh branch is reversed once: the swapped values are all zero.
    reversed = 1;
}

bool TGBranch::IsVisibleIn(const TRect& r) {
    bool v = TGCustomFigure::IsVisibleIn(r);
    // Only when a collection is attached and both indices are valid; the end nodes take the
    // visibility of the last branch tested that shares them.
    if (nodes && nodes->Valid(beginIndex) && nodes->Valid(endIndex)) {
        nodes->Record(beginIndex).visible = v;
        nodes->Record(endIndex).visible = v;
    }
    return v;
}

int32_t TGBranch::StreamSize(int32_t v) const {
    // 30 fixed bytes plus 16 per caption, then 1 more per caption from version 2, and 4 per
    // caption plus 4 from version 3. Example: 6 captions, version 3, empty name: base + 30 + 96 +
    // 6 + 28.
    int64_t s = TGCustomFigure::StreamSize(v) + Len(name) + 30 + 16LL * captionCount;
    if (v >= 2) s += captionCount;
    if (v >= 3) s += 4LL * captionCount + 4;
    return ClampI(s);
}

int32_t TGBranch::SaveToStream(TBinaryWriter& w) const {
    // The returned size is measured from the writer, not taken from StreamSize. The field order
    // must match what LoadFromStream reads for the newest version.
    size_t start = w.Size();
    TGCustomFigure::SaveToStream(w);
    w.I32(number);
    WriteCountedString(w, name);
    // An unplaced anchor is written as the zero point; the reader treats a zero point as not
    // placed, so a hand placement at exactly (0,0) reads back as not placed.
    WritePoint(w, hasPointA ? pointA : TPoint{});
    WritePoint(w, hasPointB ? pointB : TPoint{});
    const TViewAttrs& shown = ShownSchemeAttrs();
    w.U8(shown.flagA);
    w.U8(showFlag);
    w.U8(switchA);
    w.U8(switchB);
    // Clamped to 0..20, so Caption(k) stays inside the array and the reader's count check accepts
    // the file.
    int32_t count = std::clamp(captionCount, 0, kCaptionSlots);
    w.I32(count);
    for (int k = 1; k <= count; ++k) {
        const TBranchCaption c = StoredCaption(*this, k);
        w.I32(c.a);
        w.I32(c.b);
        WritePoint(w, c.anchor);
        w.U8(c.shown);
        w.I32(c.colour);
        w.U8(c.flag);
        // Written once per caption; LoadFromStream reads each copy into the single flagB, so the
        // last one read is the one kept.
        w.U8(shown.flagB);
        w.F64(c.angle);
    }
    w.I32(extraInt);
    // The angle a reader takes from the ends (the last segment of a bent
    // branch), not the one a turn or a halving left in memory: a drawing
    // read back writes the same bytes.
    std::vector<TPoint> path{Begin(), End()};
    // The downcast relies on kind being kKindPolyLine only on TGPolyLine objects, whose
    // constructor sets it.
    if (kind == kKindPolyLine) path = static_cast<const TGPolyLine*>(this)->Path();
    const double endAngle = BranchAngle(path[path.size() - 2], path.back());
    // A zero angle is stored as 0.001 because both line readers treat a stored 0 as a file without
    // an angle, recompute it and move the arrow caption. A saved horizontal line would otherwise
    // lose its arrow placement on reload.
    w.F64(endAngle == 0 ? 0.001 : endAngle);
    w.F64(labelAngle);
    WritePoint(w, callout.anchor);
    w.U8(callout.placed);
    w.U8(callout.shown);
    w.U8(Caption(3).flag2);
    // Six mark flags, then one flag2 per caption, in the order the version-15 and version-16 reads
    // expect.
    for (const TMarkSlot& m : marks) w.U8(m.flag);
    for (int k = 1; k <= count; ++k) w.U8(Caption(k).flag2);
    return static_cast<int32_t>(w.Size() - start);
}

bool TGBranch::LoadFromStream(int32_t v, TBinaryReader& r) {
    // Each field is read only when the file version reaches the version that added it; otherwise
    // the member keeps its current or forced value. A false return means the reader failed or a
    // count was impossible.
    if (!TGCustomFigure::LoadFromStream(v, r)) return false;
    if (v < 1) return true;
    number = r.I32();
    if (!ReadCountedString(r, name)) return false;
    pointA = ReadPoint(r);
    pointB = ReadPoint(r);
    // Absence is inferred from a zero point, matching what SaveToStream writes for an unplaced
    // anchor.
    hasPointA = pointA != TPoint{};
    hasPointB = pointB != TPoint{};
    if (v >= 4) flagA = r.U8();
    // Below version 17 flagA is inverted even when it was not read (version below 4), so the
    // current in-memory value is flipped.
    if (v < 17) flagA = Inverted(flagA);
    showFlag = 1;
    if (v >= 5) showFlag = r.U8();
    // Versions 5 to 9 read the byte but still end with showFlag 1.
    if (v < 10) showFlag = 1;
    switchA = r.U8();
    switchB = r.U8();
    captionCount = r.I32();
    // A branch has 20 caption slots; a larger count is a damaged file.
    if (r.Failed() || captionCount < 0 || captionCount > kCaptionSlots) return false;
    for (int k = 1; k <= captionCount; ++k) {
        TBranchCaption& c = Caption(k);
        c.a = r.I32();
        c.b = r.I32();
        c.anchor = ReadPoint(r);
        if (v >= 2) c.shown = r.U8();
        if (v >= 3) c.colour = r.I32();
        if (v >= 6) c.flag = r.U8();
        if (v >= 8) {
            flagB = r.U8();
            if (v < 21) flagB = Inverted(flagB);
        }
        // Before version 10 the caption takes the branch angle as it stands before this method
        // reads it, since the branch angle comes later (version 8 and up).
        c.angle = v >= 10 ? r.F64() : angle;
    }
    if (v < 5) {
        // Files before version 5 give the arrow caption (record 5) the position of record 1.
        Caption(5).a = Caption(1).a;
        Caption(5).b = Caption(1).b;
        Caption(5).anchor = Caption(1).anchor;
    }
    int32_t& arrowColour = Caption(5).colour;
    // Any colour other than these two values becomes 0.
    if (arrowColour != 255 && arrowColour != 16711680) arrowColour = 0;
    if (v >= 3) extraInt = r.I32();
    if (v >= 8) angle = r.F64();
    // Without a stored label angle (below version 11) it defaults to the branch angle just read.
    labelAngle = v >= 11 ? r.F64() : angle;
    if (v >= 13) {
        callout.anchor = ReadPoint(r);
        callout.placed = r.U8();
        callout.shown = r.U8();
    }
    if (v >= 14) Caption(3).flag2 = r.U8();
    for (TMarkSlot& m : marks) m.flag = v >= 15 ? r.U8() : 0;
    // TGLine::LoadFromStream may replace sinCos again from the branch angle.
    sinCos = TSinCos::Of(labelAngle);
    if (v >= 16) {
        for (int k = 1; k <= captionCount; ++k) Caption(k).flag2 = r.U8();
    }
    // Files before version 22 carry no scheme records: the base filled them
    // before the branch read its own flags, so they are filled again here and
    // a re-saved drawing loads with the flags this file holds.
    if (v < 22)
        for (int i = 0; i < kSchemeCount; ++i) StoreViewAttrs(i);
    // This check covers every read after the caption count; values read after an earlier failure
    // are discarded with the false result.
    return !r.Failed();
}

int32_t TGBranch::NodeMoved(int32_t nodeNumber, TPoint p) {
    // Bit 1 reports the begin end, bit 2 the end end; a branch whose ends share one node gets 3
    // and moves both ends.
    int32_t moved = 0;
    if (beginNode == nodeNumber) {
        EndMoved(true, p);
        moved |= 1;
    }
    if (endNode == nodeNumber) {
        EndMoved(false, p);
        moved |= 2;
    }
    return moved;
}

void TGBranch::Release() {
    if (!nodes) return;
    const int32_t bi = beginIndex, ei = endIndex, bn = beginNode, en = endNode;
    // The higher index first, so that the lower one stays valid.
    auto release = [this](int32_t num, int32_t idx) {
        if (nodes->Valid(idx)) nodes->ReleaseNode(num, idx);
    };
    // When both ends share one index, the second release is skipped if the first left that index
    // invalid.
    if (bi >= ei) {
        release(bn, bi);
        release(en, ei);
    } else {
        release(en, ei);
        release(bn, bi);
    }
    // Cleared so a later Release or IsVisibleIn doesn't touch records already given back.
    beginIndex = kNoNode;
    endIndex = kNoNode;
}

void TGBranch::SetReversed(bool flag) {
    // No-op when the state already matches, so the two swaps never undo each other.
    if ((reversed != 0) == flag) return;
    std::swap(beginNode, endNode);
    std::swap(beginIndex, endIndex);
    reversed = flag ? 1 : 0;
}

// ---- TGLine ----

TGLine::TGLine(TGCollNode* nodeCollection) : TGBranch(kKindLine, nodeCollection) {
    const TDrawingGlobals& g = DrawingGlobals();
    // Styles 1 to 4 set pen colour, width, style and brush; any other value keeps the
    // constructor's pen and brush.
    switch (g.DefaultBranchStyle) {
    case 1:
        pen = {pen.reserved, g.DefLineColor, g.BranchPenWidth, 0};
        brush.colour = g.DefLineColor;
        brush.style = 0;
        break;
    case 2:
        pen = {pen.reserved, g.DefLineColor, g.BranchPenWidth, 0};
        brush.colour = g.DefLineColor;
        brush.style = 1;
        break;
    case 3:
        pen = {pen.reserved, 0, g.BranchPenWidth, 0};
        brush.colour = g.DefLineColor;
        brush.style = 0;
        break;
    case 4:
        pen = {pen.reserved, 0, g.BranchPenWidth, 2};
        brush.colour = g.DefLineColor;
        brush.style = 1;
        break;
    default:
        break;
    }
}

bool TGLine::HitTest(TPoint p) {
    // Always true: the caller compares HitDistance, the distance from p to the segment, rather
    // than the result.
    HitDistance = 10000;
    HitDistance = PointLineDistance(p, Begin(), End());
    return true;
}

int32_t TGLine::StreamSize(int32_t v) const {
    // 16 bytes for the four end coordinates.
    return ClampI(static_cast<int64_t>(TGBranch::StreamSize(v)) + 16);
}

int32_t TGLine::SaveToStream(TBinaryWriter& w) const {
    int32_t n = TGBranch::SaveToStream(w);
    w.I32(x1);
    w.I32(y1);
    w.I32(x2);
    w.I32(y2);
    // The base's count plus the four coordinates.
    return n + 16;
}

bool TGLine::LoadFromStream(int32_t v, TBinaryReader& r) {
    if (!TGBranch::LoadFromStream(v, r)) return false;
    x1 = r.I32();
    y1 = r.I32();
    x2 = r.I32();
    y2 = r.I32();
    if (r.Failed()) return false;
    // The difference is taken in 64 bits and clamped, as in Add.
    direction = {ClampI(static_cast<int64_t>(x2) - x1), ClampI(static_cast<int64_t>(y2) - y1)};
    // Skipped for bent branches, whose kind is kKindPolyLine; TGPolyLine::LoadFromStream sets
    // their angle from the last segment.
    if (kind == kKindLine && angle == 0) {
        // A file without the angle: it follows from the end points, and the
        // arrow caption goes beside the middle of the line.
        angle = BranchAngle(Begin(), End());
        sinCos = TSinCos::Of(angle);
        PlaceArrowCaption(Begin(), End());
    }
    return true;
}

void TGLine::PlaceArrowCaption(TPoint from, TPoint to) {
    const double off = DrawingGlobals().DataOffset;
    TPoint mid = Mid(from, to);
    TBranchCaption& c = Caption(5);
    // The shift uses absolute values: x never moves right and y never moves negative, whatever the
    // direction. Example: from (0,0) to (100,0), angle 0, offset 20 gives anchor (50,20).
    c.anchor = Add(mid, {-RoundI(off * std::fabs(std::cos(angle - kPi / 2))),
                         RoundI(off * std::fabs(std::sin(angle - kPi / 2)))});
    c.angle = angle;
}

void TGLine::SetReversed(bool flag) {
    if ((reversed != 0) == flag) return;
    // Rechecked here so the coordinate swap and Negate happen only when the base really swaps the
    // nodes.
    TGBranch::SetReversed(flag);
    std::swap(x1, x2);
    std::swap(y1, y2);
    // The stored angle itself is not changed; only the cached values turn by pi.
    sinCos.Negate();
}

void TGLine::RegisterEnds(const TBranchSetup& setup) {
    // Begin first, then end. Callers must have checked that nodes is set.
    auto b = nodes->AddNode(Begin(), setup.beginKind, setup.beginNode);
    auto e = nodes->AddNode(End(), setup.endKind, setup.endNode);
    beginNode = b.number;
    beginIndex = b.index;
    endNode = e.number;
    endIndex = e.index;
}

void TGLine::SetGeometry(TPoint begin, TPoint end, const TBranchSetup& setup, int mode) {
    x1 = begin.x;
    y1 = begin.y;
    x2 = end.x;
    y2 = end.y;
    // Box follows the two end points; TGPolyLine callers redo it with UpdateBounds.
    box = BoxOf(begin, end);
    if (mode != kGeometryKeepNodes && nodes) RegisterEnds(setup);
    if (mode != kGeometryKeepCaptions) {
        // Example: begin (0,0), end (100,0) gives pointA (40,0), pointB (50,0) and every caption
        // anchor (60,0) before the shift below.
        pointA = Weighted(begin, 6, end, 4, 10);
        pointB = Mid(begin, end);
        callout.placed = 0;
        // Only kGeometryAll clears the name; a name in setup then replaces it.
        if (mode != kGeometryKeepNodes) name.clear();
        TPoint third = Weighted(begin, 40, end, 60, 100);
        for (TBranchCaption& c : captions) c.anchor = third;
        if (setup.name) name = *setup.name;
        if (setup.number != -1) number = setup.number;
    }
    // A bent branch keeps its angle, which CompleteLastSegment or LoadFromStream sets from the
    // last segment.
    if (kind != kKindPolyLine) {
        direction = {ClampI(static_cast<int64_t>(x2) - x1), ClampI(static_cast<int64_t>(y2) - y1)};
        angle = BranchAngle(begin, end);
    }
    sinCos = TSinCos::Of(angle);
    if (mode != kGeometryKeepCaptions) {
        const double off = DrawingGlobals().DataOffset;
        // Always shifts left in x and positive in y. Example: angle 0, offset 20: cosL is near 0
        // and sinL is 1, so the shift is (0,20).
        TPoint shift{-std::abs(RoundI(off * static_cast<double>(sinCos.cosL))),
                     std::abs(RoundI(off * static_cast<double>(sinCos.sinL)))};
        for (TBranchCaption& c : captions) {
            c.anchor = Add(c.anchor, shift);
            c.angle = angle;
            if (mode != kGeometryKeepNodes) c.flag2 = 0;
        }
    }
    // Done in every mode: colour from setup, hand placements forgotten, label angle reset to -1
    // (none).
    brush.colour = setup.colour;
    hasPointA = 0;
    hasPointB = 0;
    labelAngle = -1.0;
}

void TGLine::EndMoved(bool beginEnd, TPoint p) {
    TBranchSetup s;
    s.colour = brush.colour;
    // The setup carries only the current colour, so number, name and flag2 stay while anchors are
    // placed again around the moved end.
    SetGeometry(beginEnd ? p : Begin(), beginEnd ? End() : p, s, kGeometryKeepNodes);
}

void TGLine::AttachLoaded() {
    box = BoxOf(Begin(), End());
    if (nodes) {
        // The ends' numbers the file recorded, where such a node stands at
        // the end's point; else (older files) the node at the point.
        TBranchSetup s;
        // Recorded numbers are kept only where IndexAt finds them at the end's point.
        s.beginNode = nodes->IndexAt(beginNode, Begin()) >= 0 ? beginNode : 0;
        s.endNode = nodes->IndexAt(endNode, End()) >= 0 ? endNode : 0;
        RegisterEnds(s);
    }
    // Only straight lines recompute direction and angle; a bent branch keeps the last-segment
    // angle its loader set.
    if (kind == kKindLine) {
        direction = {ClampI(static_cast<int64_t>(x2) - x1), ClampI(static_cast<int64_t>(y2) - y1)};
        angle = BranchAngle(Begin(), End());
    }
    sinCos = TSinCos::Of(angle);
}

TPoint BandOffset(double length, long double cosValue, long double sinValue) {
    // Example: length 10, cos 0, sin 1 gives (0,-10); the y term is rounded first, then negated in
    // 64 bits and clamped.
    return {RoundI(length * static_cast<double>(cosValue)),
            ClampI(-static_cast<int64_t>(RoundI(length * static_cast<double>(sinValue))))};
}

void TGLine::SetOffsets(const TSinCos& sc, int32_t w, int32_t s) {
    // Sides at half-width w, arrow flanges s/5 wider, back-step s against the direction. Example:
    // angle 0, w 4, s 10: offsetL (0,-4), offsetR (0,4), flanges (0,-6) and (0,6), backStep
    // (-10,0).
    offsetL = BandOffset(w, sc.cosL, sc.sinL);
    offsetR = BandOffset(w, sc.cosR, sc.sinR);
    offsetL2 = BandOffset(w + s / 5.0, sc.cosL, sc.sinL);
    offsetR2 = BandOffset(w + s / 5.0, sc.cosR, sc.sinR);
    backStep = BandOffset(-static_cast<double>(s), sc.cosA, sc.sinA);
}

const TSinCos& TGLine::SinCosOf(double a) const {
    // The memo starts as NaN, which equals nothing, so the first call computes; a NaN angle
    // recomputes on every call.
    if (!(memoAngle_ == a)) {
        memo_ = TSinCos::Of(a);
        memoAngle_ = a;
    }
    return memo_;
}

void TGLine::BuildOutline(int32_t halfWidth, int32_t arrowSize, TOutline& out) {
    // Turned by pi unless the branch is reversed. Width 1 makes w and k zero, so every band point
    // falls on the line itself.
    const double a = angle + (reversed == 0 ? kPi : 0.0);
    const bool hairline = width == 1;
    const int32_t w = hairline ? 0 : halfWidth;
    const int k = hairline ? 0 : 1;
    sinCos = SinCosOf(a);
    SetOffsets(sinCos, w, arrowSize);
    const TPoint p = screenBegin, q = screenEnd;
    // No document or directions hidden: four-point band and flag 0.
    if (!(doc && doc->showDirections)) {
        out.flag = 0;
        out.points[0] = Add(p, Scaled(offsetL, k));
        out.points[1] = Add(q, Scaled(offsetL, k));
        out.points[2] = Add(q, Scaled(offsetR, k));
        out.points[3] = Add(p, Scaled(offsetR, k));
        return;
    }
    // t is the end stepped back by the arrow size. The seven points run along the left side to t,
    // out to the left flange, to the tip q, to the right flange, and back along the right side.
    const TPoint t = Add(q, backStep);
    out.flag = 1;
    out.points = {
        Add(p, Scaled(offsetL, k)), Add(t, Scaled(offsetL, k)), Add(t, offsetL2),          q,
        Add(t, offsetR2),           Add(t, Scaled(offsetR, k)), Add(p, Scaled(offsetR, k))};
}

// ---- TGPolyLine ----

TGPolyLine::TGPolyLine(TGCollNode* nodeCollection) : TGLine(nodeCollection) {
    kind = kKindPolyLine;
    // Ten bend slots from the start, so the first EditVertex calls need not grow the array.
    bends.resize(10);
}

void TGPolyLine::EnsureSlots(int32_t slots) {
    if (static_cast<int32_t>(bends.size()) < slots) {
        // Grows to the next multiple of 10 strictly above slots (12 gives 20, 20 gives 30) and
        // never shrinks.
        bends.resize(static_cast<size_t>(slots) + 10 - static_cast<size_t>(slots) % 10);
    }
}

std::vector<TPoint> TGPolyLine::Path() const {
    std::vector<TPoint> path;
    path.push_back(Begin());
    // A bendCount of -1 or 0 yields only the two end points.
    for (int32_t i = 0; i < bendCount; ++i) path.push_back(bends[i]);
    path.push_back(End());
    return path;
}

bool TGPolyLine::HitTest(TPoint p) {
    std::vector<TPoint> path = Path();
    // Distance starts capped at 10000 and takes the minimum over all segments.
    int32_t best = 10000;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        best = std::min(best, PointLineDistance(p, path[i], path[i + 1]));
    }
    HitDistance = best;
    return true;
}

int32_t TGPolyLine::StreamSize(int32_t v) const {
    return ClampI(static_cast<int64_t>(TGLine::StreamSize(v)) + 4);
}

int32_t TGPolyLine::SaveToStream(TBinaryWriter& w) const {
    int32_t n = TGLine::SaveToStream(w);
    // Also writes slot bendCount, so count + 1 points follow the count, zero where no slot exists.
    // Example: bendCount 2 writes 2, then 3 points (28 bytes). A bendCount of -1 writes -1 and no
    // points.
    int32_t count = std::max(bendCount, -1);
    w.I32(count);
    for (int32_t i = 0; i <= count; ++i) {
        WritePoint(w, i < static_cast<int32_t>(bends.size()) ? bends[i] : TPoint{});
    }
    return n + 4 + 8 * (count + 1);
}

bool TGPolyLine::LoadFromStream(int32_t v, TBinaryReader& r) {
    if (!TGLine::LoadFromStream(v, r)) return false;
    // For a bent branch TGLine::LoadFromStream leaves angle as read, so this is the stored value.
    const double storedAngle = angle;
    int32_t count = r.I32();
    // Rejects a count whose points cannot fit in the remaining bytes before any allocation. For -1
    // the 64-bit sum is 0 bytes, so an empty bend list passes.
    if (r.Failed() || count < -1 || (static_cast<uint64_t>(count) + 1) * 8 > r.Remaining())
        return false;
    bendCount = count;
    EnsureSlots(count + 1);
    for (int32_t i = 0; i <= count; ++i) bends[i] = ReadPoint(r);
    if (r.Failed()) return false;
    std::vector<TPoint> path = Path();
    // The last segment's angle replaces the stored one, matching what SaveToStream writes.
    angle = BranchAngle(path[path.size() - 2], path.back());
    sinCos = TSinCos::Of(angle);
    if (storedAngle == 0) PlaceArrowCaption(path[path.size() - 2], path.back());
    UpdateBounds();
    return true;
}

void TGPolyLine::SetReversed(bool flag) {
    if ((reversed != 0) == flag) return;
    TGLine::SetReversed(flag);
    // Only bends 0..bendCount-1 are reversed; the spare slot stays, and a single bend needs no
    // change.
    if (bendCount > 1) std::reverse(bends.begin(), bends.begin() + bendCount);
}

void TGPolyLine::EndMoved(bool beginEnd, TPoint p) {
    TGLine::EndMoved(beginEnd, p);
    UpdateBounds();
}

void TGPolyLine::AttachLoaded() {
    TGLine::AttachLoaded();
    UpdateBounds();
}

void TGPolyLine::FreePoints() {
    // bendCount -1 makes Path and the saved record contain only the two ends.
    bends.clear();
    bendCount = -1;
}

void TGPolyLine::UpdateBounds() {
    std::vector<TPoint> path = Path();
    // Starts as the begin point and grows by each path point.
    box = {path[0].x, path[0].y, path[0].x, path[0].y};
    for (TPoint p : path) IncludePoint(box, p);
}

void TGPolyLine::CompleteLastSegment() {
    std::vector<TPoint> path = Path();
    angle = BranchAngle(path[path.size() - 2], path.back());
    sinCos = TSinCos::Of(angle);
    PlaceArrowCaption(path[path.size() - 2], path.back());
}

void TGPolyLine::EditVertex(TPoint from, TPoint to, const TBranchSetup& setup) {
    // Later calls store the old end as the last bend; EnsureSlots keeps that slot and the spare
    // after it. The from argument is used only on the first call. Example: A to B, then B to C
    // gives bendCount 1, bends[0] B, end C.
    if (bendCount >= 0) {
        EnsureSlots(bendCount + 2);
        bends[bendCount] = End();
    } else {
        x1 = from.x;
        y1 = from.y;
    }
    ++bendCount;
    if (bendCount == 0) {
        SetGeometry(Begin(), to, setup, kGeometryAll);
    } else {
        // The end leaves the point of the last click: a node of another
        // branch it stood on stays where it is, and the end joins only the
        // node drawn where it now stands.
        if (nodes) {
            // The old end node is released only while its index is valid.
            if (nodes->Valid(endIndex)) nodes->ReleaseNode(endNode, endIndex);
            const auto e = nodes->AddNode(to, setup.endKind, setup.endNode);
            endNode = e.number;
            endIndex = e.index;
        }
        x2 = to.x;
        y2 = to.y;
    }
    UpdateBounds();
    CompleteLastSegment();
}

void TGPolyLine::SetPath(const std::vector<TPoint>& path, const TBranchSetup& setup) {
    // Fewer than two points changes nothing. On a branch with bendCount -1 the result is exactly
    // the given path.
    if (path.size() < 2) return;
    TGCollNode* const keep = nodes;
    // With no collection, neither SetGeometry nor EditVertex registers nodes; RegisterEnds then
    // registers only the final two ends.
    nodes = nullptr;
    for (size_t i = 1; i < path.size(); ++i) EditVertex(path[i - 1], path[i], setup);
    nodes = keep;
    if (nodes) RegisterEnds(setup);
}

TSinCos TGPolyLine::SegmentSinCos(const std::vector<TPoint>& path, int32_t segment) const {
    // Out of range returns the default values, those of angle 0.
    if (segment < 0 || segment + 1 >= static_cast<int32_t>(path.size())) return {};
    const double a = BranchAngle(path[segment], path[segment + 1]);
    if (segmentMemo_.size() < path.size())
        segmentMemo_.resize(path.size(), {std::numeric_limits<double>::quiet_NaN(), TSinCos{}});
    auto& [angleMemo, values] = segmentMemo_[static_cast<size_t>(segment)];
    if (!(angleMemo == a)) {
        values = TSinCos::Of(a);
        angleMemo = a;
    }
    return values;
}

bool TGPolyLine::SegmentOutline(int32_t halfWidth, int32_t arrowSize, TOutline& out,
                                int32_t segment, bool) {
    // Unlike BuildOutline, no arrow head and no turn for the reversed flag; without a document the
    // world points are used as they are.
    std::vector<TPoint> path = Path();
    if (segment < 0 || segment + 1 >= static_cast<int32_t>(path.size())) return false;
    const bool hairline = width == 1;
    const int32_t w = hairline ? 0 : halfWidth;
    const int k = hairline ? 0 : 1;
    SetOffsets(SegmentSinCos(path, segment), w, arrowSize);
    TPoint p = path[segment], q = path[segment + 1];
    if (doc) {
        p = doc->WorldToScreen(p);
        q = doc->WorldToScreen(q);
    }
    // The first and last segments refresh the screen end images that BuildOutline uses.
    if (segment == 0) screenBegin = p;
    if (segment + 2 == static_cast<int32_t>(path.size())) screenEnd = q;
    out.flag = 0;
    out.points[0] = Add(p, Scaled(offsetL, k));
    out.points[1] = Add(q, Scaled(offsetL, k));
    out.points[2] = Add(q, Scaled(offsetR, k));
    out.points[3] = Add(p, Scaled(offsetR, k));
    return true;
}

} // namespace arv
