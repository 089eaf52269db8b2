/*
 * Builds document figures from the drawing tools' clicks. Each function asks the document's
 * AddFigure for a new figure of the kind, which becomes current, and then sets its points. Branch
 * figures (straight line and polyline) also take node numbers for their ends, and have their ends
 * remembered with the node list's PickedAt. The polyline and polygon tools span several calls: the
 * second click creates the figure, and each later click extends whatever figure is current,
 * checked only by its kind.
 */
#include "document/ToolFigures.h"

#include "document/Branch.h"
#include "document/DrawingGlobals.h"
#include "document/ShapeFigures.h"

namespace arv {

namespace {
// A node number for an end only where that node stands at the end's point:
// elsewhere the number would pull the end to another place.
int32_t NodeThere(const TGCollFigure& doc, int32_t number, TPoint p) {
    // A number whose node lies elsewhere, or no node of that number (IndexAt below 0), gives 0, so
    // the branch end does not jump to that node.
    return number != 0 && doc.nodes.IndexAt(number, p) >= 0 ? number : 0;
}

void RememberEnds(TGCollFigure& doc, const TGBranch& b) {
    doc.nodes.PickedAt(b.beginNode, b.Begin());
    doc.nodes.PickedAt(b.endNode, b.End());
}
} // namespace

TGCustomFigure* AddTwoPointFigure(TGCollFigure& doc, int32_t kind, TPoint first, TPoint second,
                                  int32_t firstNode, int32_t secondNode) {
    switch (kind) {
    case kKindLine: {
        TBranchSetup s;
        s.colour = DrawingGlobals().DefLineColor;
        s.beginNode = NodeThere(doc, firstNode, first);
        s.endNode = NodeThere(doc, secondNode, second);
        auto* line = static_cast<TGLine*>(doc.AddFigure(kind));
        line->SetGeometry(first, second, s, kGeometryAll);
        // Ends are remembered only when at least one end took a node number.
        if (s.beginNode != 0 || s.endNode != 0) RememberEnds(doc, *line);
        return line;
    }
    case kKindRectangle: {
        auto* r = static_cast<TGRectangle*>(doc.AddFigure(kind));
        r->SetCorners(first, second);
        return r;
    }
    case kKindEllipse: {
        auto* e = static_cast<TGElipse*>(doc.AddFigure(kind));
        e->SetRect(first, second, 0);
        return e;
    }
    case kKindALine: {
        auto* l = static_cast<TGALine*>(doc.AddFigure(kind));
        l->SetPoints(first, second);
        return l;
    }
    default:
        return nullptr;
    }
}

TGCustomFigure* AddVertexClick(TGCollFigure& doc, int32_t kind, int32_t click, TPoint from,
                               TPoint to, int32_t fromNode, int32_t toNode) {
    // Click 1 only supplies the first point, so there is no segment yet; clicks past
    // kMaxToolClicks (10) add nothing.
    if ((kind != kKindPolyLine && kind != kKindPolygon) || click < 2 || click > kMaxToolClicks)
        return nullptr;
    // Later clicks need the figure from click 2 to still be current.
    TGCustomFigure* f = click == 2 ? doc.AddFigure(kind) : doc.CurrentFigure();
    // Another figure made current meanwhile must not take the segment.
    if (!f || f->kind != kind) return nullptr;
    if (kind == kKindPolyLine) {
        TBranchSetup s;
        s.colour = DrawingGlobals().DefLineColor;
        // Only the second click's start is the polyline's first end; later segments start at an
        // inner vertex, so their begin takes no node.
        s.beginNode = click == 2 ? NodeThere(doc, fromNode, from) : 0;
        s.endNode = NodeThere(doc, toNode, to);
        auto* line = static_cast<TGPolyLine*>(f);
        line->EditVertex(from, to, s);
        if (s.beginNode != 0 || s.endNode != 0) RememberEnds(doc, *line);
    } else {
        static_cast<TGPolygon*>(f)->AddPoint(from, to);
    }
    return f;
}

TGArc* AddArcFigure(TGCollFigure& doc, TPoint first, TPoint second, TPoint centre) {
    auto* a = static_cast<TGArc*>(doc.AddFigure(kKindArc));
    a->SetPoints(first, second, centre);
    return a;
}

} // namespace arv
