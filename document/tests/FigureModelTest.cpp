/*
 * Tests the drawing document model through its public calls: the node collection, where branch
 * ends at one point share a record with a reference count, and the branch figures. It covers line
 * and polyline defaults, reversal, vertex editing, hit tests, outlines and caption geometry, plus
 * the layer list, fixed text tables, incidence lists and a stream round-trip. Several tests first
 * write global drawing settings or window state and then build figures, and the results depend on
 * those values. Branches keep both a node number and a record index, and the checks confirm the
 * two stay in step with the node records.
 */
#include "DocTestSupport.h"

#include "document/Constants.h"
#include "platform/Cp1251.h"

using namespace arv;
using namespace arv::test;

using NodeCollection = DocTest;

// Adding at an occupied point with number 0 reuses that record (number 5, index 0) and raises its
// refCount to 2 instead of appending. A different nonzero number at the same point appends a
// second record at index 1. Each release lowers a count, and a record leaves the collection only
// at zero: after releasing 9 and then 5, one record remains with refCount 1, and the second
// release of 5 empties the collection.
TEST_F(NodeCollection, SharedPointsShareOneReferenceCountedRecord) {
    TGCollNode nodes;
    auto a = nodes.AddNode({10, 10}, -1, 5);
    EXPECT_EQ(5, a.number);
    EXPECT_EQ(0, a.index);
    // The same point without a number: the node there, one more reference.
    auto again = nodes.AddNode({10, 10}, -1, 0);
    EXPECT_EQ(5, again.number);
    EXPECT_EQ(0, again.index);
    EXPECT_EQ(2, nodes.Record(0).refCount);
    EXPECT_EQ((TPoint{2, -2}), nodes.Record(0).labelOffset);
    EXPECT_EQ(1, nodes.AddNode({10, 10}, -1, 9).index); // another node there (a shaft)
    nodes.ReleaseNode(9, 0);
    nodes.ReleaseNode(5, 0);
    ASSERT_EQ(1, nodes.Count());
    nodes.ReleaseNode(5, 0);
    EXPECT_EQ(0, nodes.Count());
}

// The free number is the negated smallest positive magnitude not yet used. It is -1 when the
// collection is empty, and with 1, 2 and 4 in use it is -3. Requesting 0 or -1 takes that number.
// The third argument of AddNode is stored as the record's kind.
TEST_F(NodeCollection, NumbersZeroAndMinusOneTakeTheNextFreeTemporaryNumber) {
    TGCollNode nodes;
    EXPECT_EQ(-1, nodes.NextFreeNumber());
    nodes.AddNode({0, 0}, -1, 1);
    nodes.AddNode({1, 0}, -1, 2);
    nodes.AddNode({2, 0}, 1, 4);
    EXPECT_EQ(-3, nodes.NextFreeNumber());
    EXPECT_EQ(1, nodes.Record(2).kind);
    auto t = nodes.AddNode({3, 0}, -1, 0);
    EXPECT_EQ(-3, t.number);
    auto u = nodes.AddNode({4, 0}, -1, -1);
    EXPECT_EQ(-5, u.number);             // |-3| is taken, so is 4
    EXPECT_EQ(-6, nodes.nextTempNumber); // one less per appended record
    // Magnitudes count, not signs; extreme numbers do not overflow.
    TGCollNode extreme;
    // The magnitude of INT32_MIN cannot be negated in int32, yet the search still returns -2
    // because only magnitude 1 is taken among the small values.
    extreme.AddNode({0, 0}, -1, std::numeric_limits<int32_t>::min());
    extreme.AddNode({1, 0}, -1, 1);
    EXPECT_EQ(-2, extreme.NextFreeNumber());
}

// Both records carry number 7. Starting the search at index 1 removes the record at (1, 0) and
// leaves the one at index 0.
TEST_F(NodeCollection, ReleaseSearchesFromTheStartIndex) {
    TGCollNode nodes;
    nodes.AddNode({0, 0}, -1, 7);
    nodes.AddNode({1, 0}, -1, 7); // a duplicate number at another point
    nodes.ReleaseNode(7, 1);
    ASSERT_EQ(1, nodes.Count());
    EXPECT_EQ((TPoint{0, 0}), nodes.Record(0).point);
    nodes.ReleaseNode(8, 0); // no such number: nothing
    EXPECT_EQ(1, nodes.Count());
}

