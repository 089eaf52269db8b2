// What the drawing document reads of the main window and asks of it. The
// window owns one TWindowState and implements IWindowHost; the document only
// reads and writes the state and calls the host. Without a window (tests, a
// console tool) the built-in host does nothing.
#pragma once

#include "document/FontRecord.h"
#include "document/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arv {

class TStringGridModel;
class TCanvas;

// The PLA marker that the window's timer blinks.
struct TBlinkMarker {
    TPoint world;
    TPoint screen;
    uint8_t ringKind = 0; // 0..2
    int32_t number = 0;
    int32_t innerColour = 0;
};

// One entry of the window's index of calculation branches.
struct TCalcBranchIndexEntry {
    int32_t number = 0;
    int32_t beginNode = 0;
    int32_t endNode = 0;
    int32_t row = 0; // row of the calculation grid
};

struct TTextSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

// The task the plan shows: the one whose results the calculation arrays
// hold. One for the program, read by the drawing (the fire and failure
// pictures), the main window (status panel, marks) and the route windows;
// only the drawing window's task path writes it (TIDrawWin::ShowTask), and
// every command that replaces the results goes through that path.
struct TShownTask {
    enum TKind : int32_t { None = 0, Normal = 1, DeviceFailure = 2, Fire = 3 };
    TKind Kind = None;
    // The branch on fire or of the failed device, and its name.
    int32_t Branch = 0;
    std::string BranchName;
    // The PLA position of the fire branch; below 1 when it has none.
    int32_t PlaPosition = 0;
    // The calculation arrays still hold this task's results; false for None.
    bool ResultsHeld = false;

    // 0 normal distribution or none, 2 device failure, 3 fire: the picture
    // the plan draws on the branch and the route windows' mode.
    int32_t Mode() const {
        return ResultsHeld && (Kind == DeviceFailure || Kind == Fire) ? int32_t(Kind) : 0;
    }
    // The status panel's text while the task holds the results ("" for
    // none), red for an emergency.
    std::string PanelText() const;
};

struct TWindowState {
    int32_t DrawMode = 0;      // 8 is the pan tool
    uint8_t QuickDrawFlag = 0; // set while scrolling and key-zooming
    uint8_t NavigatorDrawing = 0;
    uint8_t ShowRoute = 0;
    std::vector<int32_t> RouteBranches;
    TShownTask Task;
    int32_t BranchMarkColor = 255;
    // Checked states of the window's menu items. The two marks read the
    // arrays of the results shown: a change of the task clears them.
    bool FireVetvi = false;
    bool OpVetvi = false;
    bool MsxPLA = false;
    bool MOrientBr = false;
    bool MsxAll = false;
    int32_t BackColor = 0xFFFFFF;
    // The layer box: its items and chosen index (the layer of new figures).
    std::vector<std::string> LayerBoxItems;
    int32_t CurrentLayer = 0;
    // The second log list: "Нет " lines for pictures and symbols missing from
    // the libraries, and lines about symbol text that could not be read.
    std::vector<std::string> MissingLog;
    std::string PlaFolder;   // at most 255 bytes in a drawing
    std::string PhotoFolder; // at most 255 bytes in a drawing
    TBlinkMarker BlinkMarker;
    std::vector<TCalcBranchIndexEntry> CalcBranchIndex;
    // Grids of the window: the branch grid that branches are added to and
    // the calculation grid that flow labels read. Not owned.
    TStringGridModel* BranchGrid = nullptr;
    TStringGridModel* Datagrid = nullptr;
};

class IWindowHost {
public:
    virtual ~IWindowHost() = default;
    // The view menus and globals follow the scheme record (after a load).
    virtual void SyncViewMenus(int32_t /*schemeKind*/) {}
    // The page-format box goes back to its first entry after a zoom step.
    virtual void ResetPageFormatBox() {}
    // The off-screen drawing bitmap follows the drawing control's size.
    virtual void SizeDrawingBitmap() {}
    // The text of the legend-symbol editor; false when there is no editor.
    virtual bool SymbolEditorText(std::string& /*text*/) { return false; }
    // The layer box items in TWindowState were refilled.
    virtual void LayerBoxRefilled() {}
    // The blink timer starts (the marker is in TWindowState).
    virtual void EnableBlinkTimer() {}
    // The window's canvas, for measuring texts outside a drawing pass; null
    // when there is no window (texts then measure 0 x 0).
    virtual TCanvas* MeasuringCanvas() { return nullptr; }
};

TWindowState& WindowState();
IWindowHost& WindowHost();
// null puts the built-in host back.
void InstallWindowHost(IWindowHost* host);

} // namespace arv
