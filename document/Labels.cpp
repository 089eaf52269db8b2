/*
 * Draws the text and symbol labels of branches and nodes onto a canvas and works out how far they
 * reach in world units for fitting. Drawing caches screen positions and sizes on branches, nodes
 * and captions, which SnapPoint and the node-station captions read, so DrawNodes must run before
 * DrawBracketLabels for the node label widths to be current. Bracket captions go through the
 * OnDrawLabel callback at the canvas's current position, while flow arrows, node markers and
 * callout frames are drawn here. GetLabelExtent measures on a separate canvas at one pixel per
 * world unit, so fitting does not depend on the zoom.
 */
#include "document/Labels.h"

#include "document/Branch.h"
#include "document/Constants.h"
#include "document/DrawingGlobals.h"
#include "document/Render.h"
#include "document/TextFigures.h"
#include "document/WindowHost.h"
#include "platform/StringGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace arv {

namespace {

// Colours are packed with red in the low byte and blue in the high byte.
constexpr int32_t kBlack = 0;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kGreen = 0x008000;
// Column of the air flow in the calculation grid.
constexpr int kFlowColumn = 11;

double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

// Labels on a black-and-white print are black, whatever colour they have
// on the screen.
TFont PrintFont(TFont font, bool mono) {
    if (mono) font.colour = kBlack;
    return font;
}

void LabelTextOutBlack(TCanvas& dc, const std::vector<int32_t>& colours, std::string& outText,
                       const std::vector<std::string>& texts, int32_t lastIndex) {
    // The callback gets the same texts with every colour replaced by black, one entry per original
    // colour; the output text and last index pass through.
    LabelTextOut(dc, std::vector<int32_t>(colours.size(), kBlack), outText, texts, lastIndex);
}

void Line(TCanvas& c, TPoint a, TPoint b) {
    c.MoveTo(a.x, a.y);
    c.LineTo(b.x, b.y);
}

void Circle(TCanvas& c, TPoint m, int32_t r) {
    // Ellipse takes the bounding box, so r is the radius and the circle spans 2r pixels.
    c.Ellipse(m.x - r, m.y - r, m.x + r, m.y + r);
}

TPoint Plus(TPoint a, int64_t dx, int64_t dy) {
    // Sums are taken in int64 and clamped, so a large offset saturates at the int32 limits instead
    // of wrapping.
    return {ClampI(a.x + dx), ClampI(a.y + dy)};
}

TPoint Middle(TPoint a, TPoint b) {
    return {HalfSum(a.x, b.x), HalfSum(a.y, b.y)};
}

// A coordinate of the arrow's shape at the arrow scale (tenths); in double,
// since a drawing may carry any int32 scale.
double ArrowShapeUnits(int32_t v, int32_t arrowScale) {
    // Example: a shape coordinate of 30 at scale 15 gives 45; the result is rounded to whole
    // units.
    return RoundI(v * static_cast<double>(arrowScale) / 10.0);
}

// Saves the canvas state a label pass changes and puts it back on every path.
class TCanvasState {
public:
    explicit TCanvasState(TCanvas& c)
        : c_(c), pen_(c.pen), brush_(c.brush), font_(c.font), align_(c.TextAlign()),
          transparent_(c.BackgroundTransparent()) {}
    // Runs on every exit from the enclosing scope, including early returns and continues out of
    // the draw loops, so each pass leaves the canvas as it found it.
    ~TCanvasState() {
        c_.pen = pen_;
        c_.brush = brush_;
        c_.font = font_;
        c_.SetTextAlign(align_);
        c_.SetBackgroundTransparent(transparent_);
    }
    TCanvasState(const TCanvasState&) = delete;
    TCanvasState& operator=(const TCanvasState&) = delete;

private:
    TCanvas& c_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    uint32_t align_;
    bool transparent_;
};

// The row of the calculation grid that a branch's flow label reads, -1 when
// the link does not lead to a row of the grid.
int32_t LinkedRow(const TGBranch& b, int32_t link) {
    const TWindowState& ws = WindowState();
    // Each test rejects the link: outside the index table, an entry of another branch number, no
    // grid, or a row outside it. Example: link 3 whose entry holds branch 12 and row 7 gives 7 for
    // branch 12 when the grid has more than 7 rows, and -1 for any other branch.
    if (link < 0 || link >= static_cast<int32_t>(ws.CalcBranchIndex.size())) return -1;
    const TCalcBranchIndexEntry& e = ws.CalcBranchIndex[static_cast<size_t>(link)];
    if (e.number != b.number) return -1;
    if (!ws.Datagrid || e.row < 0 || e.row >= ws.Datagrid->RowCount()) return -1;
    return e.row;
}

// The angle a flow value's font turns by: its branch's direction, except
// that on a branch running straight down the text reads upward.
double FlowFontAngle(double direction) {
    // Only a direction that rounds to exactly -90 degrees is turned, to +90 (pi/2); -89.4 degrees
    // rounds to -89 and stays.
    return RoundI(Degrees(direction)) == -90 ? kPi / 2 : direction;
}

// Where a flow value not placed by hand starts: set back from the middle of
// its branch by half its width in world units along the reading direction,
// so that it stands centred on the branch at every scale.
TPoint CentredFlowAnchor(TPoint mid, double readingAngle, double worldWidth) {
    // Example: a label 40 world units wide at angle 0 starts 20 units left of the midpoint; at 90
    // degrees it starts 20 units below it.
    return Plus(mid, -RoundI(worldWidth * std::cos(readingAngle) / 2),
                -RoundI(worldWidth * std::sin(readingAngle) / 2));
}

} // namespace