// MoveNode returns the index of the record that ends up at the target point, or -1 for an index
// outside 0..Count()-1.
TEST_F(NodeCollection, MoveNodeAcceptsEveryRecordAndRejectsBadIndices) {
    TGCollNode nodes;
    nodes.AddNode({0, 0}, -1, 1);
    nodes.AddNode({5, 5}, -1, 2);
    // Record 0 moves like any other.
    EXPECT_EQ(0, nodes.MoveNode(0, {1, 1}));
    EXPECT_EQ((TPoint{1, 1}), nodes.Record(0).point);
    EXPECT_EQ(-1, nodes.MoveNode(2, {3, 3}));
    EXPECT_EQ(-1, nodes.MoveNode(-1, {3, 3}));
    // Onto another node, merging: the two become one.
    EXPECT_EQ(0, nodes.MoveNode(1, {1, 1}));
    ASSERT_EQ(1, nodes.Count());
    EXPECT_EQ(2, nodes.Record(0).refCount);
}

using Branches = DocTest;

// Four lines have eight ends but only six nodes, because (100, 0) is shared by a and b and (200,
// 0) by c and d. Merging the shared (200, 0) node into (100, 0) leaves five nodes, and the target
// record's refCount becomes 2 + 2 = 4.
TEST_F(Branches, MoveNodeOntoAnOccupiedPointMergesAndEveryBranchFollows) {
    TGCollFigure doc;
    TGLine* a = AddLine(doc, {0, 0}, {100, 0}, 1);
    TGLine* b = AddLine(doc, {100, 0}, {100, 100}, 2);
    TGLine* c = AddLine(doc, {200, 0}, {200, 100}, 3);
    TGLine* d = AddLine(doc, {300, 0}, {200, 0}, 4);
    ASSERT_EQ(6, doc.nodes.Count());
    const int32_t movedIndex = c->beginIndex; // node at (200, 0), shared by c and d
    const int32_t target = a->endIndex;       // node at (100, 0), shared by a and b
    const int32_t targetNumber = a->endNode;
    ASSERT_EQ(movedIndex, d->endIndex);

    int32_t result = doc.nodes.MoveNode(movedIndex, {100, 0});
    ASSERT_EQ(5, doc.nodes.Count());
    // The target index was captured before the move and is still expected afterwards. With nodes
    // added in order, the target is record 1 and the moved node is record 3, so removing the moved
    // record does not shift the target.
    EXPECT_EQ(target, result);
    EXPECT_EQ(4, doc.nodes.Record(result).refCount);
    // Both branches of the moved node now end at the merged node.
    EXPECT_EQ((TPoint{100, 0}), c->Begin());
    EXPECT_EQ((TPoint{100, 0}), d->End());
    EXPECT_EQ(targetNumber, c->beginNode);
    EXPECT_EQ(targetNumber, d->endNode);
    // Every branch is checked against its records, so any index stored past the removed record
    // must also be consistent after the merge.
    for (int32_t i = 0; i < doc.Count(); ++i) {
        TGBranch* br = doc.BranchAt(i);
        EXPECT_EQ(br->beginNode, doc.nodes.Record(br->beginIndex).number) << i;
        EXPECT_EQ(br->endNode, doc.nodes.Record(br->endIndex).number) << i;
        EXPECT_EQ(br->Begin(), doc.nodes.Record(br->beginIndex).point) << i;
        EXPECT_EQ(br->End(), doc.nodes.Record(br->endIndex).point) << i;
    }
    // A plain move carries the branch ends with it.
    int32_t top = b->endIndex;
    // With no node at the destination, the record keeps its index, the node count stays at 5, and
    // the attached branch end moves with it.
    EXPECT_EQ(top, doc.nodes.MoveNode(top, {120, 130}));
    EXPECT_EQ((TPoint{120, 130}), b->End());
    EXPECT_EQ(doc.nodes.Count(), 5);
}

