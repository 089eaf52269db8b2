/*
 * The drawing window's state and commands, kept apart from any real window: it owns the document
 * and the options dialog, and it installs itself as the window and scheme host. Start-up runs in
 * this order: read the settings file, name the drawing, set up fonts and libraries, load the
 * drawing, then apply the scheme it left. The view commands (keys, scroll bars, fit, resize)
 * change the document's scale and view rectangle, then repaint through the view if one is set. The
 * drawing's file name is kept in the data window's data set, so without a data window there is no
 * name. Scheme choices copy the records in DrawingGlobals into the menu checks and the document's
 * display.
 */
#include "app/DrawWin.h"
#include "app/Options.h"

#include "calc/files/ExchangeExport.h"
#include "document/ExchangePlan.h"

#include "calc/window/DataWindowController.h"
#include "document/Constants.h"
#include "document/DrawingGlobals.h"
#include "document/ImageLibrary.h"
#include "document/SymbolLibrary.h"
#include "platform/Cp1251.h"
#include "platform/FileDoor.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace arv {

namespace {

// The program-wide window that IDrawWin returns; only SetIDrawWin sets it, and the constructor
// does not.
TIDrawWin* drawWin = nullptr;

// Font size to world height by a fixed factor: size 10 gives 35.27, which rounds to 35.
int32_t WorldHeight(int size) {
    return RoundI(size * 3.527);
}

// One scroll step in world units for a step in pixels.
int StepUnits(int pixels, double scale) {
    // Example: 10 pixels at scale 0.5 give 10 * 0.2 / 0.5 = 4 units, and 100 pixels at scale 2
    // give 10 units.
    return RoundI(pixels * 0.2 / scale);
}

} // namespace

// The order matches the scheme numbers that SchemeClick takes, so the index of an item is its
// scheme.
const std::array<const char*, 5> kSchemeMenuItems{"MsxRasch", "MsxVent", "MsxPLA", "MsxPPog",
                                                  "MsxN4"};

TIDrawWin* IDrawWin() {
    return drawWin;
}

void SetIDrawWin(TIDrawWin* window) {
    drawWin = window;
}

// GDoc is pointed at this window's document; the destructor clears it only while it still points
// here.
TIDrawWin::TIDrawWin()
    : doc_(std::make_unique<TGCollFigure>()), option_(std::make_unique<TOption>(*this)) {
    GDoc = doc_.get();
    MsxPLA = false;
    DrawMode = 1;
    option_->FormCreate();
    // The label callback captures this; the window owns doc_, so the callback cannot outlive the
    // window it calls.
    doc_->OnDrawLabel = [this](TCanvas& dc, int32_t number, int32_t kind, int32_t position,
                               TLabelTextOut draw, TGCollFigure& doc) {
        return GetFigureLabel(dc, number, kind, position, draw, doc);
    };
    InstallWindowHost(this);
    InstallSchemeHost(this);
    // The exchange exports write the tables with what the plan adds to them.
    WriteTreskText = [this](const std::string& fileName) {
        // Without a data window there are no tables to write, so the export counts as not written.
        if (!dataWindow_) return false;
        arv::WriteTreskText(fileName, dataWindow_->Tables(), BuildExchangePlan(*doc_));
        // Success is read from the export's written flag after the call, not from a return value.
        return ExportWrittenFlag() != 0;
    };
    WriteVeltorText = [this](const std::string& fileName) {
        if (!dataWindow_) return false;
        arv::WriteVeltorText(fileName, dataWindow_->Tables(), BuildExchangePlan(*doc_));
        return ExportWrittenFlag() != 0;
    };
}

TIDrawWin::~TIDrawWin() {
    InstallWindowHost(nullptr);
    // The scheme host is cleared only while it is this window, so a host installed later stays
    // installed.
    if (SchemeHost() == this) InstallSchemeHost(nullptr);
    if (GDoc == doc_.get()) GDoc = nullptr;
    // The grid pointers in the window state are nulled so nothing reads them after this window is
    // gone.
    WindowState().BranchGrid = nullptr;
    WindowState().Datagrid = nullptr;
}