void ReferenceSegment(const TGBranch& b, TPoint& from, TPoint& to) {
    // A polyline uses its last bend to its end, with bendCount limited to the bends held; a
    // polyline with no bends and a plain line use begin to end.
    to = b.End();
    from = b.Begin();
    if (b.kind == kKindPolyLine) {
        const auto& p = static_cast<const TGPolyLine&>(b);
        const int32_t n = std::min<int32_t>(p.bendCount, static_cast<int32_t>(p.bends.size()));
        if (n >= 1) from = p.bends[static_cast<size_t>(n - 1)];
    }
}

TBranchCaption StoredCaption(const TGBranch& b, int k) {
    TBranchCaption c = b.Caption(k);
    // Only captions 1, 3 and 5 are recomputed; others come back as stored.
    if (k != 1 && k != 3 && k != 5) return c;
    TPoint from, to;
    ReferenceSegment(b, from, to);
    const double direction = DirectionAngle(from, to);
    if (k == 1) c.angle = FlowFontAngle(direction);
    if (k == 5) c.angle = direction;
    // Not placed by hand, flow values and node markers anchor at the segment's midpoint; caption
    // 1's angle becomes the font angle, which is what DrawBracketLabels leaves in rec.angle.
    if ((k == 1 || k == 3) && !c.flag2) c.anchor = Middle(from, to);
    return c;
}

TFont LogFontRotated(const TFont& font, double angle) {
    TFont out = font;
    const int32_t a = RoundI(Degrees(angle) * 10);
    // Escapement is in tenths of a degree; beyond plus or minus 90 degrees, 180 is taken off so
    // the text is turned half round. Example: 120 degrees gives 1200, then -600.
    out.escapement = (a > 900 || a < -900) ? a - 1800 : a;
    out.orientation = out.escapement;
    return out;
}

double ReadingAngle(double direction) {
    // Rounded degrees pick the case: 135 gives -45 degrees, -90 gives +90, and directions in (-90,
    // 90] are kept.
    const int32_t d = RoundI(Degrees(direction));
    if (d > 90) return direction - kPi;
    if (d <= -90) return direction + kPi;
    return direction;
}

void TextExtentOf(TGCollFigure& doc, TCanvas& canvas, std::string_view text) {
    const TCanvasSize e = canvas.TextExtent(text);
    // Stored on the document rather than returned; DrawBracketLabels reads labelTextSize after
    // calling OnDrawLabel.
    doc.labelTextSize = {e.cx, e.cy};
}

void DrawNodeMarker(TGCollFigure& doc, TCanvas& c, TPoint centre, TPoint textPoint, bool big,
                    int32_t innerColour, int32_t number, int32_t ringKind) {
    const TPen savedPen = c.pen;
    const TBrush savedBrush = c.brush;
    const double f = big ? 1.5 : 1.0;
    const double unit = doc.settings.symbolSize * doc.scale;
    // Radii follow the symbol size at the view scale: symbolSize 24 at scale 1 gives outer 8,
    // inner 6 and half 1; big markers are 1.5 times as large.
    const int32_t outer = RoundI(unit / 3 * f);
    const int32_t inner = RoundI(unit / 4 * f);
    const int32_t half = (outer - inner) / 2;
    c.pen.width = 1;
    c.pen.style = TPenStyle::Solid;
    // Kind 2 paints the ring as two half-arcs, yellow then red, each with a pen as wide as the
    // ring and centred on radius m, between the top and bottom points; a black outline and the
    // filled inner disc follow.
    if (ringKind == 2) {
        const int32_t m = inner + half;
        const TPoint top{centre.x, centre.y - m}, bottom{centre.x, centre.y + m};
        c.brush.style = TBrushStyle::Clear;
        c.pen.width = outer - inner;
        c.pen.colour = kYellow;
        c.Arc(centre.x - m, centre.y - m, centre.x + m, centre.y + m, top.x, top.y, bottom.x,
              bottom.y);
        c.pen.colour = kRed;
        c.Arc(centre.x - m, centre.y - m, centre.x + m, centre.y + m, bottom.x, bottom.y, top.x,
              top.y);
        c.pen.width = 1;
        c.pen.colour = kBlack;
        Circle(c, centre, outer);
        c.brush.style = TBrushStyle::Solid;
        c.brush.colour = innerColour;
        Circle(c, centre, inner);
    } else {
        // Kinds other than 1 and 2 all take the first ring colour.
        const size_t k = ringKind == 1 ? 1 : 0;
        c.brush.style = TBrushStyle::Solid;
        c.brush.colour = MarkerRingColors[k];
        Circle(c, centre, outer);
        c.brush.colour = innerColour;
        Circle(c, centre, inner);
    }
    // The number goes over the ring on a clear background.
    c.brush.style = TBrushStyle::Clear;
    c.MoveTo(textPoint.x, textPoint.y);
    c.TextOut(textPoint.x, textPoint.y, std::to_string(number));
    // With the clear brush this redraws only the inner outline, over the number.
    Circle(c, centre, inner);
    c.pen = savedPen;
    c.brush = savedBrush;
}