// The branch style is chosen from DefaultBranchStyle when a line is constructed. Styles 1 and 2
// colour both pen and brush, and style 2 also sets brush style 1. Styles 3 and 4 leave the pen
// colour 0, and style 4 adds pen style 2 and brush style 1. Pen width and branch width come from
// the globals whatever the style.
TEST_F(Branches, NewBranchTakesItsStyleFromTheDefaults) {
    auto& g = DrawingGlobals();
    g.DefLineColor = 0x123456;
    g.BranchPenWidth = 3;
    g.WidthDefault = 20;
    struct Case {
        uint8_t style;
        int32_t pen;
        int32_t brush;
        uint8_t penStyle;
        uint8_t brushStyle;
    } cases[] = {{1, 0x123456, 0x123456, 0, 0},
                 {2, 0x123456, 0x123456, 0, 1},
                 {3, 0, 0x123456, 0, 0},
                 {4, 0, 0x123456, 2, 1}};
    for (const Case& c : cases) {
        g.DefaultBranchStyle = c.style;
        TGLine line;
        EXPECT_EQ(c.pen, line.pen.colour) << int(c.style);
        EXPECT_EQ(c.brush, line.brush.colour) << int(c.style);
        EXPECT_EQ(c.penStyle, line.pen.style) << int(c.style);
        EXPECT_EQ(c.brushStyle, line.brush.style) << int(c.style);
        EXPECT_EQ(3, line.pen.width);
        EXPECT_EQ(20, line.width);
    }
    TGPolyLine poly;
    EXPECT_EQ(kKindPolyLine, poly.kind);
    // A new polyline has bendCount -1 and no begin node until its first vertex edit.
    EXPECT_EQ(-1, poly.bendCount);
    EXPECT_EQ(1, poly.reversed);
    EXPECT_EQ(-1.0, poly.labelAngle);
    EXPECT_EQ(kCaptionCount, poly.captionCount);
    EXPECT_EQ(-1, poly.Caption(1).a);
    EXPECT_EQ(kNoNode, poly.beginIndex);
}

TEST_F(Branches, ReversingSwapsEndsOnceAndReversesBends) {
    TGCollFigure doc;
    TGLine* line = AddLine(doc, {0, 0}, {10, 0}, 1);
    const int32_t bn = line->beginNode, en = line->endNode;
    // The line starts with reversed set, so clearing it swaps the begin and end node numbers and
    // points.
    line->SetReversed(false);
    EXPECT_EQ(en, line->beginNode);
    EXPECT_EQ((TPoint{10, 0}), line->Begin());
    line->SetReversed(false); // same flag: nothing
    EXPECT_EQ(en, line->beginNode);
    line->SetReversed(true);
    EXPECT_EQ(bn, line->beginNode);

    auto* poly = static_cast<TGPolyLine*>(doc.AddFigure(kKindPolyLine));
    // The first edit sets both ends and leaves bendCount at 0. Each later edit turns the previous
    // end into a bend, so three edits give two bends.
    poly->EditVertex({0, 50}, {10, 50}, {});
    poly->EditVertex({10, 50}, {20, 60}, {});
    poly->EditVertex({20, 60}, {30, 50}, {});
    ASSERT_EQ(2, poly->bendCount);
    // Reversal swaps the ends and reverses the bend order: (10, 50), (20, 60) becomes (20, 60),
    // (10, 50).
    poly->SetReversed(false);
    EXPECT_EQ((TPoint{30, 50}), poly->Begin());
    EXPECT_EQ((TPoint{20, 60}), poly->bends[0]);
    EXPECT_EQ((TPoint{10, 50}), poly->bends[1]);
    EXPECT_EQ((TPoint{0, 50}), poly->End());
}

