// Operations that keep the drawing's branch and node numbers in step with the
// network tables, and the whole-drawing edits the window's menus call.
#include "calc/files/SchemeImport.h"
#include "document/Branch.h"
#include "document/ColorNames.h"
#include "document/Constants.h"
#include "document/Document.h"
#include "document/DrawingGlobals.h"
#include "document/ShapeFigures.h"
#include "document/TextFigures.h"
#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/Services.h"
#include "platform/StringGrid.h"

#include <limits>
#include <set>
#include <unordered_map>

namespace arv {

// Checks whether a node numbered oldNumber may take newNumber and, if so, renumbers it. The result
// is a code: 2 when the numbers are equal, 0 when newNumber already belongs to a node, -1 when the
// user declines, and 1 otherwise. The user is asked only when oldNumber is positive, so temporary
// (non-positive) numbers change without a question.
int32_t TGCollNode::CheckNodeNumber(int32_t oldNumber, int32_t newNumber) {
    if (oldNumber == newNumber) return 2;
    // A taken number is refused before any question, so the user is never asked about a change
    // that cannot happen.
    if (IndexOfNumber(newNumber) >= 0) return 0;
    if (oldNumber > 0) {
        const std::string q = Format(DrawingMessages().confirmNodeReplace, {oldNumber, newNumber});
        if (MessageBox(q, "", TMsgButtons::YesNo, TMsgIcon::Warning) == mrNo) return -1;
    }
    // An oldNumber with no record still returns 1, so callers go on to renumber the branch ends
    // that refer to it.
    const int32_t i = IndexOfNumber(oldNumber);
    if (i >= 0) records_[i].number = newNumber;
    return 1;
}

namespace {

// The kind of value a property row expects, which decides how its text is parsed before the switch
// in ApplyPropertyEdit.
enum class TEditValue { None, Integer, Text, Colour };

// Maps a property-grid row to its value kind. Rows not listed give None: their text is not parsed
// and n stays 0. For example, row 7 goes through TryStringToColor, and row 3 goes through
// TryStrToInt.
TEditValue ValueKind(int32_t row) {
    switch (row) {
    case 2:
    case 13:
    case 16:
    case 19:
        return TEditValue::Text;
    case 7:
        return TEditValue::Colour;
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
    case 11:
    case 15:
    case 17:
    case 18:
    case 24:
    case 25:
    case 27:
    case 29:
    case 30:
    case 36:
        return TEditValue::Integer;
    default:
        return TEditValue::None;
    }
}

// Places the symbol again after its index, angle or size changed, so that
// the drawing and the saved file show the edit.
void ReplaceSymbol(TGCollFigure& doc, TGUO& u) {
    if (u.symbolIndex < 0 || u.symbolIndex >= doc.symbols.Count()) return;
    // A figure with its own size flag uses ownSize; any other figure takes the document-wide
    // symbol size.
    const int32_t size = u.ownSizeFlag ? u.ownSize : doc.settings.symbolSize;
    TSymbolRecord rec;
    // The stored angle is in degrees and TransformSymbol takes radians: 90 degrees becomes 90 *
    // kPi / 180 = kPi / 2.
    TransformSymbol(doc.symbols, u.symbolIndex, size, rec, u.angleDegrees * kPi / 180.0);
    u.SetSymbol(rec, u.symbolIndex, 0, u.angleDegrees, size, u.anchor);
}

} // namespace

// Applies the text typed into one row of the property grid to the current figure. It returns false
// and fills message when the value cannot be used. Rows that do not fit the figure's kind, such as
// a picture row on a symbol, return true and change nothing.
bool TGCollFigure::ApplyPropertyEdit(int32_t row, std::string_view text, std::string& message) {
    const TDrawingMessages& m = DrawingMessages();
    TGCustomFigure* f = CurrentFigure();
    if (!f) {
        message = m.objectNotFound;
        return false;
    }
    TGBranch* b = f->IsBranch() ? static_cast<TGBranch*>(f) : nullptr;
    const TEditValue valueKind = ValueKind(row);
    int32_t n = 0;
    // Parsing comes first, so no field is touched by text that does not parse. Rows 2 to 5 are
    // branch-only (name, number and the two nodes), and they are refused for any other figure.
    if ((valueKind == TEditValue::Integer && !TryStrToInt(text, n)) ||
        (valueKind == TEditValue::Colour && !TryStringToColor(text, n)) ||
        (row >= 2 && row <= 5 && !b)) {
        message = m.invalidValue;
        return false;
    }
    auto* picture = f->kind == kKindPicture ? static_cast<TGPicture*>(f) : nullptr;
    auto* symbol = f->kind == kKindSymbol ? static_cast<TGUO*>(f) : nullptr;
    switch (row) {
    case 2:
        b->name = std::string(text);
        return true;
    case 3: {
        // Keeping the same number is a no-op, so a branch is never reported as clashing with
        // itself.
        if (n == b->number) return true;
        // The drawing is checked before the tables. A number used by another branch figure is
        // refused even if no table row holds it yet.
        for (int32_t i = 0; i < Count(); ++i) {
            const TGBranch* other = BranchAt(i);
            if (other && other != b && other->number == n) {
                message = m.branchNumberUsed;
                return false;
            }
        }
        return RenumberCurrentBranch(n, message);
    }
    case 4:
    case 5: {
        const int32_t oldNumber = row == 4 ? b->beginNode : b->endNode;
        // Row 4 edits the begin node and row 5 the end node. The node table decides first, and
        // only a result of 1 rewires the branches.
        switch (nodes.CheckNodeNumber(oldNumber, n)) {
        case -1:
            message = m.userCancelled;
            return false;
        case 0:
            // The number the user typed fills two of the three placeholders in the message.
            message = Format(m.nodeNumberUsed, {oldNumber, n, n});
            return false;
        case 1:
            // Every branch that meets at the old node moves to the new number, the current branch
            // included, so the node stays one point of the network.
            for (int32_t i = 0; i < Count(); ++i) {
                TGBranch* other = BranchAt(i);
                if (!other) continue;
                if (other->beginNode == oldNumber) other->beginNode = n;
                if (other->endNode == oldNumber) other->endNode = n;
            }
            DoChange();
            return true;
        // Result 2 means the number did not change, so there is nothing to rewire.
        default:
            return true;
        }
    }
    case 6:
        // A width below 0 draws nothing sensible and would be kept in the file.
        if (n < 0) {
            message = m.invalidValue;
            return false;
        }
        f->SetWidth(n);
        return true;
    case 7:
        f->brush.colour = n;
        return true;
    case 10:
        SetPlaPosition(current, n);
        return true;
    case 11:
        // Only a branch has this caption; for any other figure the value is parsed and then
        // ignored.
        if (b) b->Caption(4).a = n;
        return true;
    case 13:
        if (f->kind == kKindText) static_cast<TGText*>(f)->content = std::string(text);
        return true;
    case 15:
        if (picture) {
            // An index outside the image list still sets imageIndex, but the stored name stays as
            // it was.
            picture->imageIndex = n;
            // The file keeps the name; the index alone would not survive a save.
            if (n >= 0 && n < images.Count()) picture->imageName = images.entries[n].name;
        }
        return true;
    case 16:
        if (picture) picture->text = std::string(text);
        return true;
    case 24:
        // A negative value is ignored, and the edit still reports success.
        if (picture && n >= 0) picture->value1 = n;
        return true;
    case 25:
        if (picture) picture->angleDegrees = n;
        return true;
    case 27:
        if (picture && n >= 0) {
            picture->ownSize = n;
            // The flag makes the picture keep ownSize rather than follow the document-wide size.
            picture->ownSizeFlag = 1;
        }
        return true;
    case 17:
        if (symbol) {
            symbol->symbolIndex = n;
            // Changing the index alone would leave the old shape drawn; ReplaceSymbol rebuilds it
            // from the new index.
            ReplaceSymbol(*this, *symbol);
        }
        return true;
    case 18:
        if (symbol) {
            symbol->angleDegrees = n;
            ReplaceSymbol(*this, *symbol);
        }
        return true;
    case 19:
        if (symbol) symbol->text = std::string(text);
        return true;
    case 29:
        if (symbol) symbol->value0 = n;
        return true;
    case 30:
        if (symbol && n >= 0) {
            symbol->ownSize = n;
            symbol->ownSizeFlag = 1;
            // The new size only shows once the symbol is placed again at that size.
            ReplaceSymbol(*this, *symbol);
        }
        return true;
    case 36:
        f->extra = n;
        return true;
    default:
        return true;
    }
}

// Gives the current branch a temporary number, taken from the same counter as new branches.
// Branches whose number is already zero or less keep it.
void TGCollFigure::ResetBranchNumber() {
    TGBranch* b = BranchAt(current);
    if (!b || b->number <= 0) return;
    // The same source of temporary numbers as new branches, so that a reset
    // branch never shares a number with one drawn later.
    b->number = NextBranchNumber();
    // The counter counts down. It stops at the lowest int32 value, so the decrement cannot
    // overflow.
    if (tempBranchCounter > std::numeric_limits<int32_t>::min()) --tempBranchCounter;
}

// Moves each end of the current branch onto a fresh temporary node number. Every branch that
// shares that node follows it. The temporary counter moves on only after a change has gone
// through.
void TGCollFigure::ResetBranchNodes() {
    TGBranch* b = BranchAt(current);
    if (!b) return;
    // The pointer to member lets the same steps run first for the begin end and then for the end
    // end.
    for (int32_t TGBranch::*end : {&TGBranch::beginNode, &TGBranch::endNode}) {
        const int32_t old = b->*end;
        const int32_t temp = nodes.nextTempNumber;
        // Any result other than 1 leaves this end alone: a taken temporary number, an unchanged
        // number or a declined question.
        if (nodes.CheckNodeNumber(old, temp) != 1) continue;
        for (int32_t i = 0; i < Count(); ++i) {
            TGBranch* other = BranchAt(i);
            if (!other) continue;
            if (other->beginNode == old) other->beginNode = temp;
            if (other->endNode == old) other->endNode = temp;
        }
        if (nodes.nextTempNumber > std::numeric_limits<int32_t>::min()) --nodes.nextTempNumber;
    }
}

// Writes the current branch into the branch table under number n. The number, begin node, end node
// and name go to columns 0, 1, 2 and 15. Every row already holding n is overwritten; if there is
// none, one row is appended. A branch with n or either node below 1 is refused with a message.
void TGCollFigure::AddBranchFromData(int32_t n) {
    TGBranch* b = BranchAt(current);
    if (!b) return;
    const int32_t p = b->beginNode;
    const int32_t q = b->endNode;
    if (n < 1 || p < 1 || q < 1) {
        MessageBox(Ru("Один из узлов ветви отрицательный. Ветвь не добавлена"), "", TMsgButtons::Ok,
                   TMsgIcon::Information);
        return;
    }
    TStringGridModel* grid = WindowState().BranchGrid;
    if (!grid) return;
    // The figure takes n only after the table is known to exist, so a missing table leaves its
    // number as it was.
    b->number = n;
    auto fill = [&](int32_t row) {
        grid->SetCells(0, row, IntToStr(b->number));
        grid->SetCells(1, row, IntToStr(p));
        grid->SetCells(2, row, IntToStr(q));
        grid->SetCells(15, row, b->name);
    };
    bool found = false;
    // Numbers, not texts: the tables hold them with and without leading
    // blanks or zeros, and a missed row would be appended a second time.
    for (int32_t row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        int32_t cell = 0;
        if (!TryStrToInt(Trim(grid->Cells(0, row)), cell) || cell != n) continue;
        fill(row);
        found = true;
    }
    if (!found) {
        // Taking the maximum keeps a new row out of the header rows. With RowCount 1 and FixedRows
        // 1, the row is 1 and the table grows to 2 rows.
        const int32_t row = std::max(grid->RowCount(), grid->FixedRows());
        grid->SetRowCount(row + 1);
        fill(row);
    }
}

namespace {
// Rows of the branch table whose number cell holds n (numbers, not texts).
std::vector<int32_t> BranchRows(const TStringGridModel& grid, int32_t n) {
    std::vector<int32_t> rows;
    for (int32_t row = grid.FixedRows(); row < grid.RowCount(); ++row) {
        int32_t cell = 0;
        if (TryStrToInt(Trim(grid.Cells(0, row)), cell) && cell == n) rows.push_back(row);
    }
    return rows;
}
} // namespace

// Gives a branch's number and end nodes. For each end, the node table's current number at the
// stored index wins, and the number kept on the branch is used when that index is not valid.
TBranchLink PlanLinkOf(const TGCollFigure& doc, const TGBranch& b) {
    auto node = [&](int32_t index, int32_t stored) {
        return doc.nodes.Valid(index) ? doc.nodes.Record(index).number : stored;
    };
    return {b.number, node(b.beginIndex, b.beginNode), node(b.endIndex, b.endNode)};
}

// One link per branch figure, in drawing order; figures that are not branches are skipped.
std::vector<TBranchLink> PlanNetworkLinks(const TGCollFigure& doc) {
    std::vector<TBranchLink> links;
    for (int32_t i = 0; i < doc.Count(); ++i)
        if (const TGBranch* b = doc.BranchAt(i)) links.push_back(PlanLinkOf(doc, *b));
    return links;
}

// Finds the table rows that belong to this figure. First come the rows with its number whose begin
// and end cells match its link. For example, if number 7 is on rows 3 and 9 and only row 9 has
// matching nodes, the result is {9}. When no row matches, all rows with the number are returned,
// unless another figure has the same number.
std::vector<int32_t> RowsOfDrawnBranch(const TGCollFigure& doc, const TStringGridModel& grid,
                                       const TGBranch& b) {
    const TBranchLink link = PlanLinkOf(doc, b);
    std::vector<int32_t> rows = BranchRows(grid, b.number), same;
    for (int32_t row : rows) {
        int32_t begin = 0, end = 0;
        if (TryStrToInt(Trim(grid.Cells(1, row)), begin) && begin == link.begin &&
            TryStrToInt(Trim(grid.Cells(2, row)), end) && end == link.end)
            same.push_back(row);
    }
    if (!same.empty()) return same;
    // A number held twice (an import can give one number to two workings):
    // the rows of the others are not this figure's to take.
    for (int32_t i = 0; i < doc.Count(); ++i)
        if (const TGBranch* other = doc.BranchAt(i);
            other && other != &b && other->number == b.number)
            return {};
    return rows;
}

// Reattaches one end of b to the node numbered number that IndexAt finds near that end's point. It
// returns false when there is no such node or the end is already on it.
bool TGCollFigure::MoveBranchEndToNode(TGBranch& b, bool beginEnd, int32_t number) {
    int32_t& endNumber = beginEnd ? b.beginNode : b.endNode;
    int32_t& endIndex = beginEnd ? b.beginIndex : b.endIndex;
    const int32_t target = nodes.IndexAt(number, beginEnd ? b.Begin() : b.End());
    if (target < 0 || target == endIndex) return false;
    const int32_t oldIndex = endIndex, oldNumber = endNumber;
    // The target is counted before the old node is released. The release can shift indices, and
    // target was found before that could happen.
    ++nodes.Record(target).refCount;
    endNumber = number;
    endIndex = target;
    // The end's old node goes with its last reference; the indices follow.
    if (nodes.Valid(oldIndex)) nodes.ReleaseNode(oldNumber, oldIndex);
    // The node is looked up again by number and point, after the release may have moved its index.
    nodes.PickedAt(number, beginEnd ? b.Begin() : b.End());
    DoChange();
    return true;
}

// Gives the current branch number n. If the branch has no table row yet, the row is created.
// Otherwise the branch's own rows take the new number with it.
bool TGCollFigure::RenumberCurrentBranch(int32_t n, std::string& message) {
    TGBranch* b = BranchAt(current);
    if (!b) return false;
    TStringGridModel* grid = WindowState().BranchGrid;
    const int32_t old = b->number;
    // A branch with no table, a non-positive number or no row under its old number takes the add
    // path. The checks on n below are not made there.
    if (!grid || old < 1 || BranchRows(*grid, old).empty()) {
        // Not in the tables yet: the renumber adds it there.
        b->number = n;
        AddBranchFromData(n);
        if (grid) grid->Modified = true;
        return true;
    }
    // The table row is the branch: it takes the new number with it, so the
    // drawing and the tables keep describing one network.
    if (n < 1) {
        message = DrawingMessages().invalidValue;
        return false;
    }
    // A number already in the tables is refused, so two rows never end up describing different
    // branches under one number.
    if (!BranchRows(*grid, n).empty()) {
        message = DrawingMessages().branchNumberUsed;
        return false;
    }
    // Only this figure's own rows: another working of the same number keeps
    // its row.
    const std::vector<int32_t> own = RowsOfDrawnBranch(*this, *grid, *b);
    for (int32_t row : own) grid->SetCells(0, row, IntToStr(n));
    b->number = n;
    // When the rows under the old number belong to other workings, this figure gets a row of its
    // own under n.
    if (own.empty()) AddBranchFromData(n);
    grid->Modified = true;
    return true;
}

// Builds a line or polyline figure for each imported branch whose two end nodes are both in the
// base data. The nodes give the figure's positions and node kinds. It then sets scheme 2 as the
// view and clears the base. The result is 0 when at least one branch was added and -1 otherwise.
int32_t TGCollFigure::AddBaseBranches(TBaseData& base) {
    // The last row of a number holds, as a later definition replaces an earlier one.
    std::unordered_map<int32_t, const TBaseNode*> nodeOf;
    for (const TBaseNode& n : base.BaseNodes) nodeOf[n.Number] = &n;
    // Seeding the set with 0 hides every caption at position 0. For each other position, only the
    // first branch shows it: positions 5, 5, 0 give shown 1, 0, 0.
    std::set<int32_t> plaShown{0};
    int32_t added = 0;
    for (size_t i = 0; i < base.BaseBranches.size(); ++i) {
        const TBaseBranch& row = base.BaseBranches[i];
        auto from = nodeOf.find(row[kBaseBeginNode]);
        auto to = nodeOf.find(row[kBaseEndNode]);
        if (from == nodeOf.end() || to == nodeOf.end()) continue;
        TBranchSetup setup;
        setup.beginNode = row[kBaseBeginNode];
        setup.beginKind = from->second->Surface;
        setup.endNode = row[kBaseEndNode];
        setup.endKind = to->second->Surface;
        setup.number = row[kBaseNumber];
        setup.name = i < base.BaseBranchNames.size() ? base.BaseBranchNames[i] : std::string();
        const TPoint p{from->second->X, from->second->Y};
        const TPoint q{to->second->X, to->second->Y};
        const int32_t turn = row[kBaseTurnIndex];
        // A turn is used only when its index is below both TurnCount and the number of stored
        // turns, and the turn has points. Otherwise the branch is drawn as a straight line.
        const bool bent = turn >= 0 && turn < base.TurnCount &&
                          turn < static_cast<int32_t>(base.BaseTurns.size()) &&
                          !base.BaseTurns[turn].Points.empty();
        TGBranch* b = nullptr;
        if (bent) {
            auto* poly = static_cast<TGPolyLine*>(AddFigure(kKindPolyLine));
            std::vector<TPoint> path{p};
            // The path runs from the begin node through the turn's points in order and ends at the
            // end node.
            for (const auto& pt : base.BaseTurns[turn].Points) path.push_back({pt[0], pt[1]});
            path.push_back(q);
            poly->SetPath(path, setup);
            b = poly;
        } else {
            auto* line = static_cast<TGLine*>(AddFigure(kKindLine));
            line->SetGeometry(p, q, setup, kGeometryAll);
            b = line;
        }
        b->number = row[kBaseNumber];
        b->name = *setup.name;
        b->hasPointA = 0;
        b->hasPointB = 0;
        b->showFlag = 1;
        for (TBranchCaption& c : b->captions) c.flag2 = 0;
        const int32_t position = row[kBasePlaPosition];
        TBranchCaption& pla = b->Caption(3);
        // Position 0 stores -1 in a and keeps 0 in b.
        pla.a = position == 0 ? -1 : position;
        pla.b = position;
        pla.colour = row[kBasePlaColour];
        pla.shown = plaShown.insert(position).second ? 1 : 0;
        // The fresh-air flag chooses between two fixed colours for caption 5.
        b->Caption(5).colour = row[kBaseFreshAir] ? 255 : 16711680;
        if (row[kBaseOutsideType] == 1 || row[kBaseOutsideType] == 14) {
            b->style = 4;
            b->width = 1;
            b->flagA = 0;
            b->flagB = 0;
        }
        // Every scheme starts from what the branch got; the scheme switch
        // below loads it back.
        for (int k = 0; k < kSchemeCount; ++k) b->StoreViewAttrs(k);
        ++added;
    }
    TDrawingGlobals& g = DrawingGlobals();
    // These are global drawing settings, so scheme 2's record is overwritten for whatever uses
    // them, not only for the imported branches.
    g.SchemeKind = 2;
    TSchemeRecord& rec = g.SchemeViewFlags[2];
    rec.style = 3;
    rec.lineColor = 0;
    rec.width = 10;
    rec.penWidth = 1;
    rec.show = {0, 0, 0, 0, 1, 0, 0, 1};
    rec.layers[0] = 1;
    WindowState().MOrientBr = false;
    showDirections = 0;
    WindowHost().SyncViewMenus(g.SchemeKind);
    UpdateViewSize(clientWidth, clientHeight);
    // The base is cleared even when nothing was added, so a second call finds no data to import.
    base.Clear();
    return added > 0 ? 0 : -1;
}

// Marks each branch whose number indexes a positive entry of marks. Lists of two entries or fewer
// leave every mark as it was. Otherwise every branch is cleared first. For example, with marks
// {0,0,0,1}, branch 3 is marked, and branch 4 falls outside the list and is left unmarked.
void TGCollFigure::MarkBranches(const std::vector<int32_t>& marks) {
    if (marks.size() <= 2) return;
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        if (!b) continue;
        b->marked = 0;
        if (b->number > 0 && static_cast<size_t>(b->number) < marks.size() &&
            marks[static_cast<size_t>(b->number)] > 0)
            b->marked = 1;
    }
}