void DrawFlowArrow(TGCollFigure& doc, TCanvas& c, int32_t colour, bool monochrome, bool centred,
                   TPoint point, double angle) {
    const TPen savedPen = c.pen;
    const TBrush savedBrush = c.brush;
    c.pen.style = TPenStyle::Solid;
    // The pen width is the global branch pen width at the view scale.
    c.pen.width = RoundI(DrawingGlobals().BranchPenWidth * doc.scale);
    const double cs = std::cos(angle), sn = std::sin(angle);
    std::array<TPoint, 6> s{};
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = ArrowShapeUnits(ArrowShapePoints[i].x, doc.settings.arrowScale);
        const double y = ArrowShapeUnits(ArrowShapePoints[i].y, doc.settings.arrowScale);
        // Shape points are rotated about the origin in world units, x cos - y sin and y cos + x
        // sin, moved to point, then each is converted to screen.
        const TPoint w{ClampI(static_cast<int64_t>(RoundI(x * cs - y * sn)) + point.x),
                       ClampI(static_cast<int64_t>(RoundI(y * cs + x * sn)) + point.y)};
        s[i] = doc.WorldToScreen(w);
    }
    if (centred) {
        // Centring moves all six points back by half the shaft in screen pixels: a shaft from
        // (100,100) to (140,100) moves 20 left, to run from 80 to 120.
        const int32_t dx = (s[1].x - s[0].x) / 2, dy = (s[1].y - s[0].y) / 2;
        for (TPoint& p : s) p = {p.x - dx, p.y - dy};
    }
    // On a black-and-white print every arrow is black; the blue ones stay
    // apart by their tail bar and hollow head.
    const int32_t ink = monochrome ? kBlack : colour;
    c.pen.colour = ink;
    c.brush.colour = ink;
    c.brush.style = TBrushStyle::Solid;
    Line(c, s[0], s[1]);
    // Points 0 to 1 make the shaft, 1 to 3 the head and 4 to 5 the tail bar, which is drawn only
    // for blue arrows in monochrome.
    if (monochrome && colour == kBlue) {
        Line(c, s[4], s[5]);
        c.brush.style = TBrushStyle::Clear;
    }
    const TCanvasPoint head[3] = {{s[1].x, s[1].y}, {s[2].x, s[2].y}, {s[3].x, s[3].y}};
    c.Polygon(head, 3);
    c.pen = savedPen;
    c.brush = savedBrush;
}

