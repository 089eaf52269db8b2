// The document side of editing with the mouse: what a press grabs, how a
// drag changes it, group selection and moves, placing library items and the
// drawing order. The window keeps the gesture's state and hands it back.
#include "document/Branch.h"
#include "document/Document.h"
#include "document/DrawingGlobals.h"
#include "document/Labels.h"
#include "document/ShapeFigures.h"
#include "document/TextFigures.h"
#include "platform/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace arv {

namespace {

// The sum is formed in 64 bits, so a large offset cannot wrap an int32 before ClampI brings the
// result back into range.
TPoint Shift(TPoint p, int64_t dx, int64_t dy) {
    return {ClampI(p.x + dx), ClampI(p.y + dy)};
}

// Within the tolerance in x and in y; strict for polygon vertices.
bool Within(TPoint a, TPoint b, int64_t tol, bool strict) {
    // Differences are taken in 64 bits because subtracting two extreme int32 coordinates could
    // overflow. Example with tol 5: dx 5 passes the non-strict test but fails the strict one.
    const int64_t dx = std::llabs(static_cast<int64_t>(a.x) - b.x);
    const int64_t dy = std::llabs(static_cast<int64_t>(a.y) - b.y);
    return strict ? dx < tol && dy < tol : dx <= tol && dy <= tol;
}

// Edges count as inside. The rectangle is expected with top >= bottom, since world y grows upward.
bool InRect(TPoint p, const TRect& r) {
    return r.left <= p.x && p.x <= r.right && r.bottom <= p.y && p.y <= r.top;
}

// Every edge of box must lie within r, edges included. A box with top above r.top or bottom below
// r.bottom fails.
bool BoxInside(const TRect& box, const TRect& r) {
    return r.left <= box.left && box.right <= r.right && box.top <= r.top && box.bottom >= r.bottom;
}

// A negative bendCount gives 0, and a count beyond the stored bends is cut to bends.size(), so
// loops over it never index past the vector.
int32_t BendCount(const TGPolyLine& p) {
    return std::clamp<int32_t>(p.bendCount, 0, static_cast<int32_t>(p.bends.size()));
}

// groupList entries are flat int vectors: figure index, kind, then coordinates. MoveGroup reads
// them back at the same offsets.
void PushPoint(std::vector<int32_t>& e, TPoint p) {
    e.push_back(p.x);
    e.push_back(p.y);
}

// The order left, top, right, bottom matches what SavedRect reads back.
void PushRect(std::vector<int32_t>& e, const TRect& r) {
    e.insert(e.end(), {r.left, r.top, r.right, r.bottom});
}

// at() throws std::out_of_range when an entry is shorter than its kind's layout.
TPoint SavedPoint(const std::vector<int32_t>& e, size_t at) {
    return {e.at(at), e.at(at + 1)};
}

TRect SavedRect(const std::vector<int32_t>& e, size_t at) {
    return {e.at(at), e.at(at + 1), e.at(at + 2), e.at(at + 3)};
}

TRect ShiftRect(const TRect& r, int64_t dx, int64_t dy) {
    return {ClampI(r.left + dx), ClampI(r.top + dy), ClampI(r.right + dx), ClampI(r.bottom + dy)};
}

// Width and height of a BMP file from its header; false when the file is
// missing or too short to be one.
bool BmpSize(const std::string& fileName, int32_t& w, int32_t& h) {
    // At least 26 bytes are needed because the widest read, le32(22), takes bytes 22 to 25. The
    // file must also start with the BMP signature.
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes) || bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    // Little-endian: the loop starts at the highest byte and shifts lower ones in. For example,
    // bytes 20 03 00 00 give 800.
    auto le32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return static_cast<int32_t>(v);
    };
    const int32_t headerSize = le32(14);
    if (headerSize == 12) { // the old core header keeps 16-bit sizes
        w = static_cast<uint8_t>(bytes[18]) | static_cast<uint8_t>(bytes[19]) << 8;
        h = static_cast<uint8_t>(bytes[20]) | static_cast<uint8_t>(bytes[21]) << 8;
    } else {
        w = le32(18);
        h = le32(22);
    }
    // A negative height marks rows stored top-down.
    if (h < 0) h = h == INT32_MIN ? INT32_MAX : -h;
    return w > 0 && h > 0;
}

} // namespace