// The other line contributes two nodes and the polyline's first edit adds two more, giving four.
// The number comes from the setup record.
TEST_F(Branches, PolylineEditingMovesItsEndNode) {
    TGCollFigure doc;
    TGLine* other = AddLine(doc, {40, 0}, {40, 40}, 1);
    auto* poly = static_cast<TGPolyLine*>(doc.AddFigure(kKindPolyLine));
    TBranchSetup s;
    s.number = 7;
    poly->EditVertex({0, 0}, {10, 10}, s);
    EXPECT_EQ(0, poly->bendCount);
    EXPECT_EQ(7, poly->number);
    EXPECT_EQ(4, doc.nodes.Count());
    poly->EditVertex({10, 10}, {20, 0}, s);
    EXPECT_EQ(1, poly->bendCount);
    EXPECT_EQ((TPoint{10, 10}), poly->bends[0]);
    // The end node moved on: still four nodes.
    EXPECT_EQ(4, doc.nodes.Count());
    EXPECT_EQ((TPoint{20, 0}), doc.nodes.Record(poly->endIndex).point);
    // The last segment ends on the other branch's node: the nodes merge.
    poly->EditVertex({20, 0}, {40, 0}, s);
    EXPECT_EQ(3, doc.nodes.Count());
    EXPECT_EQ(other->beginNode, poly->endNode);
    EXPECT_EQ(other->beginIndex, poly->endIndex);
    EXPECT_EQ(2, doc.nodes.Record(poly->endIndex).refCount);
    // The box spans the ends (0, 0) and (40, 0) and the bends (10, 10) and (20, 0), with the
    // larger y second, giving {0, 10, 40, 0}.
    EXPECT_EQ((TRect{0, 10, 40, 0}), poly->box);
    // Hit test: distance to the nearest segment.
    EXPECT_TRUE(poly->HitTest({5, 4}));
    EXPECT_EQ(1, poly->HitDistance);
}

// With a zero-width box, the base test still accepts x = -100 and decides on y alone: 5 lies
// within 0..10 and 11 does not.
TEST_F(Branches, HitTests) {
    TGLine line;
    line.box = {5, 10, 5, 0}; // zero width
    EXPECT_TRUE(line.TGCustomFigure::HitTest({-100, 5}));
    EXPECT_FALSE(line.TGCustomFigure::HitTest({-100, 11}));
    line.x1 = 0;
    line.y1 = 0;
    line.x2 = 100;
    line.y2 = 0;
    // The line's own test measures distance to the segment, and (50, 4) lies 4 from y = 0.
    EXPECT_TRUE(line.HitTest({50, 4}));
    EXPECT_EQ(4, line.HitDistance);
}

// Half of the width 10 is 5 on each side of the screen line at y = 50, so the band runs through 45
// and 55. The points go from begin-top to end-top, then end-bottom and begin-bottom.
TEST_F(Branches, OutlineOfADoubleBranch) {
    TGCollFigure doc;
    TGLine* line = AddLine(doc, {0, 0}, {100, 0}, 1);
    line->width = 10;
    line->screenBegin = {0, 50};
    line->screenEnd = {100, 50};
    TOutline out;
    line->BuildOutline(5, 10, out);
    EXPECT_EQ(0, out.flag);
    EXPECT_EQ((TPoint{0, 45}), out.points[0]);
    EXPECT_EQ((TPoint{100, 45}), out.points[1]);
    EXPECT_EQ((TPoint{100, 55}), out.points[2]);
    EXPECT_EQ((TPoint{0, 55}), out.points[3]);
    // Width 1 draws a hairline band: both sides on the centre line.
    line->width = 1;
    line->BuildOutline(5, 10, out);
    EXPECT_EQ((TPoint{0, 50}), out.points[0]);
    EXPECT_EQ((TPoint{0, 50}), out.points[3]);
    // With branch directions shown the band ends in an arrow head at the end.
    line->width = 10;
    // With directions shown, the band stops at x = 90. The outline then runs out to a wing at y =
    // 43, the tip at the branch end (100, 50) and a wing at y = 57, and flag becomes 1.
    doc.showDirections = 1;
    line->BuildOutline(5, 10, out);
    EXPECT_EQ(1, out.flag);
    EXPECT_EQ((TPoint{90, 45}), out.points[1]);
    EXPECT_EQ((TPoint{90, 43}), out.points[2]);
    EXPECT_EQ((TPoint{100, 50}), out.points[3]);
    EXPECT_EQ((TPoint{90, 57}), out.points[4]);
}