void TGCollFigure::DrawBranchLabels(TCanvas& c, bool mono) {
    // Without a first font name neither names nor numbers are drawn.
    if (settings.fonts[0].name.empty()) return;
    TCanvasState keep(c);
    c.SetTextAlign(kTaBottom);
    c.brush.style = TBrushStyle::Clear;
    const double offset = DrawingGlobals().DataOffset;
    // The label direction and, unless placed by hand, its anchor beside the
    // middle of the reference segment.
    auto place = [&](TGBranch& b, TPoint& anchor, uint8_t placed) {
        TPoint from, to;
        ReferenceSegment(b, from, to);
        // A fixed label angle turns the label only; the branch keeps its own
        // angle, which the band outlines use.
        const double direction = b.labelAngle != -1.0 ? b.labelAngle : DirectionAngle(from, to);
        const double a = ReadingAngle(direction);
        if (!placed) {
            const TPoint mid = Middle(from, to);
            // The offset runs along the left normal of the reading direction in world units: at
            // angle 0 with offset 10 the anchor sits 10 units above the midpoint.
            anchor = Plus(mid, -RoundI(offset * std::sin(a)), RoundI(offset * std::cos(a)));
        }
        return a;
    };
    if (display.branchNames) {
        const TFont base = PrintFont(
            CanvasFont(settings.fonts[0], -RoundI(settings.fontSize1Scaled * scale)), mono);
        for (int32_t index : DrawList()) {
            TGBranch* b = BranchAt(index);
            // Branches without a name or with switchA off are skipped; each drawn name's size and
            // screen point are kept on the branch.
            if (!b || b->name.empty() || !b->switchA) continue;
            const double a = place(*b, b->pointA, b->hasPointA);
            c.font = LogFontRotated(base, a);
            const TCanvasSize e = c.TextExtent(b->name);
            b->nameSize = {e.cx, e.cy};
            TPoint p = WorldToScreen(b->pointA);
            if (!b->hasPointA) {
                // Screen y grows downward, hence the opposite signs: a name 60 pixels wide at
                // angle 0 starts 30 pixels left of its anchor.
                p.x -= RoundI(e.cx * std::cos(a) / 2);
                p.y += RoundI(e.cx * std::sin(a) / 2);
            }
            b->nameScreen = p;
            c.TextOut(p.x, p.y, b->name);
        }
    }
    if (display.branchNumbers) {
        const TFont base = PrintFont(
            CanvasFont(settings.fonts[2], -RoundI(settings.fontSize3Scaled * scale)), mono);
        for (int32_t index : DrawList()) {
            TGBranch* b = BranchAt(index);
            // Negative numbers show only with showNegative; the number is drawn bottom-aligned at
            // its anchor without centring, and measured after drawing in the same font.
            if (!b || !b->switchB || (b->number < 0 && !display.showNegative)) continue;
            const double a = place(*b, b->pointB, b->hasPointB);
            c.font = LogFontRotated(base, a);
            const std::string text = "(" + std::to_string(b->number) + ")";
            const TPoint p = WorldToScreen(b->pointB);
            b->numberScreen = p;
            c.TextOut(p.x, p.y, text);
            const TCanvasSize e = c.TextExtent(text);
            b->numberSize = {e.cx, e.cy};
        }
    }
}

void TGCollFigure::DrawNodes(TCanvas& c, bool mono) {
    TCanvasState keep(c);
    // Node dots have a diameter of nodeSize at the view scale.
    const int32_t r = RoundI(settings.nodeSize * scale / 2);
    c.pen.style = TPenStyle::Solid;
    c.pen.width = 1;
    // Node records outside the part being drawn.
    auto skipped = [&](const TNodeRecord& n) {
        if (!drawPart_) return false;
        // A node's mask slot is its position in the record array; records past the end of the mask
        // count as outside the part.
        const size_t i = static_cast<size_t>(&n - nodes.Records().data());
        return i >= drawPart_->nodes.size() || !drawPart_->nodes[i];
    };
    for (TNodeRecord& n : nodes.Records()) {
        if (skipped(n)) continue;
        // Cached for every node in the part, shown or not; SnapPoint's node capture compares
        // clicks against it.
        n.screenCentre = WorldToScreen(n.point);
        const TPoint m = n.screenCentre;
        if (display.foundNodeHighlight && foundNode == n.number) {
            c.pen.colour = kRed;
            c.pen.width = 1;
            c.brush.style = TBrushStyle::Clear;
            // The found-node ring's radius is four times the node size, eight times the dot's
            // radius.
            Circle(c, m, RoundI(4 * settings.nodeSize * scale));
        }
        const int32_t colour = mono ? kBlack : n.kind == 1 ? kBlue : kGreen;
        c.brush.style = TBrushStyle::Solid;
        c.brush.colour = colour;
        c.pen.colour = colour;
        n.screenRect = {m.x - r, m.y - r, m.x + r, m.y + r};
        // The dot is drawn only with node numbers on, and for negative numbers only with
        // negativeNodes; screenRect is set either way.
        if (display.nodeNumbers && (n.number >= 0 || settings.negativeNodes)) {
            c.Ellipse(n.screenRect.left, n.screenRect.top, n.screenRect.right, n.screenRect.bottom);
        }
        if (!junctionsComputed) continue;
        // Open band ends and joins whose corners stayed apart are closed in
        // the colour of the branch.
        const int32_t index = static_cast<int32_t>(&n - nodes.Records().data());
        // A node with one incident branch is an open end: for band styles 2 and up, falling back
        // to the default style when the branch has none, the branch's closing segment at this end
        // is drawn, index 0 when the node is its begin.
        if (n.incident.size() == 1) {
            TGBranch* b = BranchAt(n.incident[0]);
            if (b) {
                const int32_t style =
                    b->style != 0 ? b->style : DrawingGlobals().DefaultBranchStyle;
                if (style >= 2) {
                    const auto& seg = b->closing[b->beginIndex == index ? 0 : 1];
                    c.pen.colour = b->pen.colour;
                    Line(c, seg[0], seg[1]);
                }
            }
        }
        // Junctions left unfinished get the node's own closing segment, in the first incident
        // branch's colour or black.
        if (n.junctionDone == 0) {
            TGBranch* b = n.incident.empty() ? nullptr : BranchAt(n.incident[0]);
            c.pen.colour = b ? b->pen.colour : kBlack;
            Line(c, n.closing[0], n.closing[1]);
        }
    }
    if (!display.nodeNumbers) return;
    // The number font size comes from the node collection rather than the settings.
    c.font = PrintFont(CanvasFont(settings.fonts[1], -RoundI(nodes.nodeSizeScaled * scale)), mono);
    c.brush.style = TBrushStyle::Clear;
    c.SetTextAlign(kTaLeft | kTaTop);
    for (TNodeRecord& n : nodes.Records()) {
        if (skipped(n) || !n.visible || (n.number < 0 && !display.showNegative)) continue;
        const TPoint p = WorldToScreen(Plus(n.point, n.labelOffset.x, n.labelOffset.y));
        n.labelScreen = p;
        // labelScreen is kept even when the font has no height; text, sizes and leaders are
        // skipped then, leaving the last measured widths.
        if (c.font.height == 0) continue;
        const std::string text = std::to_string(n.number);
        c.TextOut(p.x, p.y, text);
        const TCanvasSize e = c.TextExtent(text);
        n.labelWidth = e.cx;
        n.labelHeight = e.cy;
        if (n.flag) {
            // The leader ends as an underline of the number.
            c.pen.colour = c.font.colour;
            c.MoveTo(n.screenCentre.x, n.screenCentre.y);
            // The leader runs from the node centre to the nearer end of the underline: a label
            // ending left of the centre is met at its right end and underlined leftward, any other
            // at its left end.
            if (p.x + e.cx < n.screenCentre.x) {
                c.LineTo(p.x + e.cx, p.y + e.cy);
                c.LineTo(p.x, p.y + e.cy);
            } else {
                c.LineTo(p.x, p.y + e.cy);
                c.LineTo(p.x + e.cx, p.y + e.cy);
            }
        }
    }
}