// Copies the caption-3 flag, the colour and the marks of the branch at index to every other branch
// whose caption 3 has the same a value.
void TGCollFigure::CopyPlaMarks(int32_t index) {
    const TGBranch* source = BranchAt(index);
    if (!source) return;
    const TBranchCaption& from = source->Caption(3);
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        if (!b || i == index || b->Caption(3).a != from.a) continue;
        b->Caption(3).flag = from.flag;
        b->Caption(3).colour = from.colour;
        b->marks = source->marks;
    }
}

namespace {

// Integer division truncates toward zero: 3 halves to 1 and -3 to -1.
TPoint Half(TPoint p) {
    return {p.x / 2, p.y / 2};
}
TRect Half(const TRect& r) {
    return {r.left / 2, r.top / 2, r.right / 2, r.bottom / 2};
}
// The sums are formed in 64 bits before ClampI, so adding the shift cannot overflow int32 on the
// way.
TRect Shifted(const TRect& r, TPoint d) {
    return {ClampI(static_cast<int64_t>(r.left) + d.x), ClampI(static_cast<int64_t>(r.top) + d.y),
            ClampI(static_cast<int64_t>(r.right) + d.x),
            ClampI(static_cast<int64_t>(r.bottom) + d.y)};
}
TPoint Shifted(TPoint p, TPoint d) {
    return {ClampI(static_cast<int64_t>(p.x) + d.x), ClampI(static_cast<int64_t>(p.y) + d.y)};
}
void HalveEnds(TGCustomFigure& f) {
    f.x1 /= 2;
    f.y1 /= 2;
    f.x2 /= 2;
    f.y2 /= 2;
}

// Halves every stored point of a branch. Hand-placed points and the label angle go back to their
// automatic state, so they are laid out again at the new scale.
void HalveBranch(TGBranch& b) {
    b.pointA = Half(b.pointA);
    b.pointB = Half(b.pointB);
    b.hasPointA = 0;
    b.hasPointB = 0;
    b.showFlag = 1;
    b.labelAngle = -1.0;
    HalveEnds(b);
    b.box = Half(b.box);
    for (TBranchCaption& c : b.captions) {
        c.flag2 = 0;
        c.anchor = Half(c.anchor);
        c.screenPoint = Half(c.screenPoint);
    }
    b.callout.anchor = Half(b.callout.anchor);
    // The direction is taken again from the halved ends, not halved itself, so it stays the exact
    // difference of the ends.
    b.direction = {ClampI(static_cast<int64_t>(b.x2) - b.x1),
                   ClampI(static_cast<int64_t>(b.y2) - b.y1)};
    if (b.kind == kKindPolyLine) {
        auto& poly = static_cast<TGPolyLine&>(b);
        for (TPoint& p : poly.bends) p = Half(p);
        for (TPoint& p : poly.bendLeft) p = Half(p);
        for (TPoint& p : poly.bendRight) p = Half(p);
        // The bounds follow the halved bends, so the box matches the new path.
        poly.UpdateBounds();
    }
}

} // namespace

