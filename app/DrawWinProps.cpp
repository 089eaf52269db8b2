// The rows of the property inspector for the current figure, and the
// branch status that goes with a selected branch.
#include "app/DrawWin.h"

#include "calc/model/ModGrid.h"
#include "document/Branch.h"
#include "document/ColorNames.h"
#include "document/Constants.h"
#include "document/DrawingGlobals.h"
#include "document/TextFigures.h"
#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"

#include <algorithm>

namespace arv {

namespace {

// An index outside the array gives an empty string, for example -1 or N.
template <size_t N> std::string NameAt(const std::array<std::string, N>& names, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(N) ? names[static_cast<size_t>(index)]
                                                         : std::string();
}

std::string YesNo(bool yes) {
    return Ru(yes ? "Да" : "Нет");
}

// Clamps SchemeKind to 0..kSchemeCount-1, with out-of-range values giving 0, because the result
// indexes each figure's schemeVisible.
int SchemeIndex() {
    const int32_t k = DrawingGlobals().SchemeKind;
    return k >= 0 && k < kSchemeCount ? k : 0;
}

// A layer index outside the list (either side) names no layer.
std::string LayerName(const TGCollFigure& doc, int32_t layer) {
    if (!doc.layers.Exists(layer)) return Ru("Не определен");
    return doc.layers.Layer(layer).name;
}

// A box with left 10, top 20, right 30 and bottom 40 gives "[10,20],[30,40]".
std::string RectText(const TRect& r) {
    return Format("[%d,%d],[%d,%d]", {r.left, r.top, r.right, r.bottom});
}

// The branch table row of a branch: the one it is linked to (of its own
// ends where its number is held twice), else the last index entry of its
// number, as the linking of branches does; -1 when the table has none.
int BranchTableRowOf(const TGBranch& b) {
    const auto& index = WindowState().CalcBranchIndex;
    const int32_t number = b.number, linked = b.Caption(1).b;
    // The linked index entry is trusted only while it still holds this branch's number.
    if (linked >= 0 && linked < static_cast<int32_t>(index.size()) &&
        index[static_cast<size_t>(linked)].number == number)
        return index[static_cast<size_t>(linked)].row;
    // The scan runs from the end, so with number 7 indexed at rows 3 and 9 the result is row 9.
    for (size_t i = index.size(); i-- > 0;)
        if (index[i].number == number) return index[i].row;
    return -1;
}

} // namespace

// Maps by the current figure's kind: with rowToId true it maps a grid row to an identifier,
// otherwise an identifier to its row.
int TIDrawWin::MapPropertyRow(int value, bool rowToId) const {
    return arv::MapPropertyRow(doc_->CurrentKind(), value, rowToId);
}

void TIDrawWin::ShowProperties(bool force) {
    TGCollFigure& doc = *doc_;
    // The data grid is rebuilt only when it does not already have two columns, with at least one
    // row even when there are no titles.
    if (Datagrid.ColCount() != 2) {
        // Titles down column 0, the branch's values in column 1.
        Datagrid.SetColCount(2);
        Datagrid.SetFixedRows(0);
        Datagrid.SetRowCount(static_cast<int>(std::max<size_t>(DatagridTitles.size(), 1)));
        for (size_t r = 0; r < DatagridTitles.size(); ++r)
            Datagrid.SetCells(0, static_cast<int>(r), DatagridTitles[r]);
    }
    PropFilling = true;
    // The grid is enabled when forced, when the page is active, or when PagePropShow set the tag
    // to 1. The tag is cleared, so it counts for this fill only.
    GridProp.Enabled = force || PagePropActive || PagePropTag == 1;
    GridProp.HideEditor = true;
    PagePropTag = 0;

    const int32_t kind = doc.CurrentKind();
    BranchTableRow = -1;
    FromExtEnabled = false;
    StatusPanels[2].clear();
    // These defaults (grey font, no editing) hold for every figure. ShowBranchStatus changes them
    // only for a branch the table holds.
    DatagridFontColor = 0x808080;
    DatagridEditing = false;
    // Lines, polylines and arcs enable the data grid and the branch menu items. Any other kind
    // clears rows 0 to 15 of the grid's value column.
    const bool branchLike = kind == kKindLine || kind == kKindPolyLine || kind == kKindArc;
    DatagridEnabled = branchLike;
    if (!DatagridEnabled)
        for (int r = 0; r <= 15; ++r) Datagrid.SetCells(1, r, "");
    MResteNBrEnabled = MResetNENdEnabled = MRotateBrEnabled = MResetBranchEnabled = branchLike;

    TGCustomFigure* f = doc.CurrentFigure();
    if (f && GridProp.Enabled) GridProp.GoEditing = true;

    // Both lists grow to at least 19 entries and are never shrunk here.
    const size_t lists = std::max<size_t>(PropCaptions.size(), 19);
    PropCaptions.resize(lists);
    PropValues.resize(lists);
    // With no current figure, row 1 is cleared, the grid is disabled with two rows, and any open
    // edit ends without applying.
    if (!f) {
        PropCaptions[1].clear();
        PropValues[1].clear();
        GridProp.Enabled = false;
        GridProp.RowCount = 2;
        PropEditing = false;
    } else if (!PropertyRowsOfKind(kind).empty()) {
        GridProp.RowCount = PropertyRowCount(kind);
        for (int id : PropertyRowsOfKind(kind))
            PropCaptions[static_cast<size_t>(MapPropertyRow(id, false))] = PropertyCaption(id);
        auto set = [&](int id, std::string text) {
            PropValues[static_cast<size_t>(MapPropertyRow(id, false))] = std::move(text);
        };
        const int scheme = SchemeIndex();
        const auto& names = LineStyleNames();
        switch (kind) {
        case kKindLine:
        case kKindPolyLine: {
            // Lines and polylines are read as branches. A default-width flag shows the drawing's
            // WidthDefault instead of the branch's own width.
            auto& b = static_cast<TGBranch&>(*f);
            set(kPropType, NameAt(names, b.style));
            set(kPropName, b.name);
            set(kPropBranch, IntToStr(b.number));
            set(kPropBeginNode, IntToStr(b.beginNode));
            set(kPropEndNode, IntToStr(b.endNode));
            set(kPropWidth,
                IntToStr(DefaultWidthFlag(b) ? DrawingGlobals().WidthDefault : b.width));
            set(kPropColour, ColorToString(b.brush.colour));
            set(kPropCoords, RectText(b.box));
            set(kPropFlows, "");
            set(kPropPla, IntToStr(b.Caption(3).a));
            set(kPropStation, IntToStr(b.Caption(4).a));
            set(kPropMeasures, "");
            set(kPropArrow, "");
            set(kPropCalcData, "");
            set(kPropPhoto, b.image);
            set(kPropVisible, YesNo(b.schemeVisible[static_cast<size_t>(scheme)] == 1));
            set(kPropLayer, LayerName(doc, b.layer));
            // The table row has to be known before ShowBranchStatus, which chooses what it shows
            // by it.
            BranchTableRow = BranchTableRowOf(b);
            ShowBranchStatus(b);
            break;
        }
        case kKindText: {
            auto& t = static_cast<TGText&>(*f);
            set(kPropType, Ru("Надпись"));
            set(kPropText, t.content);
            set(kPropFont, Format(Ru("%dпт,%s"), {t.font.size, t.font.name}));
            set(kPropCoords, RectText(t.box));
            break;
        }
        // Size shows the picture's own size only when its own-size flag is set, otherwise the
        // drawing's symbol size.
        case kKindPicture: {
            auto& p = static_cast<TGPicture&>(*f);
            set(kPropType, NameAt(PictureKindNames(), p.style));
            set(kPropPictureName, p.text);
            set(kPropPictureNumber, IntToStr(p.value1));
            set(kPropPictureAngle, IntToStr(p.angleDegrees));
            set(kPropPictureSize, IntToStr(p.ownSizeFlag ? p.ownSize : doc.settings.symbolSize));
            set(kPropPictureDevice, NameAt(DeviceKindNames(), DeviceKindOf(p)));
            set(kPropBitmap, IntToStr(p.imageIndex));
            set(kPropOwnerBranch, IntToStr(p.extra));
            break;
        }
        case kKindSymbol: {
            auto& u = static_cast<TGUO&>(*f);
            set(kPropType, NameAt(SymbolKindNames(), u.style));
            set(kPropSymbolName, u.text);
            set(kPropSymbolNumber, IntToStr(u.value0));
            set(kPropSymbolAngle, IntToStr(u.angleDegrees));
            set(kPropSymbolSize, IntToStr(u.ownSizeFlag ? u.ownSize : doc.settings.symbolSize));
            set(kPropSymbolDevice, NameAt(SymbolDeviceKindNames(), DeviceKindOf(u)));
            set(kPropSymbolIcon, u.placed.name);
            set(kPropOwnerBranch, IntToStr(u.extra));
            break;
        }
        // Width and colour come from the layer only when the figure's flag says so and the layer
        // exists; otherwise they come from the figure.
        default: { // the shapes
            const TLayerRecord* layer =
                doc.layers.Exists(f->layer) ? &doc.layers.Layer(f->layer) : nullptr;
            set(kPropType, NameAt(names, f->style));
            set(kPropWidth, IntToStr(DefaultWidthFlag(*f) && layer ? layer->width : f->width));
            set(kPropColour,
                ColorToString(ColourFromLayerFlag(*f) && layer ? layer->colour : f->brush.colour));
            set(kPropOwnerBranch, IntToStr(f->extra));
            break;
        }
        }
        // For these kinds, any nonzero scheme mark shows as visible, whereas a branch must hold
        // exactly 1.
        if (kind != kKindLine && kind != kKindPolyLine) {
            set(kPropPhoto, f->image);
            set(kPropVisible, YesNo(f->schemeVisible[static_cast<size_t>(scheme)] != 0));
            set(kPropLayer, LayerName(doc, f->layer));
        }
    }
    // The grid's current value cell counts as entered: its identifier and
    // entry value belong to the rows just shown, not to the last figure's.
    if (f && GridProp.Col == 1) {
        // A row outside 1 to RowCount-1, row 0 included, is moved to row 1 before being entered.
        if (GridProp.Row < 1 || GridProp.Row >= GridProp.RowCount) GridProp.Row = 1;
        EnterPropCell(1, GridProp.Row);
    }
    PropFilling = false;
    if (propDialogs_) propDialogs_->PropGridChanged();
}

// Sets the status text and the current branch fields. Then it either clears the data grid and
// names the first missing number, or opens the grid for editing from the branch's table row.
void TIDrawWin::ShowBranchStatus(TGBranch& b) {
    NameStat = b.name + Ru(" (Ветвь ") + IntToStr(b.number) + Ru(" Нач.узел ") +
               IntToStr(b.beginNode) + Ru(" Кон.узел ") + IntToStr(b.endNode) + ")";
    CurrentBranchNumber = b.number;
    CurrentBranchName = b.name;
    CurrentBranchPlaPosition = b.Caption(3).a;
    const std::string missing = Ru(":не заданы!!!");
    if (BranchTableRow < 0) {
        FromExtEnabled = false;
        StatusPanels[2].clear();
        DatagridFontColor = 0x808080;
        DatagridEditing = false;
        // A branch the table does not hold has no data to show: neither the
        // heading row of the table nor the branch shown before.
        for (int r = 0; r < Datagrid.RowCount(); ++r) Datagrid.SetCells(1, r, "");
        // Only the first of branch number, begin node and end node that is below zero is reported.
        // With all three set, AddExtEnabled is raised.
        if (b.number < 0)
            StatusPanels[2] = Ru("Ветвь") + missing;
        else if (b.beginNode < 0)
            StatusPanels[2] = Ru("Узел1") + missing;
        else if (b.endNode < 0)
            StatusPanels[2] = Ru("Узел2") + missing;
        else
            AddExtEnabled = true;
        return;
    }
    DatagridFontColor = 0;
    DatagridEditing = true;
    FromExtEnabled = true;
    StatusPanels[2].clear();
    // A branch in the table is checked for its nodes only, not for its number.
    if (b.beginNode < 0)
        StatusPanels[2] = Ru("Узел1") + missing;
    else if (b.endNode < 0)
        StatusPanels[2] = Ru("Узел2") + missing;
    FillDatagridFromTable();
}

// Each table column becomes a data grid row: column c of the branch's table row goes to row c of
// the value column. The row count follows the table's column count. Nothing happens without a
// table or with row -1.
void TIDrawWin::FillDatagridFromTable() {
    if (!branchGrid_ || BranchTableRow < 0) return;
    const TModGrid& g = *branchGrid_;
    for (int c = 0; c < g.ColCount(); ++c) Datagrid.SetCells(1, c, g.Cells(c, BranchTableRow));
    Datagrid.SetRowCount(g.ColCount());
}

// The pressed state both refills the grid and decides whether panel 2 is shown.
void TIDrawWin::PropClick(bool down) {
    PropDown = down;
    ShowProperties(false);
    Panel2Visible = down;
    // The plan's new size comes back through FormResize once the panel is
    // laid out, which gives the document its view size and repaints.
}

// The tag of 1 makes the fill enable the grid, and ShowProperties clears the tag again.
void TIDrawWin::PagePropShow() {
    PagePropTag = 1;
    ShowProperties(true);
}

} // namespace arv