void TGCollFigure::DrawBracketLabels(TCanvas& c, bool mono) {
    // Without the OnDrawLabel callback no bracket caption is drawn, not even arrows or markers.
    if (!OnDrawLabel) return;
    TCanvasState keep(c);
    // With update-CP alignment the text goes out at the current position, so each caption moves
    // there before calling the callback.
    c.SetTextAlign(kTaUpdateCp);
    const TFont base =
        PrintFont(CanvasFont(settings.fonts[3], -RoundI(settings.fontSize4Scaled * scale)), mono);
    const TLabelTextOut textOut = mono ? &LabelTextOutBlack : &LabelTextOut;
    const double offset = DrawingGlobals().DataOffset;
    TWindowState& ws = WindowState();
    for (int32_t k = 1; k <= 6; ++k) {
        // Captions 2 and 6 are not drawn here; captionIndex records which caption the pass is on.
        if (!display.caption[static_cast<size_t>(k)] || k == 2 || k == 6) continue;
        captionIndex = k;
        for (int32_t index : DrawList()) {
            TGBranch* b = BranchAt(index);
            // Branches numbered 0 or below carry no bracket captions.
            if (!b || b->number <= 0) continue;
            TBranchCaption& rec = b->Caption(k);
            if (!rec.shown) continue;
            TPoint from, to;
            ReferenceSegment(*b, from, to);
            const TPoint mid = Middle(from, to);
            if (k == 1) {
                // A label whose link leads nowhere in the grid has no text.
                const int32_t row = LinkedRow(*b, rec.b);
                if (row < 0) continue;
                // rec.angle holds the segment direction while the value is placed and the font
                // angle once it is drawn.
                rec.angle = DirectionAngle(from, to);
                const double fontAngle = FlowFontAngle(rec.angle);
                c.font = LogFontRotated(base, fontAngle);
                const double a = ReadingAngle(rec.angle);
                TPoint out;
                if (!rec.flag2) {
                    const std::string text = "[" + ws.Datagrid->Cells(kFlowColumn, row) + "]";
                    TextExtentOf(*this, c, text);
                    // Measured in the pixels of this canvas, set back in world units.
                    const double worldWidth = scale > 0 ? labelTextSize.cx / scale : 0;
                    rec.anchor = CentredFlowAnchor(mid, a, worldWidth);
                    // Written where that anchor lies before it is rounded to
                    // whole world units, so that the value stays centred to
                    // the pixel when a world unit spans many of them.
                    const double x =
                        (static_cast<double>(from.x) + to.x - worldWidth * std::cos(a)) / 2 +
                        offset * std::sin(a);
                    const double y =
                        (static_cast<double>(from.y) + to.y - worldWidth * std::sin(a)) / 2 -
                        offset * std::cos(a);
                    // (x - left) * scale and (top - y) * scale map world to screen with y flipped,
                    // in double before rounding.
                    out = {RoundI((x - viewRect.left) * scale), RoundI((viewRect.top - y) * scale)};
                } else {
                    out = WorldToScreen(rec.anchor);
                }
                rec.screenPoint = out;
                c.MoveTo(out.x, out.y);
                // rec.size takes the document's measured size only when the font has height and
                // the callback returns false.
                if (c.font.height != 0 && !OnDrawLabel(c, b->number, 1, rec.b, textOut, *this)) {
                    rec.size = labelTextSize;
                }
                rec.angle = fontAngle;
            } else if (k == 3) {
                c.font = LogFontRotated(base, 0);
                if (c.font.height == 0) continue;
                // A true result or a negative node number in rec.b leaves the marker undrawn.
                if (OnDrawLabel(c, b->number, 3, rec.b, textOut, *this) || rec.b < 0) continue;
                if (!rec.flag2) rec.anchor = mid;
                rec.screenPoint = WorldToScreen(rec.anchor);
                const TCanvasSize e = c.TextExtent(std::to_string(rec.b));
                // Half the width and a quarter of the height are kept so the marker centre lands
                // mid-number: text 20 by 16 gives w 10, h 4 and a centre 10 right and 8 down of
                // the text point.
                const int32_t w = RoundI(e.cx / 2.0), h = RoundI(e.cy / 4.0);
                rec.size = {w, h};
                const TPoint centre{rec.screenPoint.x + w, rec.screenPoint.y + 2 * h};
                DrawNodeMarker(*this, c, centre, rec.screenPoint, false, rec.colour, rec.b,
                               rec.flag);
                // The current branch's marker is stored for blinking and the timer enabled, on
                // each drawing pass that reaches it.
                if (index == current && rec.shown) {
                    ws.BlinkMarker = {rec.anchor, rec.screenPoint, rec.flag, rec.b, rec.colour};
                    WindowHost().EnableBlinkTimer();
                }
            } else if (k == 4) {
                c.font = LogFontRotated(base, 0);
                if (c.font.height == 0) continue;
                for (bool beginNode : {true, false}) {
                    const int32_t ni = beginNode ? b->beginIndex : b->endIndex;
                    if (!nodes.Valid(ni)) continue;
                    const TNodeRecord& n = nodes.Record(ni);
                    TPoint p = WorldToScreen(Plus(n.point, n.labelOffset.x, n.labelOffset.y));
                    // With node numbers shown, the station label continues right of the number,
                    // using the width DrawNodes measured.
                    if (display.nodeNumbers && n.visible) p.x += n.labelWidth;
                    c.MoveTo(p.x, p.y);
                    // The node-index positions the calculation link found; record 4
                    // itself holds the measuring station.
                    OnDrawLabel(c, n.number, 4, beginNode ? b->beginNodeLink : b->endNodeLink,
                                textOut, *this);
                }
            } else if (k == 5) {
                // A true callback result skips the arrow.
                if (OnDrawLabel(c, b->number, 5, rec.b, textOut, *this)) continue;
                rec.screenPoint = WorldToScreen(rec.anchor);
                rec.angle = DirectionAngle(from, to);
                // Reversal turns only the arrow drawn; rec.angle keeps the segment direction.
                const double drawAngle = b->flowReversed == 1 ? rec.angle + kPi : rec.angle;
                if (b->showFlag) {
                    const double t = rec.angle + kPi / 2;
                    const double ao = DrawingGlobals().ArrowOffset;
                    // The perpendicular offset has x never positive and y never negative in world
                    // units: at angle 0 the arrow sits ArrowOffset above the midpoint, at 90
                    // degrees ArrowOffset to its left.
                    const TPoint off = settings.arrowInside
                                           ? TPoint{}
                                           : TPoint{-std::abs(RoundI(ao * std::cos(t))),
                                                    std::abs(RoundI(ao * std::sin(t)))};
                    DrawFlowArrow(*this, c, rec.colour, mono, true, Plus(mid, off.x, off.y),
                                  drawAngle);
                } else {
                    DrawFlowArrow(*this, c, rec.colour, mono, false, rec.anchor, drawAngle);
                }
            }
        }
    }
}