// For the 100-long line, pointA lies at 4/10 of the way and pointB at 5/10. The caption anchor
// lies at 6/10 of the way, 30 across from the line.
TEST_F(Branches, GeometryPlacesCaptionsBesideTheBranch) {
    TGCollFigure doc;
    DrawingGlobals().DataOffset = 30;
    TGLine* line = AddLine(doc, {0, 0}, {100, 0}, 4);
    EXPECT_EQ(4, line->number);
    EXPECT_DOUBLE_EQ(0.0, line->angle);
    EXPECT_EQ((TPoint{40, 0}), line->pointA);
    EXPECT_EQ((TPoint{50, 0}), line->pointB);
    // Captions at 6/10 of the way, moved by the data offset across the branch.
    EXPECT_EQ((TPoint{60, 30}), line->Caption(1).anchor);
    EXPECT_EQ((TPoint{60, 30}), line->Caption(20).anchor);
    EXPECT_EQ(-1.0, line->labelAngle);
    // Straight down: the angle is -pi/2.
    TGLine* down = AddLine(doc, {0, 100}, {0, 0}, 5);
    EXPECT_DOUBLE_EQ(-kPi / 2, down->angle);
}

using Layers = DocTest;

// A new list holds one layer. Deleting layer 1 and adding again gives the same name back. Layer 0
// and out-of-range indices cannot be deleted.
TEST_F(Layers, NamesAndLimit) {
    TGLajer layers;
    EXPECT_EQ(1, layers.Count());
    EXPECT_EQ(Ru("Ветви"), layers.Layer(0).name);
    EXPECT_EQ(Ru("Слой 1"), layers.AddLayer());
    EXPECT_TRUE(layers.DeleteLayer(1));
    EXPECT_EQ(Ru("Слой 1"), layers.AddLayer());
    EXPECT_FALSE(layers.DeleteLayer(0)); // layer 0 stays
    EXPECT_FALSE(layers.DeleteLayer(5));
    // A scheme record holds twelve layers: the list stops there.
    while (layers.Count() < kMaxLayers) EXPECT_FALSE(layers.AddLayer().empty());
    // At the limit, AddLayer returns an empty name and the count stays unchanged.
    EXPECT_EQ("", layers.AddLayer());
    EXPECT_EQ(kMaxLayers, layers.Count());
}

// Deleting layer 2 sends its figures to layer 0 and shifts every higher layer down by one. Layer
// 3's figures, its visibility flag and the current layer therefore all become 2, while layer 1 is
// untouched.
TEST_F(Layers, DeletingALayerMovesItsFiguresToLayerZero) {
    TGCollFigure doc;
    doc.layers.AddLayer();
    doc.layers.AddLayer();
    doc.layers.AddLayer();
    TGLine* a = AddLine(doc, {0, 0}, {10, 0});
    TGLine* b = AddLine(doc, {0, 10}, {10, 10});
    TGLine* c = AddLine(doc, {0, 20}, {10, 20});
    a->layer = 1;
    b->layer = 2;
    c->layer = 3;
    auto& rec = DrawingGlobals().SchemeViewFlags[0];
    rec.layers[2] = 0;
    rec.layers[3] = 1;
    WindowState().CurrentLayer = 3;
    ASSERT_TRUE(doc.DeleteLayer(2));
    EXPECT_EQ(3, doc.layers.Count());
    EXPECT_EQ(1, a->layer);
    EXPECT_EQ(0, b->layer);
    EXPECT_EQ(2, c->layer);      // follows its layer down
    EXPECT_EQ(1, rec.layers[2]); // the visibility moved with it
    EXPECT_EQ(2, WindowState().CurrentLayer);
    for (auto& f : doc.figures) EXPECT_TRUE(doc.layers.Exists(f->layer));
}