int32_t TGCollFigure::FindHandleAt(TPoint screen, THandleHit& hit) {
    // Clearing first keeps points from an earlier press out of this result.
    hit = THandleHit{};
    const TPoint w = ScreenToWorld(screen);
    const int64_t tol = hitTolerance;
    auto done = [&](int32_t kind, int32_t index, TPoint grab) {
        hit.kind = kind;
        hit.index = index;
        hit.grab = grab;
        return kind;
    };
    if (TGCustomFigure* f = CurrentFigure()) {
        const int32_t cur = current;
        switch (f->kind) {
        case kKindArc:
        case kKindText:
        case kKindSymbol:
        case kKindRectangle:
        case kKindEllipse:
        case kKindALine:
            // A press outside the shape's box breaks out to the node tests below.
            if (!PointNearRect(w.x, w.y, f->box, scale)) break;
            switch (f->kind) {
            case kKindArc: {
                auto* a = static_cast<TGArc*>(f);
                // The press-time points are kept so that every drag step can restore them before
                // moving the handle (cases 15, 16 and 17 of DragSelection).
                hit.a = a->First(), hit.b = a->Second(), hit.c = a->centre;
                return done(17, cur, w);
            }
            case kKindText:
                return done(3, cur, static_cast<TGText*>(f)->anchor);
            case kKindSymbol:
                return done(8, cur, static_cast<TGUO*>(f)->anchor);
            case kKindRectangle:
                hit.a = {f->box.left, f->box.top}, hit.b = {f->box.right, f->box.bottom};
                return done(11, cur, w);
            case kKindEllipse:
                hit.a = {f->box.left, f->box.top}, hit.b = {f->box.right, f->box.bottom};
                return done(16, cur, w);
            default:
                // Only kKindALine reaches this default.
                hit.a = {f->x1, f->y1}, hit.b = {f->x2, f->y2};
                return done(15, cur, w);
            }
        case kKindPicture:
            if (settings.drawPictures && PointNearRect(w.x, w.y, f->box, scale)) {
                // The grab is the box centre, which drag case 6 then places at the cursor.
                return done(
                    6, cur,
                    {HalfSum(f->box.left, f->box.right), HalfSum(f->box.top, f->box.bottom)});
            }
            break;
        case kKindPolygon: {
            auto* p = static_cast<TGPolygon*>(f);
            // With no vertices, last is -1 and the loop does not run; lastIndex beyond the vector
            // is cut to its end.
            const int32_t last =
                std::min<int32_t>(p->lastIndex, static_cast<int32_t>(p->vertices.size()) - 1);
            for (int32_t k = 0; k <= last; ++k) {
                if (Within(p->vertices[k], w, tol, true)) {
                    hit.sub = k;
                    return done(1010, cur, p->vertices[k]);
                }
            }
            break;
        }
        case kKindLine:
        case kKindPolyLine: {
            auto* b = static_cast<TGBranch*>(f);
            TPoint from, to;
            ReferenceSegment(*b, from, to);
            // The labels' own reading direction, as the label pass draws them.
            const double read =
                ReadingAngle(b->labelAngle != -1.0 ? b->labelAngle : DirectionAngle(from, to));
            if (display.branchNames && b->switchA && !b->name.empty() &&
                PointInRotatedRect(b->nameSize.cx, b->nameSize.cy, screen, 0, b->nameScreen,
                                   read)) {
                // done is called without returning, so the search goes on. The hit.kind == 0 tests
                // below give the name precedence over the number and the callout.
                done(4, cur, b->pointA);
            }
            if (hit.kind == 0 && display.branchNumbers && b->switchB &&
                PointInRotatedRect(b->numberSize.cx, b->numberSize.cy, screen, 0, b->numberScreen,
                                   read)) {
                done(5, cur, b->pointB);
            }
            const TRect& fr = b->callout.frame;
            if (hit.kind == 0 && settings.showCalcData && b->callout.shown && fr.right > fr.left &&
                PointInQuad(screen.x, screen.y, {fr.left, fr.top}, {fr.left, fr.bottom},
                            {fr.right, fr.bottom}, {fr.right, fr.top})) {
                done(13, cur, ScreenToWorld({fr.left, fr.top}));
            }
            // DataOffset sets how far caption 1's grab lies from its anchor, the same distance
            // drag case 10 uses to place the anchor back.
            const double dataOffset = DrawingGlobals().DataOffset;
            for (int32_t k = 1; k <= 5; ++k) {
                TBranchCaption& rec = b->Caption(k);
                if (!display.caption[static_cast<size_t>(k)] || !rec.shown) continue;
                captionIndex = k;
                if (k == 1) {
                    // Caption 1 is tested in its reading direction. The grab is offset from the
                    // anchor by DataOffset along (sin a, cos a); for a = 0 that is straight up by
                    // DataOffset.
                    const double a = ReadingAngle(rec.angle);
                    if (PointInRotatedRect(rec.size.cx, rec.size.cy, screen, 0, rec.screenPoint,
                                           a)) {
                        hit.sub = 1;
                        done(10, cur,
                             Shift(rec.anchor, RoundI(dataOffset * std::sin(a)),
                                   RoundI(dataOffset * std::cos(a))));
                    }
                } else if (k == 3 && Within(rec.anchor, w, tol, false)) {
                    // The ring's radius is in pixels: the grab lies that far
                    // right and twice as far down from the number on screen,
                    // over the marker at every zoom.
                    const int32_t r = RoundI(settings.symbolSize * scale / 3);
                    const TPoint at = WorldToScreen(rec.anchor);
                    hit.sub = 3;
                    done(10, cur,
                         ScreenToWorld({ClampI(at.x + int64_t{r}), ClampI(at.y + 2 * int64_t{r})}));
                } else if (k == 5 && !b->showFlag && Within(rec.anchor, w, tol, false)) {
                    hit.sub = 5;
                    done(10, cur, rec.anchor);
                }
            }
            if (f->kind == kKindPolyLine) {
                auto* p = static_cast<TGPolyLine*>(f);
                // Bends are tried after the labels, and a bend near the cursor returns kind 9,
                // replacing any label hit found above.
                for (int32_t k = 0; k < BendCount(*p); ++k) {
                    if (Within(p->bends[k], w, tol, false)) {
                        hit.sub = k;
                        return done(9, cur, p->bends[k]);
                    }
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // Node numbers and nodes come before the labels of the current branch.
    // Label rectangles are those of the last drawing, so only while drawn.
    for (int32_t i = 0; display.nodeNumbers && i < nodes.Count(); ++i) {
        const TNodeRecord& n = nodes.Record(i);
        if (n.visible && n.shown && n.labelScreen.x <= screen.x &&
            screen.x <= n.labelScreen.x + n.labelWidth && n.labelScreen.y <= screen.y &&
            screen.y <= n.labelScreen.y + n.labelHeight && n.labelWidth > 0) {
            // A node hit discards whatever the current figure's checks recorded.
            hit = THandleHit{};
            return done(7, i, Shift(n.point, n.labelOffset.x, n.labelOffset.y));
        }
    }
    for (int32_t i = 0; i < nodes.Count(); ++i) {
        const TNodeRecord& n = nodes.Record(i);
        if (n.visible && Within(n.point, w, tol, false)) {
            hit = THandleHit{};
            return done(2, i, n.point);
        }
    }
    // Nothing returned above, so the figure under the cursor, if any, becomes current. DoChange
    // runs either way. The return is 0 or a branch label kind recorded above.
    const int32_t found = SelectAt(screen, 0);
    if (found >= 0) current = found;
    DoChange();
    return hit.kind;
}

// q is the cursor in world coordinates. Always returns true, even when the target no longer
// exists.
bool TGCollFigure::DragSelection(THandleHit& hit, TPoint q) {
    const TPoint g = hit.grab;
    const int32_t k = hit.sub;
    if (hit.kind == 2 || hit.kind == 7) {
        // A node index that is no longer valid moves nothing.
        if (!nodes.Valid(hit.index)) return true;
        if (hit.kind == 2) {
            // The node keeps its number over every point it passes and where
            // it is let go: a drag never joins nodes (the tables would not
            // follow), two nodes may stand at one point.
            nodes.MoveNode(hit.index, q, false);
        } else {
            TNodeRecord& n = nodes.Record(hit.index);
            // Stored relative to the node point, matching the grab FindHandleAt gives for kind 7
            // (point plus labelOffset).
            n.labelOffset = {ClampI(static_cast<int64_t>(q.x) - n.point.x),
                             ClampI(static_cast<int64_t>(q.y) - n.point.y)};
        }
        return true;
    }
    // The figure may be gone since the press; then nothing changes.
    TGCustomFigure* f = Figure(hit.index);
    if (!f) return true;
    switch (hit.kind) {
    case 3:
        if (f->kind == kKindText) static_cast<TGText*>(f)->anchor = q;
        break;
    case 4:
    case 5:
        if (auto* b = BranchAt(hit.index)) {
            (hit.kind == 4 ? b->pointA : b->pointB) = q;
            (hit.kind == 4 ? b->hasPointA : b->hasPointB) = 1;
        }
        break;
    case 6: {
        TRect& r = f->box;
        // Half sizes are kept and the box is re-centred on q. Example: box 0,50,100,0 with q
        // (200,200) gives hw 50 and hh 25, so the new box is 150,225,250,175.
        const int32_t hw = ClampI((static_cast<int64_t>(r.right) - r.left) / 2);
        const int32_t hh = ClampI((static_cast<int64_t>(r.top) - r.bottom) / 2);
        r = {ClampI(static_cast<int64_t>(q.x) - hw), ClampI(static_cast<int64_t>(q.y) + hh),
             ClampI(static_cast<int64_t>(q.x) + hw), ClampI(static_cast<int64_t>(q.y) - hh)};
        break;
    }
    case 8:
        if (f->kind == kKindSymbol) {
            auto* s = static_cast<TGUO*>(f);
            // From the symbol's present anchor, so that every step of the
            // drag moves it only by what the cursor moved since the last one.
            const int64_t dx = static_cast<int64_t>(q.x) - s->anchor.x;
            const int64_t dy = static_cast<int64_t>(q.y) - s->anchor.y;
            // The primitive count is clamped so that a corrupt count cannot index past prims.
            const int count = std::clamp(s->placed.count, 0, kMaxPrimitives);
            for (int i = 0; i < count; ++i) {
                for (TPoint& p : s->placed.prims[i].points) p = Shift(p, dx, dy);
            }
            s->box = ShiftRect(s->box, dx, dy);
            s->anchor = q;
        }
        break;
    case 9:
        if (f->kind == kKindPolyLine) {
            auto* p = static_cast<TGPolyLine*>(f);
            // A bend index no longer inside the polyline throws std::out_of_range rather than
            // writing outside bends.
            if (k < 0 || k >= BendCount(*p)) throw std::out_of_range("bend index");
            p->bends[k] = q;
            // Bounds are recomputed so that box tests such as SelectGroup see the moved bend.
            p->UpdateBounds();
        }
        break;
    case 10:
        if (auto* b = BranchAt(hit.index)) {
            TBranchCaption& rec = b->Caption(k);
            // t is perpendicular to the caption angle. Outside DrawMode 7, the anchor is set back
            // from q by (-|d cos t|, |d sin t|). Example: angle 0 gives t = pi/2, offset (0, d),
            // so the anchor lands d below q. In DrawMode 7 the offset stays zero and the anchor is
            // q itself.
            const double t = rec.angle + kPi / 2;
            const double d = DrawingGlobals().DataOffset;
            TPoint offset;
            if (WindowState().DrawMode != 7) {
                offset = {-std::abs(RoundI(d * std::cos(t))), std::abs(RoundI(d * std::sin(t)))};
            }
            rec.flag2 = 1;
            rec.anchor = Shift(q, -static_cast<int64_t>(offset.x), -static_cast<int64_t>(offset.y));
            b->sinCos = TSinCos::Of(t);
        }
        break;
    case 11:
        if (f->kind == kKindRectangle) {
            auto* r = static_cast<TGRectangle*>(f);
            r->SetCorners(hit.a, hit.b); // every step starts from the press
            r->MoveHandle(g, q);
        }
        break;
    case 13:
        if (auto* b = BranchAt(hit.index)) {
            b->callout.anchor = q;
            b->callout.placed = 1;
        }
        break;
    case 15:
        if (f->kind == kKindALine) {
            auto* l = static_cast<TGALine*>(f);
            // Restoring the press-time points first makes MoveHandle apply the whole motion from
            // the grab, not add it to the previous step.
            l->SetPoints(hit.a, hit.b);
            l->MoveHandle(g, q);
        }
        break;
    case 16:
        if (f->kind == kKindEllipse) {
            auto* e = static_cast<TGElipse*>(f);
            e->SetRect(hit.a, hit.b, 0);
            e->MoveHandle(g, q);
        }
        break;
    case 17:
        if (f->kind == kKindArc) {
            auto* a = static_cast<TGArc*>(f);
            a->SetPoints(hit.a, hit.b, hit.c);
            a->MoveHandle(g, q);
        }
        break;
    case 1010:
        if (f->kind == kKindPolygon) {
            auto* p = static_cast<TGPolygon*>(f);
            // at() throws std::out_of_range if the vertex index is no longer inside the polygon.
            p->vertices.at(static_cast<size_t>(k)) = q;
            p->UpdateBounds();
        }
        break;
    default:
        break;
    }
    return true;
}

// Fills groupList with nodes inside the rectangle and with figures fully inside it (polylines by
// single bends, ALines by either end), recording press-time positions for MoveGroup. Returns the
// last branch index found when it is at least 1. Otherwise it returns the last arc or whole ALine
// found, else 0.
int32_t TGCollFigure::SelectGroup(TPoint p1, TPoint p2) {
    // A rectangle dragged in any direction selects the same objects.
    const TRect r{std::min(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.x, p2.x),
                  std::min(p1.y, p2.y)};
    groupList.clear();
    groupList.reserve(10);
    for (int32_t i = 0; i < nodes.Count(); ++i) {
        const TNodeRecord& n = nodes.Record(i);
        // A node entry is index, kKindNodeBlock, x, y.
        if (InRect(n.point, r)) groupList.push_back({i, kKindNodeBlock, n.point.x, n.point.y});
    }
    int32_t lastBranch = -1;
    int32_t result = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TGCustomFigure& f = *figures[i];
        std::vector<int32_t> e{i, f.kind};
        switch (f.kind) {
        case kKindLine:
            if (!BoxInside(f.box, r)) continue;
            lastBranch = i;
            break;
        case kKindPolyLine: {
            auto& p = static_cast<TGPolyLine&>(f);
            // Polylines need not lie wholly inside. Each bend inside adds a triple of bend index,
            // x and y.
            for (int32_t k = 0; k < BendCount(p); ++k) {
                if (!InRect(p.bends[k], r)) continue;
                e.push_back(k);
                PushPoint(e, p.bends[k]);
            }
            // No bend was inside, so the polyline is left out.
            if (e.size() == 2) continue;
            lastBranch = i;
            break;
        }
        case kKindArc: {
            if (!BoxInside(f.box, r)) continue;
            auto& a = static_cast<TGArc&>(f);
            // Arc entry: first point, second point, centre, read back at offsets 2, 4 and 6.
            PushPoint(e, a.First());
            PushPoint(e, a.Second());
            PushPoint(e, a.centre);
            result = i;
            break;
        }
        case kKindText:
            if (!BoxInside(f.box, r)) continue;
            PushPoint(e, static_cast<TGText&>(f).anchor);
            break;
        case kKindSymbol:
            if (!BoxInside(f.box, r)) continue;
            PushPoint(e, static_cast<TGUO&>(f).anchor);
            break;
        case kKindPicture:
        case kKindRectangle:
        case kKindEllipse:
            if (!BoxInside(f.box, r)) continue;
            PushRect(e, f.box);
            break;
        case kKindPolygon: {
            if (!BoxInside(f.box, r)) continue;
            auto& p = static_cast<TGPolygon&>(f);
            // Polygon entry: the box at offsets 2 to 5, then the vertices from offset 6.
            PushRect(e, f.box);
            const int32_t last =
                std::min<int32_t>(p.lastIndex, static_cast<int32_t>(p.vertices.size()) - 1);
            for (int32_t k = 0; k <= last; ++k) PushPoint(e, p.vertices[k]);
            break;
        }
        case kKindALine: {
            auto& l = static_cast<TGALine&>(f);
            const bool whole = BoxInside(f.box, r);
            const bool first = whole || InRect(l.First(), r);
            const bool second = whole || InRect(l.Second(), r);
            if (!first && !second) continue;
            // Each end carries a flag: an end at the origin is a real end.
            e.push_back(first ? 1 : 0);
            PushPoint(e, l.First());
            e.push_back(second ? 1 : 0);
            PushPoint(e, l.Second());
            if (whole) result = i;
            break;
        }
        default:
            continue;
        }
        groupList.push_back(std::move(e));
    }
    groupList.shrink_to_fit();
    // A branch at index 0 does not count here, so the result then falls back to the arc or ALine
    // choice.
    if (lastBranch >= 1) result = lastBranch;
    return result;
}

// Positions are rebuilt from the points saved at selection plus the total delta p1 - p0. Repeated
// calls with one p0 therefore do not accumulate. Example: saved (10,20), p0 (0,0), p1 (5,-5) gives
// (15,15).
void TGCollFigure::MoveGroup(TPoint p0, TPoint p1) {
    const int64_t dx = static_cast<int64_t>(p1.x) - p0.x;
    const int64_t dy = static_cast<int64_t>(p1.y) - p0.y;
    for (const std::vector<int32_t>& e : groupList) {
        if (e.size() < 2) continue;
        const int32_t index = e[0];
        if (e[1] == kKindNodeBlock) {
            if (!nodes.Valid(index)) continue;
            const TPoint p = Shift(SavedPoint(e, 2), dx, dy);
            nodes.Record(index).point = p;
            // The new point is handed to NodeEndsMoved along with the node.
            NodeEndsMoved(index, p);
            continue;
        }
        TGCustomFigure* f = Figure(index);
        // The kind must still match, so an index now held by another kind of figure is skipped.
        if (!f || f->kind != e[1]) continue;
        switch (f->kind) {
        case kKindPolyLine: {
            auto& p = static_cast<TGPolyLine&>(*f);
            // Triples start at offset 2, and at + 2 < size keeps a cut-off triple from being read.
            for (size_t at = 2; at + 2 < e.size(); at += 3) {
                const int32_t k = e[at];
                if (k >= 0 && k < BendCount(p)) p.bends[k] = Shift(SavedPoint(e, at + 1), dx, dy);
            }
            p.UpdateBounds();
            break;
        }
        case kKindArc:
            static_cast<TGArc&>(*f).SetPoints(Shift(SavedPoint(e, 2), dx, dy),
                                              Shift(SavedPoint(e, 4), dx, dy),
                                              Shift(SavedPoint(e, 6), dx, dy));
            break;
        case kKindText:
            static_cast<TGText&>(*f).anchor = Shift(SavedPoint(e, 2), dx, dy);
            break;
        case kKindSymbol: {
            auto& s = static_cast<TGUO&>(*f);
            const TPoint to = Shift(SavedPoint(e, 2), dx, dy);
            // The primitives and box follow the anchor from where it is now.
            const int64_t sx = static_cast<int64_t>(to.x) - s.anchor.x;
            const int64_t sy = static_cast<int64_t>(to.y) - s.anchor.y;
            const int count = std::clamp(s.placed.count, 0, kMaxPrimitives);
            for (int i = 0; i < count; ++i) {
                for (TPoint& pt : s.placed.prims[i].points) pt = Shift(pt, sx, sy);
            }
            s.box = ShiftRect(s.box, sx, sy);
            s.anchor = to;
            break;
        }
        case kKindPicture:
            f->box = ShiftRect(SavedRect(e, 2), dx, dy);
            break;
        case kKindRectangle: {
            const TRect b = ShiftRect(SavedRect(e, 2), dx, dy);
            static_cast<TGRectangle&>(*f).SetCorners({b.left, b.top}, {b.right, b.bottom});
            break;
        }
        case kKindEllipse: {
            const TRect b = ShiftRect(SavedRect(e, 2), dx, dy);
            static_cast<TGElipse&>(*f).SetRect({b.left, b.top}, {b.right, b.bottom}, 0);
            break;
        }
        case kKindPolygon: {
            auto& p = static_cast<TGPolygon&>(*f);
            f->box = ShiftRect(SavedRect(e, 2), dx, dy);
            size_t k = 0;
            // Vertices are restored only as far as both the entry and the polygon's present vertex
            // list reach.
            for (size_t at = 6; at + 1 < e.size() && k < p.vertices.size(); at += 2, ++k)
                p.vertices[k] = Shift(SavedPoint(e, at), dx, dy);
            break;
        }
        case kKindALine: {
            if (e.size() < 8) break;
            auto& l = static_cast<TGALine&>(*f);
            // An end whose flag is 0 stays where it is now.
            const TPoint first = e[2] ? Shift(SavedPoint(e, 3), dx, dy) : l.First();
            const TPoint second = e[5] ? Shift(SavedPoint(e, 6), dx, dy) : l.Second();
            l.SetPoints(first, second);
            break;
        }
        default:
            break;
        }
    }
}

// Adds a picture or library symbol at the world point. A picture needs a non-empty name and a
// readable BMP whose size it takes; otherwise false is returned and nothing is added. A symbol is
// always added and the call returns true.
bool TGCollFigure::PlaceSymbol(std::string_view name, std::string_view folder, int32_t index,
                               bool picture, TPoint at) {
    if (picture) {
        if (name.empty()) return false;
        int32_t w = 0, h = 0;
        // Folders may carry backslashes ("img\\"), and the file system here
        // minds letter case.
        const std::string path =
            NormalizeSeparators(std::string(folder) + std::string(name) + ".bmp");
        // An absolute path is searched from the root, any other path from the current directory.
        // When no case-insensitive match exists, the path is tried as written.
        std::string found = !path.empty() && path[0] == '/' ? FindFileNoCase("/", path.substr(1))
                                                            : FindFileNoCase(".", path);
        if (found.empty()) found = path;
        if (!BmpSize(found, w, h)) return false;
        auto* p = static_cast<TGPicture*>(AddFigure(kKindPicture));
        p->Place(name, index, 0, w, h, at);
        return true;
    }
    TSymbolRecord copy;
    // The symbol is copied at the current symbolSize, so it keeps that size if the setting changes
    // later.
    TransformSymbol(symbols, index, settings.symbolSize, copy, 0.0);
    auto* s = static_cast<TGUO*>(AddFigure(kKindSymbol));
    s->SetSymbol(copy, index, 0, 0, settings.symbolSize, at);
    return true;
}

// Moves the figure at the higher index down to the lower one, and the figures between shift up one
// place. Example: first 1, second 3 turns a,b,c,d into a,d,b,c. Negative indices are ignored; an
// index past the end throws.
void TGCollFigure::MoveInOrder(int32_t first, int32_t second) {
    if (figures.empty() || first < 0 || second < 0) return;
    const int32_t lo = std::min(first, second), hi = std::max(first, second);
    if (hi >= Count()) throw std::out_of_range("figure index");
    // The selection is a figure, not a place in the order: it follows its
    // figure, so a later delete or edit reaches the one the user chose.
    const TGCustomFigure* selected = Figure(current);
    std::rotate(figures.begin() + lo, figures.begin() + hi, figures.begin() + hi + 1);
    // A selection outside lo..hi keeps its position, so only this range is searched.
    for (int32_t i = lo; selected && i <= hi; ++i) {
        if (figures[i].get() == selected) current = i;
    }
    // The visible list holds figure indices, so it is rebuilt after the order changes.
    BuildVisibleList();
}

} // namespace arv

namespace arv {

// Works out what a drag must redraw: figures are flagged in moving (by figure index) and nodes in
// ends (by node index). Both vectors are taken by value and sized by the callers to Count() and
// nodes.Count().
TDrawPart TGCollFigure::MovingPart(std::vector<uint8_t> moving, std::vector<uint8_t> ends) const {
    const int32_t nodeCount = nodes.Count();
    auto flagged = [&](int32_t node) { return node >= 0 && node < nodeCount && ends[node]; };
    // Branches at a moved node move with it.
    for (int32_t i = 0; i < Count(); ++i) {
        const TGBranch* b = BranchAt(i);
        if (b && (flagged(b->beginIndex) || flagged(b->endIndex))) moving[i] = 1;
    }
    // Where a moving branch ends, the bands of the others there join it anew.
    for (int32_t i = 0; i < Count(); ++i) {
        const TGBranch* b = BranchAt(i);
        if (!b || !moving[i]) continue;
        for (int32_t n : {b->beginIndex, b->endIndex})
            if (n >= 0 && n < nodeCount) ends[n] = 1;
    }
    TDrawPart part;
    part.nodes.assign(static_cast<size_t>(nodeCount), 0);
    for (int32_t i = 0; i < Count(); ++i) {
        const TGBranch* b = BranchAt(i);
        if (!b || !(flagged(b->beginIndex) || flagged(b->endIndex) || moving[i])) continue;
        moving[i] = 1;
        for (int32_t n : {b->beginIndex, b->endIndex})
            if (n >= 0 && n < nodeCount) part.nodes[n] = 1;
    }
    for (int32_t n = 0; n < nodeCount; ++n)
        if (ends[n]) part.nodes[n] = 1;
    // Figures follow visibleList, so they keep the drawing order and hidden figures are left out.
    for (int32_t i : visibleList)
        if (i >= 0 && i < Count() && moving[i]) part.figures.push_back(i);
    return part;
}

// A press that grabbed nothing (index outside the figures) yields a part with no figures and no
// flagged nodes.
TDrawPart TGCollFigure::DragPart(const THandleHit& hit) const {
    std::vector<uint8_t> moving(static_cast<size_t>(Count()), 0);
    std::vector<uint8_t> moved(static_cast<size_t>(nodes.Count()), 0);
    // The part has no figures, and only this node is flagged.
    if (hit.kind == 7) {
        // A node's number alone moves.
        TDrawPart part;
        part.nodes = std::move(moved);
        if (nodes.Valid(hit.index)) part.nodes[hit.index] = 1;
        return part;
    }
    if (hit.kind == 2) {
        if (nodes.Valid(hit.index)) moved[hit.index] = 1;
    } else if (hit.index >= 0 && hit.index < Count()) {
        moving[hit.index] = 1;
    }
    return MovingPart(std::move(moving), std::move(moved));
}

// Same as DragPart, but every node and figure in the group list is taken as moving.
TDrawPart TGCollFigure::GroupPart() const {
    std::vector<uint8_t> moving(static_cast<size_t>(Count()), 0);
    std::vector<uint8_t> moved(static_cast<size_t>(nodes.Count()), 0);
    for (const std::vector<int32_t>& e : groupList) {
        if (e.size() < 2) continue;
        if (e[1] == kKindNodeBlock) {
            if (nodes.Valid(e[0])) moved[e[0]] = 1;
        } else if (e[0] >= 0 && e[0] < Count()) {
            moving[e[0]] = 1;
        }
    }
    return MovingPart(std::move(moving), std::move(moved));
}

// The complement of part: visible figures not in it (out-of-range entries are kept) and every node
// it does not flag. Together the two cover visibleList and all nodes.
TDrawPart TGCollFigure::OtherPart(const TDrawPart& part) const {
    std::vector<uint8_t> in(static_cast<size_t>(Count()), 0);
    for (int32_t i : part.figures)
        if (i >= 0 && i < Count()) in[i] = 1;
    TDrawPart other;
    for (int32_t i : visibleList)
        if (i < 0 || i >= Count() || !in[i]) other.figures.push_back(i);
    other.nodes.assign(static_cast<size_t>(nodes.Count()), 1);
    for (size_t n = 0; n < part.nodes.size() && n < other.nodes.size(); ++n)
        if (part.nodes[n]) other.nodes[n] = 0;
    return other;
}

} // namespace arv