void TGCollFigure::DrawFlowCaption(TGBranch& b, TCanvas& c, TPoint pa, TPoint pb) {
    const TWindowState& ws = WindowState();
    const int32_t link = b.Caption(1).b;
    // The callout must be shown, and caption 1's link must lead to a calculation entry of this
    // branch, whose number must not be negative.
    if (!b.callout.shown || link < 0 || link >= static_cast<int32_t>(ws.CalcBranchIndex.size()) ||
        b.number < 0 || ws.CalcBranchIndex[static_cast<size_t>(link)].number != b.number) {
        return;
    }
    const auto& flags = DrawingGlobals().FlowCaptionFlags;
    const auto& prefixes = BranchValuePrefixes();
    int32_t lines = 0;
    // Only lines with both a flag and text count, and lines are stacked without gaps for the
    // skipped ones.
    for (size_t k = 0; k < 4; ++k) lines += flags[k] && !b.callout.texts[k].empty();
    if (lines == 0) return;
    TCanvasState keep(c);
    c.SetTextAlign(kTaLeft | kTaTop);
    c.font = LogFontRotated(
        PrintFont(CanvasFont(settings.fonts[3], -RoundI(settings.fontSize4Scaled * scale)),
                  monochrome != 0),
        0);
    // Line height and frame width are taken from the first prefix and its text.
    const TCanvasSize e = c.TextExtent(prefixes[0] + b.callout.texts[0]);
    c.pen.width = 1;
    c.pen.colour = kBlack;
    c.pen.style = TPenStyle::Solid;
    const TPoint mid = WorldToScreen(Middle(pa, pb));
    c.MoveTo(mid.x, mid.y);
    TPoint tl;
    if (b.callout.placed) {
        tl = WorldToScreen(b.callout.anchor);
    } else {
        const int32_t l = RoundI(settings.leaderLength * scale);
        // Not placed by hand, the frame's top-left sits leaderLength world units right of and
        // below the midpoint, diagonally in screen pixels.
        tl = {mid.x + l, mid.y + l};
    }
    b.callout.screenPoint = tl;
    // The leader and the frame are drawn only with drawFrame; the frame rectangle is stored either
    // way.
    if (settings.drawFrame) c.LineTo(tl.x, tl.y);
    b.callout.frame = {tl.x, tl.y, tl.x + e.cx, tl.y + RoundI(static_cast<double>(lines) * e.cy)};
    if (settings.drawFrame) {
        c.brush.style = TBrushStyle::Solid;
        // Monochrome frames are white.
        c.brush.colour = monochrome ? 0xFFFFFF : settings.frameColour;
        c.Rectangle(b.callout.frame.left, b.callout.frame.top, b.callout.frame.right,
                    b.callout.frame.bottom);
    }
    c.brush.style = TBrushStyle::Clear;
    int32_t i = 0;
    for (size_t k = 0; k < 4; ++k) {
        if (!flags[k] || b.callout.texts[k].empty()) continue;
        // Each line starts one pixel below the top of its slot.
        c.TextOut(tl.x, tl.y + 1 + i * e.cy, prefixes[k] + b.callout.texts[k]);
        ++i;
    }
}

