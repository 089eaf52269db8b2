// Editing in the property grid: entering and leaving value cells, what the
// in-place editor may take, and typed values applied to the current figure.
#include "app/DrawWin.h"

#include "document/Branch.h"
#include "document/Constants.h"
#include "document/DrawingGlobals.h"
#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/Services.h"

namespace arv {

namespace {

// Lists the property identifiers whose values are whole numbers; ApplyPropertyValue trims only
// their text, since the masked editor pads unfilled places with blanks.
bool IsIntegerId(int id) {
    switch (id) {
    case kPropBranch:
    case kPropBeginNode:
    case kPropEndNode:
    case kPropWidth:
    case kPropPla:
    case kPropStation:
    case kPropSymbolAngle:
    case kPropPictureNumber:
    case kPropPictureAngle:
    case kPropPictureSize:
    case kPropSymbolNumber:
    case kPropSymbolSize:
    case kPropOwnerBranch:
        return true;
    default:
        return false;
    }
}

} // namespace

// Column 0 holds the captions and is never selectable. Moving to a different cell first leaves the
// old cell and then enters the new one, so the entry value and identifier follow the new row.
// Selecting the same cell again keeps the entry value taken when it was first entered.
void TIDrawWin::GridPropSelectCell(int col, int row, bool& canSelect) {
    if (col == 0) {
        canSelect = false;
        return;
    }
    if (col != GridProp.Col || row != GridProp.Row) {
        LeavePropCell(GridProp.Col, GridProp.Row);
        EnterPropCell(col, row);
    }
    canSelect = true;
}

// The position is always recorded, but only column 1 starts editing. It keeps the row's value as
// entered (empty for a row outside the list), which ApplyPropertyValue compares against. It also
// caches the row's identifier, which GridPropAcceptEditKey switches on.
void TIDrawWin::EnterPropCell(int col, int row) {
    PropCol = col;
    PropRow = row;
    if (col != 1) return;
    PropEntryValue = row >= 0 && row < static_cast<int>(PropValues.size())
                         ? PropValues[static_cast<size_t>(row)]
                         : std::string();
    PropEditing = true;
    PropCurrentId = MapPropertyRow(row, true);
}

// Does nothing when no edit is open, so leaving twice notifies the dialogs once.
void TIDrawWin::LeavePropCell(int /*col*/, int /*row*/) {
    if (!PropEditing) return;
    // The grid repaints the left cell when it is told the state changed.
    PropEditing = false;
    if (propDialogs_) propDialogs_->PropGridChanged();
}

// Records which cell the in-place editor was opened for, so GridPropSetEditText can tell whether
// later text belongs to the entered cell.
void TIDrawWin::GridPropGetEditText(int col, int row, std::string& text) {
    PropEditCol = col;
    PropEditRow = row;
    text = row >= 0 && row < static_cast<int>(PropValues.size())
               ? PropValues[static_cast<size_t>(row)]
               : std::string();
}

// Text is kept only while the editor's cell is the entered cell and the callback names that same
// cell. Without these checks, text from an editor opened on another cell would overwrite the value
// of the row now entered.
void TIDrawWin::GridPropSetEditText(int col, int row, const std::string& text) {
    if (!PropEditing || PropEditCol != PropCol || PropEditRow != PropRow) return;
    if (col != PropEditCol || row != PropEditRow) return;
    if (row >= 0 && row < static_cast<int>(PropValues.size()))
        PropValues[static_cast<size_t>(row)] = text;
}

// Only Enter applies the value; any other key passes through unchanged.
void TIDrawWin::GridPropKeyPress(char& key) {
    if (key == '\r') ApplyPropertyValue();
}

// Branch and node numbers get a mask with five digit places, and width, PLA and station get one
// with three. The name has no mask, and any other identifier leaves the mask as the grid passed
// it.
void TIDrawWin::GridPropGetEditMask(int /*col*/, int row, std::string& mask) {
    switch (MapPropertyRow(row, true)) {
    case kPropBranch:
    case kPropBeginNode:
    case kPropEndNode:
        mask = "99999;0; ";
        break;
    case kPropWidth:
    case kPropPla:
    case kPropStation:
        mask = "999;0; ";
        break;
    case kPropName:
        mask.clear();
        break;
    default:
        break;
    }
}

// PropCurrentId comes from EnterPropCell. The listed identifiers refuse every key, and every other
// identifier accepts any key.
bool TIDrawWin::GridPropAcceptEditKey(char /*key*/) const {
    switch (PropCurrentId) {
    case kPropType:
    case kPropColour:
    case kPropCoords:
    case kPropFont:
    case kPropBitmap:
    case kPropSymbolIcon:
    // Set through the caption's menu or file dialog only: Enter applies
    // nothing typed there, so a key is refused rather than dropped later.
    case kPropFlows:
    case kPropMeasures:
    case kPropArrow:
    case kPropPictureDevice:
    case kPropSymbolDevice:
    case kPropCalcData:
    case kPropPhoto:
    case kPropVisible:
    case kPropLayer:
        return false;
    default:
        return true;
    }
}

// Column 0 reads the captions and any other column reads the values. A row below zero or beyond
// the list gives empty text. The bitmap row's value cell shows empty text whatever the list holds.
std::string TIDrawWin::GridPropCellText(int col, int row) const {
    if (row < 0) return {};
    const auto& list = col == 0 ? PropCaptions : PropValues;
    if (row >= static_cast<int>(list.size())) return {};
    if (col == 1 && MapPropertyRow(row, true) == kPropBitmap) return {};
    return list[static_cast<size_t>(row)];
}

// Applies the entered row's text to the current figure. It is skipped while ShowProperties is
// filling the lists, so the fill's own writes are never applied as edits.
void TIDrawWin::ApplyPropertyValue() {
    if (PropFilling) return;
    TGCollFigure& doc = *doc_;
    const int row = GridProp.Row;
    if (row < 0 || row >= static_cast<int>(PropValues.size())) return;
    const int id = MapPropertyRow(row, true);
    const std::string value = PropValues[static_cast<size_t>(row)];
    // An unchanged value is ignored, except for PLA and picture angle, which are applied even when
    // the text equals the value on entry.
    if (id != kPropPla && id != kPropPictureAngle && value == PropEntryValue) return;
    TGCustomFigure* f = doc.CurrentFigure();
    if (!f) return;
    // The masked editor leaves blanks in unfilled places.
    const std::string text = IsIntegerId(id) ? Trim(value) : value;
    std::string message;
    // Shows the message that ApplyPropertyEdit left when it refused the value.
    auto refuse = [&] {
        // The user's own "No" is no error: the same words, told as information.
        const bool cancelled = message == DrawingMessages().userCancelled;
        MessageBox(message, "", TMsgButtons::Ok,
                   cancelled ? TMsgIcon::Information : TMsgIcon::Error);
    };
    // Width and PLA edits are copied to the group only when DrawMode is 25 and the group list is
    // not empty.
    const bool groupTool = DrawMode == 25 && !doc.groupList.empty();
    switch (id) {
    case kPropType:
        // Only line kinds take a typed style. The text is matched against style names 1 to 4, and
        // with no match the style stays as it was. The row is then rewritten from the style's name
        // (empty outside 0..8), so unknown text is replaced by the current style's name.
        if (f->kind == kKindLine || f->kind == kKindALine) {
            const auto& names = LineStyleNames();
            for (int32_t i = 1; i <= 4; ++i)
                if (text == names[static_cast<size_t>(i)]) f->style = i;
            // Drawn as the same choice from the row's menu draws it.
            ApplyStyleAttributes(*f, kAfterTypeChoice);
            PropValues[static_cast<size_t>(row)] =
                f->style >= 0 && f->style < 9 ? names[static_cast<size_t>(f->style)] : "";
            DrawingModified = true;
        }
        break;
    case kPropName:
    case kPropBranch:
    case kPropBeginNode:
    case kPropEndNode: {
        // For a figure that is not a branch, b is null and the value before counts as 0.
        auto* b = f->IsBranch() ? static_cast<TGBranch*>(f) : nullptr;
        const bool endRow = id == kPropBeginNode || id == kPropEndNode;
        const int32_t before = !b                     ? 0
                               : id == kPropBranch    ? b->number
                               : id == kPropBeginNode ? b->beginNode
                                                      : b->endNode;
        int32_t n = 0;
        // The other node standing at the end's point (a shaft's other end)
        // takes this branch's end alone; a free number renumbers the node.
        if (b && endRow && TryStrToInt(text, n) &&
            MoveEndToNodeThere(*b, id == kPropBeginNode, n)) {
            DrawingModified = true;
            Datagrid.SetCells(1, id == kPropBeginNode ? 1 : 2, text);
            IndexCalcDataGrids();
            LinkBranchesToCalcData();
        } else if (doc.ApplyPropertyEdit(id, text, message)) {
            DrawingModified = true;
            // A changed number is followed through, for example 12 becoming 15 calls
            // FollowBranchRenumber(12, 15).
            if (id == kPropBranch) {
                if (b->number != before) FollowBranchRenumber(before, b->number);
                // The number may have added a table row: index and link again.
                IndexCalcDataGrids();
                LinkBranchesToCalcData();
            } else if (endRow) {
                Datagrid.SetCells(1, id == kPropBeginNode ? 1 : 2, text);
                const int32_t after = id == kPropBeginNode ? b->beginNode : b->endNode;
                if (after != before) FollowNodeRenumber(before, after);
                IndexCalcDataGrids();
            }
        } else {
            refuse();
        }
        break;
    }
    case kPropWidth:
        if (doc.ApplyPropertyEdit(id, text, message)) {
            // A typed width clears the default-width flag, so ShowProperties shows the figure's
            // own width from then on rather than WidthDefault.
            SetDefaultWidthFlag(*f, false);
            DrawingModified = true;
            if (groupTool) CopyToGroup(kPropWidth);
        } else {
            refuse();
        }
        break;
    case kPropPla:
        if (doc.ApplyPropertyEdit(id, text, message)) {
            DrawingModified = true;
            if (groupTool) CopyPlaToGroup(TPlaCopy::Number);
        } else {
            refuse();
        }
        break;
    case kPropStation:
    case kPropText:
    case kPropPictureName:
    case kPropSymbolAngle:
    case kPropSymbolName:
    case kPropPictureNumber:
    case kPropPictureAngle:
    case kPropPictureSize:
    case kPropSymbolNumber:
    case kPropSymbolSize:
    case kPropOwnerBranch:
        if (doc.ApplyPropertyEdit(id, text, message))
            DrawingModified = true;
        else
            refuse();
        break;
    // Identifiers without a case here, such as colour or coordinates, take no typed value.
    default:
        break;
    }
    // Whether the edit was applied, refused or ignored, the grid is refilled from the figure, so
    // refused text is replaced by the figure's value. Because ShowProperties enters the cell
    // again, the entry value becomes the value now shown.
    if (doc.CurrentFigure()) {
        doc.StoreShownAttrs(*doc.CurrentFigure());
        ShowProperties(false);
    }
    Repaint();
}

} // namespace arv