std::string ChooseDrawingFile(const std::vector<std::string>& args, const std::string& lastFile,
                              const std::string& programDir) {
    std::string name;
    // Only a non-empty first parameter counts: if it is empty, the last file is used whatever
    // follows.
    if (!args.empty() && !args[0].empty())
        for (const std::string& a : args) name += a + " ";
    else
        name = lastFile;
    // The blank after the last parameter is no part of the name.
    name = Trim(name);
    const std::string untitled = programDir + "untitled.grh";
    if (name.empty() || name == ".grh") return untitled;
    // Example: "C:\dir.x\plan" has its dot before the last separator, so it has no extension and
    // gives untitled.
    size_t sep = name.find_last_of("\\/:");
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return untitled;
    // The comparison is case-sensitive: "plan.GRH" gives untitled.grh in the program folder.
    if (Trim(name.substr(dot)) != ".grh") return untitled;
    return name;
}

int SegmentAngle(TPoint p, TPoint q) {
    double deg;
    // Equal x is handled apart; there, equal points give 90 because q.y < p.y is false. Example:
    // (0,0) to (1,1) gives 45.
    if (p.x != q.x)
        deg = std::atan2(static_cast<double>(q.y) - p.y, static_cast<double>(q.x) - p.x) * 180.0 /
              kPi;
    else
        deg = q.y < p.y ? -90.0 : 90.0;
    return RoundI(deg);
}