void TGCollFigure::GetLabelExtent(int32_t index, TRect& r) {
    TGCustomFigure* f = Figure(index);
    if (!f) return;
    // Starts from the figure's box; figures that are not branches stop there.
    r = f->box;
    TGBranch* b = BranchAt(index);
    if (!b) return;
    for (int32_t idx : {b->beginIndex, b->endIndex}) {
        if (!nodes.Valid(idx)) continue;
        const TNodeRecord& n = nodes.Record(idx);
        // Node labels count by their world anchor only; their text size is not added.
        IncludePoint(r, Plus(n.point, n.labelOffset.x, n.labelOffset.y));
    }
    TCanvas* canvas = WindowHost().MeasuringCanvas();
    // A label's far corner: the size the text measures at the scale of one
    // pixel a world unit, turned by the angle. Measured so, the extent is the
    // drawing's own, whatever the view's scale: fitting the view and the
    // region a print fits onto its paper do not follow the zoom.
    auto measure = [&](const TFontRecord& font, int32_t scaledSize, const std::string& text,
                       double fontAngle) {
        TCanvasSize e;
        if (!canvas) return e;
        const TFont saved = canvas->font;
        canvas->font = LogFontRotated(CanvasFont(font, -scaledSize), fontAngle);
        e = canvas->TextExtent(text);
        canvas->font = saved;
        return e;
    };
    auto includeText = [&](TPoint at, const TFontRecord& font, int32_t scaledSize,
                           const std::string& text, double fontAngle, double angle) {
        const TCanvasSize e = measure(font, scaledSize, text, fontAngle);
        IncludePoint(r, at);
        // The far corner added is (cx cos a, cy sin a) from the start point.
        IncludePoint(r, Plus(at, RoundI(e.cx * std::cos(angle)), RoundI(e.cy * std::sin(angle))));
    };
    // Where the drawing puts a label not placed by hand: beside the middle of
    // its reference segment, not where some earlier drawing left the anchor
    // (a drawing fitted before its first drawing has none yet).
    TPoint from, to;
    ReferenceSegment(*b, from, to);
    const double labelDirection =
        ReadingAngle(b->labelAngle != -1.0 ? b->labelAngle : DirectionAngle(from, to));
    const double offset = DrawingGlobals().DataOffset;
    const TPoint beside = Plus(Middle(from, to), -RoundI(offset * std::sin(labelDirection)),
                               RoundI(offset * std::cos(labelDirection)));
    if (display.branchNumbers && b->switchB) {
        const TPoint at = b->hasPointB ? b->pointB : beside;
        // A number placed by hand is measured along the branch's own angle; otherwise along the
        // reading direction, beside the middle.
        const double a = b->hasPointB ? b->angle : labelDirection;
        includeText(at, settings.fonts[2], settings.fontSize3Scaled,
                    "(" + std::to_string(b->number) + ")", ReadingAngle(a), a);
    }
    if (display.branchNames && b->switchA && !b->name.empty()) {
        // Without a fixed label angle the name follows the branch, read left to right.
        double a = b->labelAngle != -1.0 ? b->labelAngle : ReadingAngle(b->angle);
        double fontAngle = a;
        // A fixed label angle of -90 degrees on a branch whose y1 exceeds y2 has its font turned
        // to +90.
        if (b->labelAngle != -1.0 && RoundI(Degrees(b->labelAngle)) == -90 && b->y1 > b->y2) {
            fontAngle = std::abs(b->labelAngle);
        }
        TPoint at = b->pointA;
        if (!b->hasPointA) {
            // Centred on its anchor, as the drawing writes it, and as tall
            // as it is above its foot.
            a = fontAngle = labelDirection;
            const TCanvasSize e = measure(settings.fonts[0], settings.fontSize1Scaled, b->name, a);
            at = Plus(beside, -RoundI(e.cx * std::cos(a) / 2), -RoundI(e.cx * std::sin(a) / 2));
            // Both top corners of the centred name are added, its height lying along the left
            // normal, (-sin, cos) times cy.
            IncludePoint(r, Plus(at, -RoundI(e.cy * std::sin(a)), RoundI(e.cy * std::cos(a))));
            IncludePoint(r, Plus(at, RoundI(e.cx * std::cos(a) - e.cy * std::sin(a)),
                                 RoundI(e.cx * std::sin(a) + e.cy * std::cos(a))));
        }
        includeText(at, settings.fonts[0], settings.fontSize1Scaled, b->name, fontAngle, a);
    }
    if (display.caption[1]) {
        const TBranchCaption& c = b->Caption(1);
        const std::string sample = "[00000]";
        if (c.flag2) {
            includeText(c.anchor, settings.fonts[3], settings.fontSize4Scaled, sample, c.angle,
                        c.angle);
        } else {
            // Centred on the branch as the drawing centres it, not where the
            // last drawing at some scale left the anchor.
            TPoint from, to;
            ReferenceSegment(*b, from, to);
            const double direction = DirectionAngle(from, to);
            const double fontAngle = FlowFontAngle(direction);
            const int32_t width =
                measure(settings.fonts[3], settings.fontSize4Scaled, sample, fontAngle).cx;
            const TPoint anchor =
                CentredFlowAnchor(Middle(from, to), ReadingAngle(direction), width);
            includeText(anchor, settings.fonts[3], settings.fontSize4Scaled, sample, fontAngle,
                        fontAngle);
        }
    }
    if (display.caption[3]) {
        // The ring's outer radius, in world units.
        const TBranchCaption& c = b->Caption(3);
        // At one pixel per world unit the ring's outer radius is a third of the symbol size: 24
        // gives 8.
        const int64_t d = RoundI(settings.symbolSize / 3.0);
        IncludePoint(r, Plus(c.anchor, -d, -d));
        IncludePoint(r, Plus(c.anchor, d, d));
    }
    if (display.caption[5]) {
        // The arrow's shaft, as long in world units as it is drawn: Open
        // fits the view to it before the first drawing.
        const TBranchCaption& c = b->Caption(5);
        const double length =
            ArrowShapeUnits(ArrowShapePoints[1].x, DrawnArrowScale(settings.arrowScale));
        IncludePoint(r, c.anchor);
        IncludePoint(r, Plus(c.anchor, RoundI(length * std::cos(c.angle)),
                             RoundI(length * std::sin(c.angle))));
    }
}

void TGCollFigure::SetSymbolSize(int32_t size) {
    settings.symbolSize = size;
    for (auto& fig : figures) {
        if (!fig || fig->kind != kKindSymbol) continue;
        auto& u = static_cast<TGUO&>(*fig);
        // Symbol figures with an index outside the symbol table keep their old shape.
        if (u.symbolIndex < 0 || u.symbolIndex >= symbols.Count()) continue;
        TSymbolRecord rec;
        // TransformSymbol takes the angle in radians and SetSymbol in degrees.
        TransformSymbol(symbols, u.symbolIndex, size, rec, u.angleDegrees * kPi / 180.0);
        u.SetSymbol(rec, u.symbolIndex, 0, u.angleDegrees, size, u.anchor);
    }
}

} // namespace arv