// Halves the drawing's coordinates. Nodes, branches, rectangles, ellipses, arcs, lines and
// polygons shrink. Texts, symbols and pictures keep their size and only move their anchor or
// corner.
void TGCollFigure::ChangeScale() {
    // Every node and every figure, so that branch ends stay on their nodes
    // and nothing is left at the old size.
    for (TNodeRecord& n : nodes.Records()) n.point = Half(n.point);
    for (auto& owned : figures) {
        TGCustomFigure& f = *owned;
        switch (f.kind) {
        case kKindLine:
        case kKindPolyLine:
            HalveBranch(static_cast<TGBranch&>(f));
            break;
        case kKindText: {
            auto& t = static_cast<TGText&>(f);
            const TPoint was = t.anchor;
            t.anchor = Half(t.anchor);
            t.screenAnchor = Half(t.screenAnchor);
            // The text keeps its size: its box moves with the anchor.
            const TPoint d{t.anchor.x - was.x, t.anchor.y - was.y};
            t.box = Shifted(t.box, d);
            HalveEnds(t);
            break;
        }
        case kKindSymbol: {
            auto& u = static_cast<TGUO&>(f);
            const TPoint was = u.anchor;
            u.anchor = Half(u.anchor);
            const TPoint d{u.anchor.x - was.x, u.anchor.y - was.y};
            u.box = Shifted(u.box, d);
            for (TSymbolPrimitive& prim : u.placed.prims)
                for (TPoint& p : prim.points) p = Shifted(p, d);
            HalveEnds(u);
            break;
        }
        case kKindPicture: {
            // A picture keeps its size; its top-left corner moves.
            const TPoint d{f.box.left / 2 - f.box.left, f.box.top / 2 - f.box.top};
            f.box = Shifted(f.box, d);
            HalveEnds(f);
            break;
        }
        case kKindRectangle:
            f.box = Half(f.box);
            f.box2 = Half(f.box2);
            HalveEnds(f);
            break;
        case kKindEllipse: {
            auto& e = static_cast<TGElipse&>(f);
            // SetRect is given the halved corners, so the figure can work out the rest of its
            // geometry from the new rectangle.
            e.SetRect({e.box.left / 2, e.box.top / 2}, {e.box.right / 2, e.box.bottom / 2}, 0);
            e.box2 = Half(e.box2);
            break;
        }
        case kKindArc: {
            auto& a = static_cast<TGArc&>(f);
            a.SetPoints(Half(a.First()), Half(a.Second()), Half(a.centre));
            a.box2 = Half(a.box2);
            break;
        }
        case kKindALine: {
            auto& l = static_cast<TGALine&>(f);
            l.SetPoints(Half(l.First()), Half(l.Second()));
            l.box2 = Half(l.box2);
            break;
        }
        case kKindPolygon: {
            auto& poly = static_cast<TGPolygon&>(f);
            for (TPoint& p : poly.vertices) p = Half(p);
            HalveEnds(poly);
            poly.UpdateBounds();
            poly.box2 = Half(poly.box2);
            break;
        }
        default:
            break;
        }
    }
    // Branch ends were halved with the same division as the nodes; the node
    // records keep matching them.
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        if (!b) continue;
        if (nodes.Valid(b->beginIndex)) nodes.Record(b->beginIndex).point = b->Begin();
        if (nodes.Valid(b->endIndex)) nodes.Record(b->endIndex).point = b->End();
    }
    // The visible list is built again only after every coordinate has changed.
    BuildVisibleList();
}

