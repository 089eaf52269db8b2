// The plan editor: tool commands, the mouse on the drawing area in every
// tool mode, and the delete, previous and next commands on the current
// figure. Rubber bands are drawn by inversion straight on the plan picture,
// so a mouse move never paints the plan anew.
#include "app/DrawWin.h"
#include "app/ToolModes.h"

#include "calc/model/DecimalText.h"
#include "calc/window/DataWindowController.h"
#include "document/Branch.h"
#include "document/DrawingGlobals.h"
#include "document/TextFigures.h"
#include "document/ToolFigures.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/Services.h"

#include <algorithm>
#include <array>

namespace arv {

namespace {

// The sum is taken in 64 bits, so two large coordinates cannot overflow before ClampI brings each
// back to the point's type.
TPoint Offset(TPoint p, TPoint by) {
    return {ClampI(static_cast<int64_t>(p.x) + by.x), ClampI(static_cast<int64_t>(p.y) + by.y)};
}

// Also taken in 64 bits: a=(10,5) and b=(4,9) give (6,-4). The pan delta and the group offset are
// both built with it.
TPoint Difference(TPoint a, TPoint b) {
    return {ClampI(static_cast<int64_t>(a.x) - b.x), ClampI(static_cast<int64_t>(a.y) - b.y)};
}

// The world rectangle between two corners, top above bottom.
TRect WorldRect(TPoint a, TPoint b) {
    // World y grows upward, so top takes the larger y: corners (0,10) and (5,2) give left 0, top
    // 10, right 5, bottom 2.
    return {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}

// Drawing goes straight onto the plan picture through the view, with no repaint. Without a view
// nothing is drawn, and the edit state still changes as if it had been.
void Draw(TIDrawWin& w, const std::function<void(TCanvas&)>& draw) {
    if (IDrawWinView* v = w.View()) v->DrawOnPlan(draw);
}

// The rubber pen inverts, so drawing the same line a second time restores the pixels under it.
// Each move erases the last band this way before drawing the next one.
void RubberLine(TIDrawWin& w, TPoint from, TPoint to) {
    Draw(w, [&](TCanvas& c) {
        w.SetRubberPen(c);
        c.MoveTo(from.x, from.y);
        c.LineTo(to.x, to.y);
    });
}

// A focus rectangle: a dotted frame drawn by inversion, so drawing it twice
// takes it away.
void FocusRect(TIDrawWin& w, TPoint a, TPoint b) {
    const TRect r = NormalizedScreenRect(a, b);
    Draw(w, [&](TCanvas& c) {
        c.pen = TPen{0, 1, TPenStyle::Dot, TPenMode::NotXor};
        c.brush.style = TBrushStyle::Clear;
        c.Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    });
}

// Drawn with the inverting rubber pen, so drawing the same preview again takes it off the plan.
void ArcOnPlan(TIDrawWin& w, const TArcPreview& a) {
    Draw(w, [&](TCanvas& c) {
        w.SetRubberPen(c);
        c.Arc(a.box.left, a.box.top, a.box.right, a.box.bottom, a.start.x, a.start.y, a.end.x,
              a.end.y);
    });
}

// The preview arc about the screen centre, erasing the one shown before.
void ShowArcPreview(TIDrawWin& w, TPoint centre) {
    TEditState& e = w.Edit;
    TGCollFigure& doc = w.Doc();
    // ArcShown keeps the exact screen geometry last drawn. The erase therefore hits the same
    // pixels even though the new preview is computed from world points again.
    if (e.ArcPreviewShown) ArcOnPlan(w, e.ArcShown);
    e.ArcShown =
        ArcPreview(centre, doc.WorldToScreen(e.ArcFirstPoint), doc.WorldToScreen(e.ArcSecondPoint));
    ArcOnPlan(w, e.ArcShown);
    e.ArcPreviewShown = true;
}

// After an edit of the drawing: the window learns it, the plan shows it.
void Changed(TIDrawWin& w) {
    // DoChange and BuildVisibleList run before RedrawPlan, so the figure just added is in the list
    // the redraw paints.
    TGCollFigure& doc = w.Doc();
    doc.DoChange();
    doc.BuildVisibleList();
    w.RedrawPlan();
    w.DrawingModified = true;
}

// ---- presses ----

void PressSelect(TIDrawWin& w, TPoint s) {
    TGCollFigure& doc = w.Doc();
    doc.SelectAt(s, -1);
    w.RedrawPlan();
    // With a route pick pending, the branch just selected goes to the route picker. Unnumbered
    // branches (number 0 or below) are not offered.
    if (w.RoutePicks && w.RoutePicks->PickPending())
        if (TGBranch* b = doc.BranchAt(doc.current); b && b->number > 0)
            w.RoutePicks->BranchPicked(b->number, b->name);
}

// Maps a tool mode to the figure kind it adds: mode 2 makes a branch line, 3 a polyline, 9 a
// polygon.
int32_t KindOfMode(int32_t mode) {
    switch (mode) {
    case 2:
        return kKindLine;
    case 3:
        return kKindPolyLine;
    case 9:
        return kKindPolygon;
    default:
        return mode; // 1009 and 1011 are their figure kinds
    }
}

void StartAt(TIDrawWin& w, TPoint s) {
    TEditState& e = w.Edit;
    // The world point is snapped and the screen points stay at the raw press. Both pairs start
    // equal, so the first move has a zero-length band to erase.
    e.AnchorPoint = e.MovingPoint = w.SnapPoint(s);
    e.AnchorScreen = e.MovingScreen = s;
}

// Where several nodes stand at a branch end's point (a shaft's top and
// bottom), the user says which one the end takes; the node last taken there
// is offered, and Cancel takes it. 0 where at most one node stands.
int32_t ChooseNodeAt(TIDrawWin& w, TPoint p) {
    const std::vector<int32_t> there = w.Doc().nodes.NumbersAt(p);
    // With fewer than two nodes at the point there is nothing to choose, and 0 goes to the figure.
    if (there.size() < 2) return 0;
    std::string list;
    for (int32_t n : there) list += (list.empty() ? "" : ", ") + IntToStr(n);
    const std::string offered = IntToStr(w.Doc().nodes.LastPickedAt(p));
    // Asks until a listed number is typed. With nodes 4 and 17 listed, typing 5 shows the error
    // and asks again. Cancel returns the offered number, or 0 if it does not read as one.
    for (;;) {
        std::string answer = offered;
        if (!InputQuery(Ru("Узел ветви"),
                        Ru("В этой точке стоят узлы ") + list + Ru(". Номер узла ветви:"), answer))
            return StrToIntDef(offered, 0);
        int32_t n = 0;
        if (TryStrToInt(Trim(answer), n) && std::count(there.begin(), there.end(), n)) return n;
        MessageBox(Ru("В этой точке нет узла ") + Trim(answer) + Ru(". Узлы здесь: ") + list, "",
                   TMsgButtons::Ok, TMsgIcon::Error);
    }
}

// Branch line, ellipse, plain line: the second click makes the figure.
void PressTwoPoint(TIDrawWin& w, TPoint s) {
    TEditState& e = w.Edit;
    // The toggle makes odd presses start a band and even presses finish the figure. On the second
    // press the figure runs from the last snapped move point to the first press point. StartAt
    // then leaves the band off, so the third press starts anew.
    e.LineRubberActive = !e.LineRubberActive;
    if (!e.LineRubberActive) {
        const int32_t kind = KindOfMode(w.DrawMode);
        const bool branch = kind == kKindLine;
        // Each end's node is asked for at that end's own point, in the order the figure takes its
        // points. Only branch lines ask; other kinds get 0.
        const int32_t first = branch ? ChooseNodeAt(w, e.MovingPoint) : 0;
        const int32_t second = branch ? ChooseNodeAt(w, e.AnchorPoint) : 0;
        AddTwoPointFigure(w.Doc(), kind, e.MovingPoint, e.AnchorPoint, first, second);
        Changed(w);
    }
    StartAt(w, s);
}

void PressVertex(TIDrawWin& w, TPoint s) {
    TEditState& e = w.Edit;
    // A press with no band running begins a new figure, so the count restarts at 1.
    if (!e.LineRubberActive) e.VertexClickCount = 0;
    ++e.VertexClickCount;
    // Past the limit the press is refused before StartAt, so the band and the figure stay as they
    // were.
    if (e.VertexClickCount > kMaxToolClicks) {
        MessageBox(w.DrawMode == 3 ? Ru("Превышено максимальное число ветвей полилинии")
                                   : Ru("Превышено максимальное число ветвей полигона"),
                   "", TMsgButtons::Ok, TMsgIcon::Information);
        return;
    }
    // From the second press on, each press adds the segment from anchor to moving point. The start
    // node is asked only for the first segment; later segments continue from the previous end.
    if (e.VertexClickCount >= 2) {
        TGCollFigure& doc = w.Doc();
        const bool branch = KindOfMode(w.DrawMode) == kKindPolyLine;
        const int32_t from = branch && e.VertexClickCount == 2 ? ChooseNodeAt(w, e.AnchorPoint) : 0;
        const int32_t to = branch ? ChooseNodeAt(w, e.MovingPoint) : 0;
        AddVertexClick(doc, KindOfMode(w.DrawMode), e.VertexClickCount, e.AnchorPoint,
                       e.MovingPoint, from, to);
        // The first segment is on the screen as the rubber line.
        if (e.VertexClickCount >= 3) w.RedrawPlan();
        doc.DoChange();
        doc.BuildVisibleList();
        w.DrawingModified = true;
    }
    // The press point becomes the next segment's anchor, and the band stays on until a right click
    // or another tool.
    StartAt(w, s);
    e.LineRubberActive = true;
}

void PressArc(TIDrawWin& w, TPoint s) {
    TEditState& e = w.Edit;
    TGCollFigure& doc = w.Doc();
    // The count goes 0, 2, 3 and back to 0; no state 1 exists. The first two presses snap their
    // points. The third takes the raw world point under the pointer and adds the arc.
    switch (e.ArcClickCount) {
    case 0:
        e.ArcFirstPoint = w.SnapPoint(s);
        e.AnchorScreen = doc.WorldToScreen(e.ArcFirstPoint);
        e.MovingScreen = e.AnchorScreen;
        e.LineRubberActive = true;
        e.ArcPreviewShown = false;
        e.ArcClickCount = 2;
        break;
    case 2: {
        e.ArcSecondPoint = w.SnapPoint(s);
        const TPoint first = doc.WorldToScreen(e.ArcFirstPoint);
        const TPoint second = doc.WorldToScreen(e.ArcSecondPoint);
        // The rubber line gives way to the line from the first point to the
        // second.
        RubberLine(w, first, e.MovingScreen);
        RubberLine(w, first, second);
        // MovingScreen now ends the fixed line, so CancelLine's erase from the first point takes
        // that line off.
        e.MovingScreen = second;
        ShowArcPreview(w, second);
        e.ArcClickCount = 3;
        break;
    }
    default:
        e.ArcThirdPoint = doc.ScreenToWorld(s);
        AddArcFigure(doc, e.ArcFirstPoint, e.ArcSecondPoint, e.ArcThirdPoint);
        Changed(w);
        // Changed repainted the plan, so the line and the preview are already gone and are not
        // inverted again.
        e.LineRubberActive = false;
        e.ArcPreviewShown = false;
        e.ArcClickCount = 0;
        break;
    }
}

void PressText(TIDrawWin& w, TPoint s) {
    TGCollFigure& doc = w.Doc();
    std::string text;
    TFontRecord font = doc.settings.fonts[0];
    // The text starts in the drawing's first font. Without a view, or when the dialog gives no
    // text, nothing is added.
    if (!w.View() || !w.View()->AskText(text, font)) return;
    auto* t = static_cast<TGText*>(doc.AddFigure(kKindText));
    t->SetTextAndFont(text, font, doc.ScreenToWorld(s));
    Changed(w);
}

void PressSymbol(TIDrawWin& w, TPoint s) {
    TGCollFigure& doc = w.Doc();
    const TPicChoice& c = w.PicChoice;
    // A symbol that cannot be placed leaves the drawing unmodified and the plan undrawn.
    if (!doc.PlaceSymbol(c.Name, ProgramDir() + "img\\", c.Index, c.Picture, doc.ScreenToWorld(s)))
        return;
    Changed(w);
}

void PressShaper(TIDrawWin& w, TPoint s) {
    TEditState& e = w.Edit;
    TGCollFigure& doc = w.Doc();
    // A nonzero state means a handle was taken. The anchor and moving points start at the handle's
    // grab point rather than at the press, so the first drag step moves from the handle itself.
    e.ShaperState = doc.FindHandleAt(s, e.Handle);
    if (e.ShaperState != 0) {
        e.AnchorPoint = e.MovingPoint = e.Handle.grab;
        e.AnchorScreen = e.MovingScreen = doc.WorldToScreen(e.Handle.grab);
        w.PlanCursor = TPlanCursor::Cross;
    }
    // Taking hold moves nothing: only a drag step marks the drawing modified.
    w.RedrawPlan();
}

void PressPan(TIDrawWin& w, TPoint s) {
    // The anchor is a world point: MovePan keeps it under the pointer as the view shifts.
    w.Edit.AnchorPoint = w.Edit.MovingPoint = w.Doc().ScreenToWorld(s);
}

void PressZoomIn(TIDrawWin& w, TPoint s) {
    w.Doc().ZoomInAt(s);
    w.RedrawPlan();
}

void PressZoomOut(TIDrawWin& w, TPoint s) {
    w.Doc().ZoomOutAt(s);
    w.RedrawPlan();
}

// The rectangle tools: the first click starts the band, the second uses it.
void PressRect(TIDrawWin& w, TPoint s) {
    TEditState& e = w.Edit;
    TGCollFigure& doc = w.Doc();
    // Like the line tools, presses alternate between starting the band and using it.
    e.RectRubberActive = !e.RectRubberActive;
    if (e.RectRubberActive) {
        e.AnchorPoint = e.MovingPoint = doc.ScreenToWorld(s);
        e.AnchorScreen = e.MovingScreen = s;
        // A one-point frame, which the first move erases by drawing it again.
        FocusRect(w, s, s);
        return;
    }
    // The last frame comes off before the action, which may zoom or redraw.
    FocusRect(w, e.AnchorScreen, e.MovingScreen);
    e.AnchorScreen = e.MovingScreen = {0, 0};
    // Dragged in any direction, the rectangle is the same.
    const TRect r = WorldRect(e.AnchorPoint, e.MovingPoint);
    // Mode 12 zooms, 15 adds a rectangle figure and 20 prints the area. Mode 22 selects a group
    // and hands over to the group move, and 25 selects a group for the property panel.
    switch (w.DrawMode) {
    case 12:
        doc.ZoomToRect(r);
        break;
    case 15:
        AddTwoPointFigure(doc, kKindRectangle, e.MovingPoint, e.AnchorPoint);
        w.DrawingModified = true;
        break;
    case 20:
        w.PrintRectangle(r);
        break;
    case 22:
        doc.SelectGroup(e.AnchorPoint, e.MovingPoint);
        // The group has not moved yet; PressGroupMove subtracts this offset.
        e.GroupOffset = {};
        // The mode is set directly, not through SetToolMode, so the group selection made above is
        // not reset. Mode 23 shares the BMove button.
        w.DrawMode = 23;
        w.PlanCursor = TPlanCursor::SizeAll;
        break;
    case 25: {
        const int32_t chosen = doc.SelectGroup(e.AnchorPoint, e.MovingPoint);
        // A result at or past Count means no figure was chosen, and the panel then shows no
        // current figure.
        doc.current = chosen < doc.Count() ? chosen : -1;
        doc.DoChange();
        if (w.View()) w.View()->ShowPropertyPanel();
        w.PlanCursor = TPlanCursor::SizeAll;
        break;
    }
    default:
        break;
    }
    // Runs for every mode, zoom and print included, so the plan is always redrawn from a rebuilt
    // visible list.
    doc.DoChange();
    doc.BuildVisibleList();
    w.RedrawPlan();
}

void PressRoute(TIDrawWin& w, TPoint s) {
    TGCollFigure& doc = w.Doc();
    // Each press returns to the select tool, so one press excludes one branch. Unlike PressSelect,
    // any branch number is passed on.
    w.DrawMode = 1;
    w.PlanCursor = TPlanCursor::Arrow;
    doc.SelectAt(s, -1);
    w.RedrawPlan();
    if (TGBranch* b = doc.BranchAt(doc.current); b && w.RoutePicks)
        w.RoutePicks->BranchExcluded(b->number);
}

void PressGroupMove(TIDrawWin& w, TPoint s) {
    // Back by what the group moved already: MoveGroup starts from the
    // positions saved at selection.
    w.Edit.AnchorPoint = Difference(w.SnapPoint(s), w.Edit.GroupOffset);
}

void PressForward(TIDrawWin& w, TPoint s) {
    TGCollFigure& doc = w.Doc();
    const int32_t found = doc.SelectAt(s, 0);
    // Reorders only when a figure other than the current one was hit. The tool then returns to
    // select with no button down either way.
    if (found >= 0 && doc.current >= 0 && found != doc.current) {
        doc.MoveInOrder(found, doc.current);
        w.DrawingModified = true;
    }
    w.RedrawPlan();
    w.DrawMode = 1;
    w.PlanCursor = TPlanCursor::Default;
    w.ToolButtonDown.clear();
}

// ---- moves ----

void MoveLine(TIDrawWin& w, TPoint s, TMouseShift) {
    TEditState& e = w.Edit;
    if (!e.LineRubberActive) return;
    TGCollFigure& doc = w.Doc();
    // Recomputed from the world anchor on every move, since the view may have been zoomed or
    // panned since the press.
    e.AnchorScreen = doc.WorldToScreen(e.AnchorPoint);
    // After a view change the repaint already removed the old band, and drawing it again would
    // leave an inverted line on the plan.
    if (!w.ViewChanged) RubberLine(w, e.AnchorScreen, e.MovingScreen);
    e.MovingScreen = s;
    e.MovingPoint = w.SnapPoint(s);
    RubberLine(w, e.AnchorScreen, s);
    w.ViewChanged = false;
    // The status shows the offset of the moving point from the segment's start.
    w.StatusPanels[2] = OffsetStatusText(e.AnchorPoint, e.MovingPoint);
}

void MoveArc(TIDrawWin& w, TPoint s, TMouseShift) {
    TEditState& e = w.Edit;
    if (!e.LineRubberActive) return;
    TGCollFigure& doc = w.Doc();
    if (e.ArcClickCount == 2) {
        e.AnchorScreen = doc.WorldToScreen(e.ArcFirstPoint);
        if (!w.ViewChanged) RubberLine(w, e.AnchorScreen, e.MovingScreen);
        e.MovingScreen = s;
        e.MovingPoint = w.SnapPoint(s);
        RubberLine(w, e.AnchorScreen, s);
        w.ViewChanged = false;
        w.StatusPanels[2] = OffsetStatusText(e.ArcFirstPoint, e.MovingPoint);
    } else if (e.ArcClickCount == 3) {
        // After a view change the repainted plan no longer holds the preview, so ShowArcPreview
        // must not invert it away.
        if (w.ViewChanged) e.ArcPreviewShown = false;
        ShowArcPreview(w, s);
        w.ViewChanged = false;
    }
}

void MoveRect(TIDrawWin& w, TPoint s, TMouseShift) {
    TEditState& e = w.Edit;
    if (!e.RectRubberActive) return;
    // Same rule as the line band: the frame is erased only while the plan still holds it.
    if (!w.ViewChanged) FocusRect(w, e.AnchorScreen, e.MovingScreen);
    FocusRect(w, e.AnchorScreen, s);
    e.MovingScreen = s;
    e.MovingPoint = w.Doc().ScreenToWorld(s);
    w.ViewChanged = false;
}

void MoveShaper(TIDrawWin& w, TPoint s, TMouseShift shift) {
    TEditState& e = w.Edit;
    // Only a left-button drag with a handle taken moves anything.
    if (!shift.left || e.ShaperState == 0) return;
    const TPoint q = w.Doc().ScreenToWorld(s);
    // A move within the same world point neither marks the drawing modified nor redraws.
    if (q == e.MovingPoint) return; // the handle stays where it is
    e.MovingPoint = q;
    w.Doc().DragSelection(e.Handle, e.MovingPoint);
    w.DrawingModified = true;
    w.RedrawMoving(w.Doc().DragPart(e.Handle));
}

void MovePan(TIDrawWin& w, TPoint s, TMouseShift shift) {
    if (!shift.left) return;
    TEditState& e = w.Edit;
    TGCollFigure& doc = w.Doc();
    e.MovingPoint = doc.ScreenToWorld(s);
    // Example: anchor (100,200) and pointer over (110,195) give delta (10,-5). The view shifts by
    // (-10,5), so (100,200) lies under the pointer again, and the next delta is only the next
    // step.
    e.PanDelta = Difference(e.MovingPoint, e.AnchorPoint);
    const TRect& v = doc.viewRect;
    const TPoint back{-e.PanDelta.x, -e.PanDelta.y};
    const TPoint lt = Offset({v.left, v.top}, back), rb = Offset({v.right, v.bottom}, back);
    doc.SetViewRect({lt.x, lt.y, rb.x, rb.y});
    w.RedrawPlan();
}

void MoveGroup(TIDrawWin& w, TPoint s, TMouseShift shift) {
    if (!shift.left) return;
    TEditState& e = w.Edit;
    e.MovingPoint = w.Doc().ScreenToWorld(s);
    // The group is placed at its saved positions plus the full offset, not stepped by increments.
    w.Doc().MoveGroup(e.AnchorPoint, e.MovingPoint);
    e.GroupOffset = Difference(e.MovingPoint, e.AnchorPoint);
    w.DrawingModified = true;
    w.RedrawMoving(w.Doc().GroupPart());
}

// ---- the right button ----

void CancelLine(TIDrawWin& w, TPoint) {
    TEditState& e = w.Edit;
    if (e.LineRubberActive) {
        // For the arc tool the band starts at the first arc point; for the other tools it starts
        // at the anchor.
        const TPoint anchor =
            w.DrawMode == 1003 ? w.Doc().WorldToScreen(e.ArcFirstPoint) : e.AnchorScreen;
        RubberLine(w, anchor, e.MovingScreen);
    }
    if (e.ArcPreviewShown) ArcOnPlan(w, e.ArcShown);
    e.ArcPreviewShown = false;
    e.LineRubberActive = false;
    e.ArcClickCount = 0;
}

void CancelShaper(TIDrawWin& w, TPoint) {
    TEditState& e = w.Edit;
    // In state 2 the selection is dragged once more to the last moving point. The drawing is
    // marked modified only if that point left the grab point.
    if (e.ShaperState == 2) {
        w.Doc().DragSelection(e.Handle, e.MovingPoint);
        if (e.MovingPoint != e.Handle.grab) w.DrawingModified = true;
    }
    e.ShaperState = 0;
    w.RedrawPlan();
}

void CancelPan(TIDrawWin& w, TPoint) {
    w.RedrawPlan();
}

void CancelRect(TIDrawWin& w, TPoint) {
    TEditState& e = w.Edit;
    if (e.RectRubberActive) FocusRect(w, e.AnchorScreen, e.MovingScreen);
    e.RectRubberActive = false;
    // Cancelling also drops any group selected by the band.
    w.Doc().groupList.clear();
}

void CancelGroupMove(TIDrawWin& w, TPoint) {
    // The group stays where it was moved; only the band flag clears.
    w.Edit.LineRubberActive = false;
}

// One entry per tool mode: the button to show as down, the cursor, and the press, move and
// right-click handlers. A null handler makes that event do nothing in the mode.
const std::array<TToolMode, 21> kToolModes{{
    {1, "BSelect", TPlanCursor::Arrow, PressSelect, nullptr, nullptr},
    {2, "BLine", TPlanCursor::Cross, PressTwoPoint, MoveLine, CancelLine},
    {3, "BPolyLine", TPlanCursor::Cross, PressVertex, MoveLine, CancelLine},
    {5, "BText", TPlanCursor::IBeam, PressText, nullptr, nullptr},
    {6, "BPic", TPlanCursor::Cross, PressSymbol, nullptr, nullptr},
    {7, "Shaper", TPlanCursor::Drag, PressShaper, MoveShaper, CancelShaper},
    {8, "ToolButtonMove", TPlanCursor::SizeAll, PressPan, MovePan, CancelPan},
    {9, "BPolygon", TPlanCursor::Cross, PressVertex, MoveLine, CancelLine},
    {10, "ZoomIn", TPlanCursor::ZoomIn, PressZoomIn, nullptr, nullptr},
    {11, "ZoomOut", TPlanCursor::ZoomOut, PressZoomOut, nullptr, nullptr},
    {12, "ZoomRect", TPlanCursor::ZoomRect, PressRect, MoveRect, CancelRect},
    {15, "BRectangle", TPlanCursor::Cross, PressRect, MoveRect, CancelRect},
    {20, "Printrect", TPlanCursor::ZoomRect, PressRect, MoveRect, CancelRect},
    {21, "", TPlanCursor::Arrow, PressRoute, nullptr, nullptr},
    {22, "BMove", TPlanCursor::Cross, PressRect, MoveRect, CancelRect},
    {23, "BMove", TPlanCursor::SizeAll, PressGroupMove, MoveGroup, CancelGroupMove},
    {24, "TBForwardPlan", TPlanCursor::Default, PressForward, nullptr, nullptr},
    {25, "PropGroup", TPlanCursor::Cross, PressRect, MoveRect, CancelRect},
    {1003, "BArc", TPlanCursor::Cross, PressArc, MoveArc, CancelLine},
    {1009, "BElipse", TPlanCursor::Cross, PressTwoPoint, MoveLine, CancelLine},
    {1011, "BALine", TPlanCursor::Cross, PressTwoPoint, MoveLine, CancelLine},
}};

} // namespace

const TToolMode* FindToolMode(int32_t mode) {
    // A mode not in the table gives null. Mouse events then change nothing apart from the right
    // button's return to select.
    for (const TToolMode& m : kToolModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

std::string OffsetStatusText(TPoint anchor, TPoint moving) {
    // Half the world difference is shown: points 40 units apart in x read dx=20.
    const double dx = (static_cast<double>(moving.x) - anchor.x) * 0.5;
    const double dy = (static_cast<double>(moving.y) - anchor.y) * 0.5;
    return Format(Ru("dx=%fмм,dy=%fмм"), {dx, dy});
}

TPoint TIDrawWin::SnapPoint(TPoint screen) const {
    return arv::SnapPoint(*doc_, screen, Settings.GridStep, Settings.NodeLink);
}

void TIDrawWin::SetRubberPen(TCanvas& canvas) const {
    // An inverting pen in the default line colour, so a band drawn twice disappears.
    canvas.pen = TPen{DrawingGlobals().DefLineColor, 1, TPenStyle::Solid, TPenMode::NotXor};
    canvas.brush.style = TBrushStyle::Clear;
}

void TIDrawWin::SetToolMode(int32_t mode) {
    // Another tool ends the one in progress; a band or a handle's ring left
    // on the screen goes with the repaint.
    const bool bandShown = Edit.LineRubberActive || Edit.RectRubberActive || HandleHeld();
    // The plan drawn under the pan tool has no labels: any other tool brings
    // them back at once, not at the next repaint that happens to come.
    const bool panEnded = DrawMode == 8 && mode != 8;
    // Every tool's half-done state is cleared, whichever tool was running, so no later press
    // continues an old band.
    Edit.LineRubberActive = Edit.RectRubberActive = false;
    Edit.VertexClickCount = Edit.ArcClickCount = 0;
    Edit.ArcPreviewShown = false;
    Edit.ShaperState = 0;
    DrawMode = mode;
    // An unknown mode keeps the old cursor and button down.
    if (const TToolMode* m = FindToolMode(mode)) {
        PlanCursor = m->cursor;
        ToolButtonDown = m->button;
    }
    if (bandShown || panEnded) Repaint();
}

void TIDrawWin::ASelectExecute() {
    SetToolMode(1);
}
void TIDrawWin::AShaperExecute() {
    SetToolMode(7);
}
void TIDrawWin::ALineExecute() {
    SetToolMode(2);
}
void TIDrawWin::APolyLineExecute() {
    SetToolMode(3);
}
void TIDrawWin::ATextExecute() {
    SetToolMode(5);
}
void TIDrawWin::APolygonExecute() {
    SetToolMode(15);
}
void TIDrawWin::BPolygonClick() {
    SetToolMode(9);
}
void TIDrawWin::BALineClick() {
    SetToolMode(1011);
}
void TIDrawWin::BElipseClick() {
    SetToolMode(1009);
}
void TIDrawWin::BArcClick() {
    SetToolMode(1003);
}
void TIDrawWin::BMoveClick() {
    SetToolMode(22);
}
void TIDrawWin::PropGroupClick() {
    SetToolMode(25);
}
void TIDrawWin::TBForwardPlanClick() {
    SetToolMode(24);
}
void TIDrawWin::ToolButtonMoveClick() {
    SetToolMode(8);
}
void TIDrawWin::ZoomInClick() {
    SetToolMode(10);
}
void TIDrawWin::ZoomOutClick() {
    SetToolMode(11);
}
void TIDrawWin::ZoomRectClick() {
    SetToolMode(12);
}

// The choice is stored before the mode, so PressSymbol places the symbol just picked.
void TIDrawWin::BPicChosen(const TPicChoice& choice) {
    PicChoice = choice;
    SetToolMode(6);
}

void TIDrawWin::PaintBox1MouseDown(TMouseButton button, TMouseShift shift, int x, int y) {
    PlanMouseDown();
    // Cleared at each press, so a band started now is erased normally by its first move.
    ViewChanged = false;
    TPoint s{x, y};
    // With Shift held, the point is snapped relative to the band's anchor on screen.
    if (shift.shift) s = ShiftSnap(Edit.AnchorScreen, s);
    Edit.MouseIsDown = true;
    const TToolMode* m = FindToolMode(DrawMode);
    // The right button cancels the tool's work in progress and always returns to the select tool.
    if (button == TMouseButton::Right) {
        if (m && m->cancel) m->cancel(*this, s);
        Edit.VertexClickCount = 0;
        doc_->BuildVisibleList();
        ASelectExecute();
        return;
    }
    if (button != TMouseButton::Left) {
        // Another button only lets go of a shaper handle.
        if (DrawMode == 7) Edit.ShaperState = 0;
        return;
    }
    if (m && m->press) m->press(*this, s);
}

void TIDrawWin::PaintBox1MouseMove(TMouseShift shift, int x, int y) {
    TPoint s{x, y};
    if (shift.shift) s = ShiftSnap(Edit.AnchorScreen, s);
    const TPoint p = doc_->ScreenToWorld(s);
    // The pointer's world position is shown in every mode, even those with no move handler.
    StatusPanels[0] = "x= " + IntToStr(p.x) + ", y= " + IntToStr(p.y);
    const TToolMode* m = FindToolMode(DrawMode);
    if (m && m->move) m->move(*this, s, shift);
}

void TIDrawWin::PaintBox1MouseUp(TMouseButton, TMouseShift, int, int) {
    Edit.MouseIsDown = false;
    // The hold is read before ShaperState goes to zero below.
    const bool released = HandleHeld();
    Edit.ShaperState = 0;
    // The ring round the handle goes, the tool's own cursor comes back.
    if (released)
        if (const TToolMode* m = FindToolMode(DrawMode)) PlanCursor = m->cursor;
    // The steps of a drag drew what moved over what stood still; the plan as
    // it now is may draw them in another order.
    if (released || Edit.MovingShown) Repaint();
}

void TIDrawWin::PrevExecute() {
    // DoChange lets the window learn of the new current figure before the repaint.
    doc_->SelectPrev();
    doc_->DoChange();
    Repaint();
}

void TIDrawWin::NextExecute() {
    doc_->SelectNext();
    doc_->DoChange();
    Repaint();
}

void TIDrawWin::DelExecute() {
    TGCollFigure& doc = *doc_;
    if (!doc.CurrentFigure()) return;
    if (MessageBox(Ru("Удалить объект?"), "", TMsgButtons::YesNo, TMsgIcon::Question) != mrYes)
        return;
    const TGBranch* b = doc.BranchAt(doc.current);
    // The number is read before the figure goes, as b points into the document.
    const int32_t number = b ? b->number : 0;
    doc.DeleteCurrent();
    DrawingModified = true;
    // Only a numbered branch, with a data window present, is offered for removal from the
    // calculation data.
    if (number > 0 &&
        MessageBox(Ru("Удалить ветвь из расчетных данных?"), "", TMsgButtons::YesNo,
                   TMsgIcon::Question) == mrYes &&
        dataWindow_) {
        // Only the branch's own row goes; without one no row is touched.
        TModGrid& grid = dataWindow_->Tables().TablDan;
        for (int r = FirstDataRow; r < grid.RowCount(); ++r)
            if (CellToIntDef0(grid.Cells(0, r)) == number) {
                // The row is made current first, since RemoveCurrentRow removes the current row.
                grid.SetRow(r);
                grid.RemoveCurrentRow();
                // The rows below moved up: the branches' links must follow.
                IndexCalcDataGrids();
                LinkBranchesToCalcData();
                break;
            }
    }
    // Runs whether or not a row was removed, after the figure is gone.
    PurgeUnreferencedNodes();
    // The repaint removes any band, so the next move draws one afresh instead of inverting it
    // away.
    ViewChanged = true;
    Repaint();
}

} // namespace arv