std::string ExtractPathPart(const std::string& path) {
    size_t sep = path.find_last_of("\\/");
    // Example: "C:\a\b.grh" gives "C:\a\"; a bare "b.grh" gives "".
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

void TIDrawWin::FormCreate(const std::vector<std::string>& args) {
    TGCollFigure& doc = *doc_;
    ViewChanged = false;
    ExportRendering = false;
    WindowState().ShowRoute = 0;
    // The globals are reset before the load, so the scheme kind applied at the end is the one the
    // loaded drawing sets, or 0.
    ResetDrawingGlobals();
    DrawingGlobals().SchemeKind = 0;
    doc.layers.Reset();

    ProgramDirPath = ProgramDir();
    IdrawIniPath = ProgramFile("Idraw.ini");
    ReadIdrawIni(IdrawIniPath, Settings);
    VGrid = Settings.Grid;
    MNameBr = Settings.Name;
    MNumBr = Settings.BranchN;
    MNumNd = Settings.NodeN;
    DrawingGlobals().DefLineColor = Settings.DefLineColor;
    WindowState().BackColor = Settings.BackColor;
    NameDrawing(Settings.LastFile, false);

    DatagridTitles.clear();
    for (const std::string& t : BranchColumnTitles()) DatagridTitles.push_back(t);

    // This replaces the last-file name set above with the command-line choice; both go nowhere
    // without a data window.
    NameDrawing(ChooseDrawingFile(args, Settings.LastFile, ProgramDirPath), false);
    // A drawing named on the command line or last time, not made yet, is the
    // user's name for it: Save writes it there.
    if (!Untitled() && !FileExists(CurrentFileName())) NoteFileKnown(CurrentFileName());
    ShowCaption();

    // Thirty property rows preset to "1"; row 0 holds the column titles.
    PropCaptions.assign(30, "1");
    PropValues.assign(30, "1");
    PropCaptions[0] = Ru("Свойство");
    PropValues[0] = Ru("Значение");

    doc.settings.fontSize1 = Settings.MainFontSize;
    // Each font size is kept twice: as set, and in world units for drawing.
    doc.settings.fontSize1Scaled = WorldHeight(Settings.MainFontSize);
    doc.settings.fontSize3 = Settings.BnFontSize;
    doc.settings.fontSize3Scaled = WorldHeight(Settings.BnFontSize);
    doc.settings.fontSize4 = Settings.ExtFontSize;
    doc.settings.fontSize4Scaled = WorldHeight(Settings.ExtFontSize);
    doc.nodes.nodeSize = Settings.NodeFontSize;
    doc.nodes.nodeSizeScaled = WorldHeight(Settings.NodeFontSize);
    // Library items that cannot be found are written to the window state's missing log, not
    // reported one by one.
    LoadImageLibrary(doc.images, ProgramDirPath, &WindowState().MissingLog);

    DrawMode = 1;
    doc.display.showNegative = Settings.Positiv ? 1 : 0;
    // The view size must be known before the visible list is built from it.
    doc.UpdateViewSize(PaintWidth, PaintHeight);
    doc.display.branchNumbers = MNumBr;
    doc.display.nodeNumbers = MNumNd;
    doc.display.branchNames = MNameBr;
    WindowState().MOrientBr = MOrientBr;
    doc.BuildVisibleList();

    LoadSymbolLibrary(doc.symbols, ProgramDirPath, &WindowState().MissingLog);
    // A drawing that cannot be read leaves an empty one, which has no file
    // yet: a save must not replace the file that failed.
    if (!LoadDrawing(CurrentFileName())) {
        NameDrawing(ProgramDirPath + "untitled.grh", false);
        FitDefaultView();
        ShowCaption();
    }

    // The layer box is filled from the loaded drawing's layers, and then the scheme it recorded is
    // applied.
    LayerBoxRefilled();
    SchemeClick(DrawingGlobals().SchemeKind);
}

void TIDrawWin::FormResize(int width, int height) {
    PaintWidth = width;
    PaintHeight = height;
    doc_->UpdateViewSize(width, height);
    // A drawing the user has not moved since it was fitted stays fitted.
    const TGCollFigure& doc = *doc_;
    // The doubles are compared exactly: any zoom or scroll by the user changes scale or centre and
    // ends the refitting.
    if (loadFit_.valid && doc.scale == loadFit_.scale && doc.centre == loadFit_.centre) {
        FitView(doc_->GetExtent());
        // The new fit is recorded so the next resize compares against it.
        loadFit_ = {true, doc.scale, doc.centre};
    }
    Repaint();
}

void TIDrawWin::FormActivate() {
    IndexCalcDataGrids();
    Repaint();
    LinkBranchesToCalcData();
    CheckSchemeOnReturn();
    ShowProperties(false);
}

void TIDrawWin::ScrollBy(int direction, int amount) {
    // The amount goes to the document as it is; scroll bars first convert pixels with StepUnits.
    doc_->Scroll(direction, amount);
    ViewChanged = true;
    Repaint();
}

void TIDrawWin::FormKeyDown(int key, bool numpad) {
    switch (key) {
    // Directions 1 to 4 are left, right, up and down, as the arrow keys here and the scroll bars
    // below use them.
    case VK_LEFT:
        return ScrollBy(1, 10);
    case VK_RIGHT:
        return ScrollBy(2, 10);
    case VK_UP:
        return ScrollBy(3, 10);
    case VK_DOWN:
        return ScrollBy(4, 10);
    case VK_ESCAPE:
        ASelectExecute();
        return;
    default:
        break;
    }
    // Plus and minus zoom only from the numeric pad; the main keyboard's are ignored.
    if (!numpad) return;
    if (key == '+')
        doc_->ZoomIn();
    else if (key == '-')
        doc_->ZoomOut();
    else
        return;
    ViewChanged = true;
    Repaint();
}

void TIDrawWin::ScrollBar1Scroll(int scrollCode, int& scrollPos) {
    // The thumb goes back to the middle each time, so every event is one relative step.
    scrollPos = 50;
    const double s = doc_->scale;
    switch (scrollCode) {
    case 0:
        doc_->Scroll(1, StepUnits(10, s));
        break;
    case 1:
        doc_->Scroll(2, StepUnits(10, s));
        break;
    case 2:
        // A page step is ten line steps: at scale 2 a line moves 1 world unit and a page 10.
        doc_->Scroll(1, StepUnits(100, s));
        break;
    case 3:
        doc_->Scroll(2, StepUnits(100, s));
        break;
    default:
        break;
    }
    Repaint();
    ViewChanged = true;
}

void TIDrawWin::ScrollBar2Scroll(int scrollCode, int& scrollPos) {
    scrollPos = 50;
    const double s = doc_->scale;
    switch (scrollCode) {
    case 0:
        doc_->Scroll(3, StepUnits(10, s));
        break;
    case 1:
        doc_->Scroll(4, StepUnits(10, s));
        break;
    case 2:
        doc_->Scroll(3, StepUnits(100, s));
        break;
    case 3:
        doc_->Scroll(4, StepUnits(100, s));
        break;
    default:
        break;
    }
    Repaint();
    ViewChanged = true;
}

void TIDrawWin::FitView(const TRect& e) {
    TGCollFigure& doc = *doc_;
    const int64_t w = static_cast<int64_t>(e.right) - e.left;
    // The widths are taken in 64 bits so extreme int32 coordinates cannot overflow the
    // subtraction; the top is the larger y.
    const int64_t h = static_cast<int64_t>(e.top) - e.bottom;
    // An empty drawing or a single point has no size to fit: the view stays.
    // A drawing of only horizontal (or only vertical) lines fits its length.
    if ((w <= 0 && h <= 0) || PaintWidth <= 0 || PaintHeight <= 0) return;
    // The 0.95 leaves a 5% margin. Example: an extent of 1000×500 in an area of 800×600 gives
    // min(0.76, 1.14) = 0.76.
    if (h <= 0)
        doc.scale = PaintWidth / static_cast<double>(w) * 0.95;
    else if (w <= 0)
        doc.scale = PaintHeight / static_cast<double>(h) * 0.95;
    else
        doc.scale = std::min(PaintWidth / static_cast<double>(w) * 0.95,
                             PaintHeight / static_cast<double>(h) * 0.95);
    // The hit tolerance is at least 5 world units, and 5 pixels' worth when zoomed out: scale 0.5
    // gives 10.
    doc.hitTolerance = std::max(5, RoundI(5.0 / doc.scale));
    doc.clientWidth = PaintWidth;
    doc.clientHeight = PaintHeight;
    const int32_t cx = HalfSum(e.left, e.right), cy = HalfSum(e.top, e.bottom);
    const int32_t hw = RoundI(PaintWidth / 2.0 / doc.scale);
    const int32_t hh = RoundI(PaintHeight / 2.0 / doc.scale);
    // The rectangle is centred on the extent, half the area on each side, with the top above the
    // centre.
    doc.SetViewRect({cx - hw, cy + hh, cx + hw, cy - hh});
}

void TIDrawWin::FitDefaultView() {
    // An invalid load fit stops later resizes from refitting this default view.
    loadFit_.valid = false;
    doc_->scale = -std::abs(doc_->scale);
    doc_->clientWidth = PaintWidth;
    doc_->clientHeight = PaintHeight;
    doc_->ZoomToRect({-500, 250, 500, -250});
}

void TIDrawWin::ViewAllClick() {
    TRect e = doc_->GetExtent();
    // An all-empty extent, as for a drawing with nothing in it, leaves the view as it is.
    if (e == TRect{}) return;
    FitView(e);
    Repaint();
}

void TIDrawWin::Timer1Timer() {
    // Each tick swaps between the two colours; this repaints through the view without updating the
    // status text.
    MarkerColor = MarkerColor == 0x0000FF ? 0xFFFFFF : 0x0000FF;
    if (view_) view_->RedrawPlan();
}

void TIDrawWin::EnableBlinkTimer() {
    const TBlinkMarker& m = WindowState().BlinkMarker;
    MarkerPoint = m.world;
    MarkerNumber = m.number;
    MarkerKind = m.ringKind;
    // The marker blinks until a mouse press on the plan clears TimerEnabled.
    TimerEnabled = true;
}

void TIDrawWin::RedrawPlan() {
    Repaint();
}

void TIDrawWin::Repaint() {
    // Panel 1 shows the scale as a percentage: 0.76 gives "76%".
    StatusPanels[1] = IntToStr(RoundI(doc_->scale * 100)) + "%";
    // Cleared here and set by RedrawMoving, so the flag tells whether the last paint was a drag
    // step.
    Edit.MovingShown = false;
    if (view_) view_->RedrawPlan();
}

void TIDrawWin::RedrawMoving(const TDrawPart& moving) {
    StatusPanels[1] = IntToStr(RoundI(doc_->scale * 100)) + "%";
    Edit.MovingShown = true;
    if (view_) view_->RedrawMoving(moving);
}

void TIDrawWin::ShowCaption() {
    Caption = "Arvalen " + CurrentFileName();
}

void TIDrawWin::SetCurrentFileName(const std::string& fileName) {
    NameDrawing(fileName, false);
    ShowCaption();
}

std::string TIDrawWin::CurrentFileName() const {
    return dataWindow_ ? dataWindow_->DataSet().DrawingFile() : "";
}

void TIDrawWin::NameDrawing(const std::string& fileName, bool holdsDrawing) {
    if (dataWindow_) dataWindow_->DataSet().NameDrawing(fileName, holdsDrawing);
}

void TIDrawWin::LayerBoxRefilled() {
    LayerBoxItems.clear();
    for (const TLayerRecord& l : doc_->layers.Records()) LayerBoxItems.push_back(l.name);
    // The box is set back to the first layer and mirrored into the window state, which the
    // document side reads.
    LayerBoxIndex = 0;
    WindowState().LayerBoxItems = LayerBoxItems;
    WindowState().CurrentLayer = 0;
}

void TIDrawWin::SchemeClick(int scheme) {
    // An out-of-range scheme falls back to scheme 0.
    if (scheme < 0 || scheme >= kSchemeCount) scheme = 0;
    // The kind is set before SyncViewMenus, which reads it for the panel text.
    DrawingGlobals().SchemeKind = scheme;
    option_->TabSheet1Caption = SchemeKindNames()[scheme];
    SyncViewMenus(scheme);
    TWindowState& ws = WindowState();
    ws.MsxAll = false;
    ClearBranchMarks();
    // The PLA scheme's item is also the PLA-position switch: choosing the
    // scheme checks it and shows the positions; another scheme unchecks it.
    SetMsxPla(scheme == 2);
    if (scheme == 2) doc_->display.caption[3] = 1;
    PanelSost = SchemeKindNames()[scheme];
    // The visible list is rebuilt after the display flags change, and only then is the change
    // signalled and the plan repainted.
    doc_->BuildVisibleList();
    doc_->DoChange();
    Repaint();
}

bool TIDrawWin::SchemeChecked(int scheme) const {
    return !WindowState().MsxAll && DrawingGlobals().SchemeKind == scheme;
}

std::string TIDrawWin::SchemePanelText() const {
    if (WindowState().MsxAll) return Ru("Все объекты");
    // The clamp keeps an out-of-range stored kind from indexing past the names.
    return SchemeKindNames()[std::clamp(DrawingGlobals().SchemeKind, 0, kSchemeCount - 1)];
}

void TIDrawWin::SetMsxPla(bool checked) {
    // The check is also the plan's PLA view: branches take the colours of
    // their PLA positions, those without one the background.
    MsxPLA = checked;
}

void TIDrawWin::SyncViewMenus(int32_t schemeKind) {
    if (schemeKind < 0 || schemeKind >= kSchemeCount) schemeKind = 0;
    // The document takes the record's defaults, display switches and, for
    // drawings that keep them, every figure's attributes of the scheme.
    doc_->ApplySchemeRecord(schemeKind);
    const TSchemeRecord& r = DrawingGlobals().SchemeViewFlags[schemeKind];
    // The menu checks take the record's show flags, one per show index.
    MNumBr = r.show[kShowBranchNumbers];
    MNumNd = r.show[kShowNodeNumbers];
    MNameBr = r.show[kShowBranchNames];
    MQData = r.show[kShowAirFlows];
    MArrowQ = r.show[kShowFlowArrows];
    MDAVL = r.show[kShowNodePressures];
    MPrData = r.show[kShowCalcData];
    SetMsxPla(r.show[kShowPlaPositions] != 0);
    const int32_t current = DrawingGlobals().SchemeKind;
    PanelSost = SchemeKindNames()[current >= 0 && current < kSchemeCount ? current : 0];
    doc_->ApplyLayerStyles();
}

void TIDrawWin::StoreSchemeOptions(int scheme, const TSchemeOptionsState& d) {
    if (scheme < 0 || scheme >= kSchemeCount) return;
    TSchemeRecord& r = DrawingGlobals().SchemeViewFlags[scheme];
    // The style is stored one-based: item 0 is kept as 1; LoadSchemeOptions subtracts it again.
    r.style = static_cast<uint8_t>(d.LineTypeIndex + 1);
    r.lineColor = d.ColorLine;
    r.width = d.UpDownWidth;
    for (int i = 0; i < 8; ++i) r.show[i] = d.ShowChecks[i] ? 1 : 0;
    // Layers beyond the twelfth have no place in the record.
    for (int i = 0; i < kSchemeLayerCount && i < static_cast<int>(d.LayerChecks.size()); ++i)
        r.layers[i] = d.LayerChecks[i] ? 1 : 0;
    r.penWidth = d.UpDownPenWidth;
}

void TIDrawWin::LoadSchemeOptions(int scheme, TSchemeOptionsState& d) const {
    if (scheme < 0 || scheme >= kSchemeCount) return;
    const TSchemeRecord& r = DrawingGlobals().SchemeViewFlags[scheme];
    // A stored style of 0 also maps to item 0.
    d.LineTypeIndex = std::max(0, r.style - 1);
    d.ColorLine = r.lineColor;
    d.UpDownWidth = r.width;
    for (int i = 0; i < 8; ++i) d.ShowChecks[i] = r.show[i] != 0;
    const int layers = doc_->layers.Count();
    // One check per document layer; layers beyond the record's capacity stay unchecked.
    d.LayerChecks.assign(layers, false);
    for (int i = 0; i < layers && i < kSchemeLayerCount; ++i) d.LayerChecks[i] = r.layers[i] != 0;
    d.UpDownPenWidth = r.penWidth;
    // The layer fields are filled only when the chosen layer exists; otherwise the dialog's values
    // stay as they were.
    if (doc_->layers.Exists(d.ComboBoxLajer)) {
        const TLayerRecord& l = doc_->layers.Layer(d.ComboBoxLajer);
        d.Edit7 = l.name;
        d.ComboLineType = l.style;
        d.UpDown3 = l.width;
        d.UpDown5 = l.penWidth;
        d.ColorLineLajer = l.colour;
    }
}

bool TIDrawWin::CentreOnBranch(int number) {
    // An unknown number moves nothing and reports false.
    if (!doc_->HasBranchNumber(number)) return false;
    // As "Найти ветвь" does: on the figure's reference point.
    CentreOnCurrentFigure();
    doc_->DoChange();
    Repaint();
    return true;
}

void TIDrawWin::ShowAndBringToFront() {
    // Without a view this does nothing.
    if (view_) view_->ShowWindow();
}

} // namespace arv