// Returns the current branch to its automatic shape. Hand-placed points and the callout are
// dropped, and the label offsets of both end nodes go back to {2, -2}. The angle is taken along
// the last segment.
void TGCollFigure::ResetBranchShape() {
    TGBranch* b = BranchAt(current);
    if (!b) return;
    b->hasPointA = 0;
    b->hasPointB = 0;
    b->showFlag = 1;
    b->Caption(1).flag2 = 0;
    b->callout.placed = 0;
    if (nodes.Valid(b->beginIndex)) nodes.Record(b->beginIndex).labelOffset = {2, -2};
    if (nodes.Valid(b->endIndex)) nodes.Record(b->endIndex).labelOffset = {2, -2};
    TPoint from = b->Begin();
    if (b->kind == kKindPolyLine) {
        const auto& poly = static_cast<const TGPolyLine&>(*b);
        // With bends, the last segment starts at the final bend. For example, with bendCount 3, it
        // starts at bends[2].
        if (poly.bendCount > 0) from = poly.bends[static_cast<size_t>(poly.bendCount - 1)];
    }
    const double a = DirectionAngle(from, b->End());
    b->Caption(1).angle = a;
    b->angle = a;
    b->labelAngle = -1.0;
    // Width, pen and colours follow the layer, or the scheme in force on
    // layer 0, as for a branch of style 0: they are kept so, then drawn the
    // way a scheme switch and the next Open draw them.
    b->style = 0;
    b->flagA = 1;
    b->flagB = 1;
    StoreShownAttrs(*b);
    FollowLayer(*b);
}

} // namespace arv