// A layer index outside the list is treated as layer 0 for visibility, both past the end (40) and
// below zero (-7). Hiding layer 0 therefore hides the line.
TEST_F(Layers, AFigureOnALayerPastTheListNeverFails) {
    TGCollFigure doc;
    SetSimpleView(doc);
    TGLine* line = AddLine(doc, {10, 10}, {50, 50});
    line->layer = 40;
    doc.BuildVisibleList();
    EXPECT_EQ(1, doc.VisibleCount()); // follows layer 0
    DrawingGlobals().SchemeViewFlags[0].layers[0] = 0;
    line->layer = -7;
    doc.BuildVisibleList();
    EXPECT_EQ(0, doc.VisibleCount());
    WindowState().MsxAll = true; // "show all" shows it anyway
    doc.BuildVisibleList();
    EXPECT_EQ(1, doc.VisibleCount());
    // Out-of-range layers give a false deletion and a null creation layer rather than an error.
    EXPECT_FALSE(doc.DeleteLayer(40));
    EXPECT_EQ(nullptr, TGCustomFigure::CreationLayer(&doc.layers, 40));
}

// Each table entry is compared exactly, spaces and punctuation included, so any change to an entry
// fails here.
TEST(FixedTexts, TablesKeepTheirExactTexts) {
    EXPECT_EQ(Ru("Рсчетная схема"), SchemeKindNames()[0]);
    EXPECT_EQ(Ru("Схема ПЛА "), SchemeKindNames()[2]);
    EXPECT_EQ("", SchemeKindNames()[5]);
    EXPECT_EQ(Ru("Длина  м"), BranchColumnTitles()[5]);
    EXPECT_EQ(Ru("Угол"), BranchColumnTitles()[22]);
    EXPECT_EQ(Ru("Круг"), LineStyleNames()[8]);
    EXPECT_EQ(Ru(" Пожар"), AccidentKindNames()[0]);
    EXPECT_EQ(Ru("Стрелка"), PropertyNames()[26]);
    EXPECT_EQ("L=", BranchValuePrefixes()[3]);
    EXPECT_EQ(Ru("Ошибка !!!\n\rНельзя изменить узел [%d] на [%d]\n\rЗначение узла [%d] уже "
                 "используется!"),
              DrawingMessages().nodeNumberUsed);
    EXPECT_EQ("Arvalen ", DrawingMessages().captionPrefix);
}

// The 150 branches at the origin give one record whose incident list holds the branch indices in
// order of addition, ending at 149. The self-loop at (5, 5) is listed once, though its record's
// refCount is 2.
TEST_F(Branches, IncidenceListsEveryBranchAtANode) {
    TGCollFigure doc;
    // 150 branches meet at the origin: more than any fixed list would hold.
    for (int i = 0; i < 150; ++i) AddLine(doc, {0, 0}, {10 + i, 100}, i + 1);
    AddLine(doc, {5, 5}, {5, 5}, 151); // a branch whose two ends share a node
    doc.nodes.BuildIncidence();
    const TNodeRecord& centre = doc.nodes.Record(doc.BranchAt(0)->beginIndex);
    ASSERT_EQ(150u, centre.incident.size());
    EXPECT_EQ(149, centre.incident.back());
    EXPECT_EQ(150, centre.refCount);
    const TNodeRecord& loop = doc.nodes.Record(doc.BranchAt(150)->beginIndex);
    EXPECT_EQ((std::vector<int32_t>{150}), loop.incident);
    EXPECT_EQ(2, loop.refCount);
}

// The caption value is written and read back. The node links are not written, and loading leaves
// them at -1.
TEST_F(Branches, CalculationLinksNeverReachTheStoredCaptions) {
    TGLine line;
    line.Caption(4).a = 12; // measuring station, stored
    line.beginNodeLink = 3; // rows the calculation link found, not stored
    line.endNodeLink = 4;
    TBinaryWriter w;
    line.SaveToStream(w);
    std::string bytes = w.Take();
    TGLine back;
    TBinaryReader r(bytes);
    ASSERT_TRUE(back.LoadFromStream(kDrawingVersion, r));
    EXPECT_EQ(12, back.Caption(4).a);
    EXPECT_EQ(-1, back.beginNodeLink);
    EXPECT_EQ(-1, back.endNodeLink);
}
