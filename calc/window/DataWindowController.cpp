// Start-up, activation, close and the file commands of the data window.
#include "calc/window/DataWindowController.h"

#include "calc/files/SchemeImport.h"
#include "platform/Errors.h"

#include "calc/files/DataFiles.h"
#include "calc/files/NetworkDataText.h"
#include "calc/model/DecimalText.h"
#include "calc/model/TableRows.h"
#include "calc/window/NotAvailable.h"

#include "platform/Cp1251.h"
#include "platform/FileDoor.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Services.h"

#include <filesystem>
#include <memory>

namespace arv {

namespace {

std::string FullFileName(const std::string& name) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(NativePath(name), ec);
    return ec ? name : FromNativePath(p.lexically_normal());
}

void ShowWriteFailure(const std::string& fileName) {
    MessageBox(Ru("Не удалось записать файл ") + fileName, "", TMsgButtons::Ok, TMsgIcon::Error);
}

void EmptyReportTexts(TCalcContext& c) {
    c.PressureText.clear();
    c.PressureRowCount = 0;
    c.StabilityText.clear();
    c.StabilityTableText.clear();
    c.FireStabilityText.clear();
    c.DeviceStabilityText.clear();
    c.StabilityRowCount = 0;
    c.DeviceStabilityColCount = 0;
}

} // namespace

bool TActivationTracker::FocusMovedTo(TWindowKind kind) {
    switch (kind) {
    case ThisWindow: {
        bool back = awayInProgram_;
        awayInProgram_ = false;
        return back;
    }
    case ProgramWindow:
        awayInProgram_ = true;
        return false;
    case ModalDialog:
    case Outside:
        return false;
    }
    return false;
}

TDataWindowController::TCommand::~TCommand() {
    if (--w_.commandDepth_ > 0) return;
    w_.SyncPage();
    w_.FollowFanChart();
    // The plan's arrows and labels read what the run wrote, whichever
    // window started it.
    if (w_.calculated_) {
        w_.calculated_ = false;
        w_.reshown_ = false;
        DrawingHost().ResultsWritten();
    } else if (w_.reshown_) {
        w_.reshown_ = false;
        DrawingHost().FlowsReshown();
    }
    if (w_.view_) w_.view_->Refresh();
}

TDataWindowController::TDataWindowController(TNetworkTables& t, TCalcContext& c,
                                             TNasDlgModel& nasDlg)
    : Caption(Ru("Arvalen  Тальвер")), t_(t), c_(c), nasDlg_(nasDlg), dataSet_(t, c) {
    dataSet_.OnReplaced = [this] { AnnounceDataSet(); };
    StartProgram = [](const std::string& program, const std::vector<std::string>& args) {
        return StartDetached(program, args);
    };
    OpenDocument = [](const std::string& document) { return OpenWithDefaultProgram(document); };
    BuildMenus();
    t_.TablDan.OnDblClick = [this](TStringGridModel&) { TablDanDblClick(t_.TablDan); };
    t_.TablDanRev.OnDblClick = [this](TStringGridModel&) { TablDanDblClick(t_.TablDanRev); };
    t_.TablVen.OnDblClick = [this](TStringGridModel&) { TablVenDblClick(); };
    t_.TablVenRev.OnDblClick = [this](TStringGridModel&) { TablVenDblClick(); };
    // A typed number shows as its column shows numbers, "0.005" as "0,005",
    // where that keeps the number typed.
    for (TModGrid* g : {&t_.TablDan, &t_.TablDanRev})
        g->OnSetEditText = [](TStringGridModel& grid, int col, int row, const std::string& text) {
            const std::string formed = TypedNumberInColumnForm(col, text);
            if (formed != text) grid.SetCells(col, row, formed);
        };
    t_.TablDan.OnAcceptEditText = [](TStringGridModel& grid, int col, int row,
                                     const std::string& text) {
        return col > 2 || row < grid.FixedRows() || DrawingHost().BranchRowTyped(col, row, text);
    };
    t_.TablDan.OnAcceptRemoveRow = [](TModGrid& grid, int row) {
        return row < grid.FixedRows() || DrawingHost().BranchRowRemoving(row);
    };
}

TMenuItem* TDataWindowController::FindItem(std::string_view name) {
    for (TMenu& m : menus_)
        for (TMenuItem& i : m.Items)
            if (i.Name == name) return &i;
    return nullptr;
}

TMenu* TDataWindowController::FindMenu(std::string_view name) {
    for (TMenu& m : menus_)
        if (m.Name == name) return &m;
    return nullptr;
}

void TDataWindowController::FormCreate() {
    TCommand command(*this);
    BindToolButtons();
    c_.CalcOptions.SetDefaults();
    if (TMenuItem* save = FindItem("Dan_Save")) save->Enabled = false;

    t_.InitTables();
    ShowPage(PageNetwork);

    LoadSettings(SettingsFileName(), t_, c_.CalcOptions, settings_);
    int danHeight = 2 * t_.TablDan.FontSize();
    t_.TablDan.SetDefaultRowHeight(danHeight);
    t_.TablDavl.SetDefaultRowHeight(2 * t_.TablDavl.FontSize());
    for (TModGrid* g : {&t_.TablVen, &t_.TablDanRev, &t_.TablVenRev})
        g->SetDefaultRowHeight(danHeight);

    // The data set takes the drawing's name; without one it has none yet.
    // The untitled drawing of the first start has no file, and so no name.
    std::string drawing = DrawingHost().Untitled() ? "" : DrawingHost().CurrentFileName();
    CurrentDataFile() = TDataSet::FileOfSet(drawing, ".dan");
    ReportRtfFileName = TDataSet::FileOfSet(drawing, ".rtf");
    EmptyReportTexts(c_);

    if (!c_.NetworkDataText.empty())
        ParseNetworkDataText(c_.NetworkDataText, t_, c_);
    else if (!CurrentDataFile().empty() && FileExists(CurrentDataFile()))
        LoadNetworkData(CurrentDataFile(), t_, c_);

    DrawingHost().SetCalcGrids(&t_.TablDan, &t_.TablDavl);
    DrawingHost().IndexCalcDataGrids();
}

void TDataWindowController::FormActivate() {
    TCommand command(*this);
    std::string surface = DrawingHost().SurfaceNodeText();
    if (!surface.empty()) t_.UzPov = surface;
    if (SchemeBranchNumber > 0) {
        t_.GotoBranchRow(0, SchemeBranchNumber);
        SyncPage();
    }
    std::string type = StringReplaceAll(t_.TablDan.Cells(3, t_.TablDan.Row()), " ", "");
    if (type == Ru("В")) ShowPage(PageFans);
}

void TDataWindowController::FormClose() {
    // Said once: the settings would otherwise be lost without a word (a
    // program folder that cannot be written, say).
    std::vector<std::string> refused;
    settings_.CurrentDataFile = dataSet_.DataFile();
    if (!SaveSettings(SettingsFileName(), t_, c_.CalcOptions, settings_, nasDlg_, &refused)) {
        ShowWriteFailure(SettingsFileName());
        return;
    }
    // A file name may hold a line end; the file cannot.
    if (refused.empty()) return;
    std::string keys;
    for (const std::string& key : refused) keys += (keys.empty() ? "" : ", ") + key;
    MessageBox(Ru("Значения с переводом строки не записаны в файл настроек ") + SettingsFileName() +
                   ": " + keys,
               "", TMsgButtons::Ok, TMsgIcon::Warning);
}

void TDataWindowController::TakeInitialData() {
    if (!t_.TablID.Visible() || !t_.TablID.Modified) return;
    CopyTablIDIntoTablDan();
    ShowBranchTable(true);
    t_.TablDan.Modified = true;
}

bool TDataWindowController::SaveSideTablesNamed() {
    if (!SideTablesModified()) return true;
    if (!dataSet_.NameGiven() && !Dan_SaveAsClick()) return false;
    return SaveSideTables(CurrentDataFile());
}

bool TDataWindowController::AskSaveData() {
    // The routes a route window has not stored belong to this data set: they
    // are stored into it (and so asked about below) or given up first.
    if (!DrawingHost().AskSaveRoutes()) return false;
    // Asked by what a save would write, as the drawing window asks: an edit
    // that marks nothing (a consumer removed with F8) is lost all the same,
    // and a mark that changed nothing is no loss. A drawing host that keeps
    // no record of its file leaves it to the marks.
    const bool drawingDiffers =
        DrawingHost().KeepsFileRecord() ? DrawingHost().DrawingDiffersFromFile() : TablesModified();
    if (!drawingDiffers && !dataSet_.SideFilesDiffer()) return true;
    DialogAnswer =
        MessageBox(Ru("Сохранить данные?"), "", TMsgButtons::YesNoCancel, TMsgIcon::Warning);
    if (DialogAnswer == mrYes) {
        TakeInitialData();
        MarkUnsavedSideTables();
        // A save that failed stops the command rather than lose the data;
        // the side files take the name the save gave the data set.
        if ((TablesModified() || drawingDiffers || CurrentDataFile().empty()) && !Dan_SaveClick())
            return false;
        return SaveSideTablesNamed();
    }
    return DialogAnswer == mrNo;
}

bool TDataWindowController::DataFileReads(const std::string& fileName,
                                          const std::function<bool(const TNetworkTables&)>& check) {
    auto c = std::make_unique<TCalcContext>();
    TNetworkTables t(*c);
    bool read = false;
    {
        // What the lines hold is told by the read in place.
        TQuietThread quiet;
        read = LoadNetworkData(fileName, t, *c);
    }
    if (!read) {
        MessageBox(Ru("Не удалось прочитать файл ") + fileName, "", TMsgButtons::Ok,
                   TMsgIcon::Error);
        return false;
    }
    return !check || check(t);
}

void TDataWindowController::ShowBranchTable(bool showTablDan) {
    t_.TablDan.SetVisible(showTablDan);
    t_.TablID.SetVisible(!showTablDan);
}

void TDataWindowController::EmptyDataSet(TNewPurpose purpose) {
    // Every table of the previous data set, the reverse tables included.
    t_.EmptyAllTables();
    // Whatever fills the tables next, the announcement waits for the command.
    dataSet_.Replaced();
    ClearModified();
    for (TModGrid* g : {&t_.TablPotr, &t_.TablDan, &t_.TablVen, &t_.TablDavl}) g->SetFixedRows(2);
    t_.TablID.SetFont(t_.TablDan.FontName(), t_.TablDan.FontSize());
    DrawingHost().SetSurfaceNodeText("");
    t_.UzPov.clear();
    t_.NameSh.clear();
    t_.NameVar.clear();
    t_.NameVarAv.clear();
    // Reports of the previous data set must not be exported with the new one.
    for (TMemo* m : {&t_.MemoPotr, &t_.MemoDav, &t_.MemoUst}) m->Clear();
    EmptyReportTexts(c_);

    char tag = c_.CalcOptions[5];
    if (purpose == TNewPurpose::UserNew && (tag == 'H' || tag == 'R')) {
        t_.BuildTablID(tag);
        ShowBranchTable(false);
    } else {
        ShowBranchTable(true);
    }
}

bool TDataWindowController::Dan_NewClick(TNewPurpose purpose) {
    TCommand command(*this);
    if (!DrawingHost().AskSaveRoutes()) return false;
    // The stored PLA routes are the data set's, and go with it.
    if (purpose == TNewPurpose::UserNew && HoldsStoredRoutes(t_) &&
        MessageBox(Ru("Маршруты ПЛА, сохраненные в данных, будут удалены вместе с ними. "
                      "Продолжить?"),
                   "", TMsgButtons::YesNo, TMsgIcon::Warning) != mrYes)
        return false;
    if (!AskSaveData()) return false;
    EmptyDataSet(purpose);
    // New data are not the drawing's: they have no name until the user gives
    // one, and a save goes through Save As, never into the drawing shown.
    if (purpose == TNewPurpose::UserNew) NameDataSet("");
    return true;
}

void TDataWindowController::Dan_NewAsked(TNewPurpose purpose) {
    TCommand command(*this);
    EmptyDataSet(purpose);
}

bool TDataWindowController::Dan_SaveClick() {
    TCommand command(*this);
    // A name the user did not give (an import's) is only proposed.
    if (!dataSet_.NameGiven()) return Dan_SaveAsClick();
    if (!DrawingHost().Exists()) {
        ShowNotAvailable(Ru("Сохранить"));
        return false;
    }
    const std::string drawing = dataSet_.FileNamed(".grh");
    switch (DrawingHost().AskReplaceDrawingFile(drawing)) {
    case mrYes:
        break;
    case mrNo:
        return Dan_SaveAsClick();
    default:
        return false;
    }
    if (!DrawingHost().SaveDrawing(drawing)) return false;
    // The drawing goes by the name it was saved under, as the data do.
    if (DrawingHost().CurrentFileName() != drawing) DrawingHost().DrawingSavedAs(drawing);
    TablesSaved();
    return true;
}

void TDataWindowController::CopyTablIDIntoTablDan() {
    TModGrid& id = t_.TablID;
    TModGrid& dan = t_.TablDan;
    dan.BeginUpdate();
    dan.SetRowCount(id.RowCount());
    int resistance = c_.CalcOptions[5] == 'R' ? 3 : 6;
    for (int r = 0; r < id.RowCount(); ++r) {
        for (int col = 0; col < 3; ++col) dan.CopyCellFrom(id, col, r, col, r);
        dan.CopyCellFrom(id, resistance, r, 4, r);
    }
    dan.EndUpdate();
}

bool TDataWindowController::Dan_SaveAsClick() {
    TCommand command(*this);
    bool idShown = t_.TablID.Visible();
    const bool drawing = DrawingHost().Exists();
    // Without the initial data table only the drawing carries the data.
    if (!idShown && !drawing) {
        ShowNotAvailable(Ru("Сохранить как..."));
        return false;
    }
    // The dialog offers and asks about the file that is written: the
    // drawing that carries the data, or else the initial data.
    const char* ext = drawing ? ".grh" : ".id";
    TFileDialogRequest request;
    request.defaultExt = ext + 1;
    request.filter =
        drawing ? Ru("Файлы схем вентиляции (*.grh)|*.grh") : Ru("Начальные данные |*.id");
    request.overwritePrompt = true;
    request.fileName = dataSet_.FileNamed(ext);
    if (!SaveFileDialog(request)) return false;
    const std::string chosen = FullFileName(request.fileName);
    const std::string dataFile = TDataSet::FileOfSet(chosen, ".dan");
    // A name typed with another extension writes a file the dialog did not
    // show: it is named to the user first. The ".id" beside it is the side
    // file of the name agreed, asked about only over another file.
    for (const char* written : {ext, idShown && drawing ? ".id" : ""}) {
        const std::string name = *written ? TDataSet::FileOfSet(chosen, written) : "";
        if (name.empty() || name == chosen) continue;
        if (written == ext && !FileExists(name)) {
            if (MessageBox(Ru("Данные будут записаны в файл ") + name + Ru(". Записать?"), "",
                           TMsgButtons::YesNo, TMsgIcon::Question) != mrYes)
                return false;
            NoteFileKnown(name);
        } else if (AskReplaceFile(name) != mrYes) {
            return false;
        }
    }

    if (idShown) CopyTablIDIntoTablDan();
    NameDataSet(dataFile);
    if (idShown) {
        if (!dataSet_.WriteIdFile(dataSet_.FileNamed(".id"))) return false;
        ShowBranchTable(true);
    }
    if (drawing) {
        const std::string grh = TDataSet::FileOfSet(dataFile, ".grh");
        if (!DrawingHost().SaveDrawing(grh)) return false;
        // The drawing goes by the name it was saved under, as the data do.
        if (DrawingHost().CurrentFileName() != grh) DrawingHost().DrawingSavedAs(grh);
    }
    TablesSaved();
    return true;
}

bool TDataWindowController::ReplaceDrawing(const std::function<bool()>& load) {
    // The drawing window asks about everything of its drawing, the data too;
    // the data set tells that another came once the command ends.
    if (DrawingHost().Exists()) return DrawingHost().ReplaceDrawing(load);
    return AskSaveData() && load();
}

void TDataWindowController::AnnounceDataSet() {
    // No task's results are in the tables that came: the plan says so.
    DrawingHost().CalcResultsReplaced();
    NasDlgDataSetReplaced(nasDlg_, c_.CalcOptions);
    if (view_) view_->DataSetReplaced();
}

void TDataWindowController::NameDataSet(const std::string& dataFile) {
    TCommand command(*this);
    CurrentDataFile() = dataFile;
    Caption = dataFile.empty()
                  ? Ru("Arvalen  Тальвер")
                  : Ru("Arvalen  Тальвер    Расчетные данные              ") + dataFile;
}

void TDataWindowController::Dan_OpenClick() {
    TCommand command(*this);
    // Chosen first: nothing is asked or emptied for a cancelled dialog.
    TFileDialogRequest request;
    request.filter = Ru("Данные |*.dan");
    if (!OpenFileDialog(request)) return;
    const std::string dataFile = FullFileName(request.fileName);
    const std::string drawing = TDataSet::FileOfSet(dataFile, ".grh");
    ReplaceDrawing([&] {
        // The data first, read aside: a file that cannot be read leaves the
        // drawing and the data shown.
        if (!DataFileReads(dataFile)) return false;
        if (!DrawingHost().Exists()) {
            DrawingHost().SetCurrentFileName(drawing);
        } else if (!DrawingHost().LoadDrawing(drawing)) {
            // The damaged drawing was told of; the data come with an empty
            // plan under its name, which a save replaces only when asked.
            if (ISchemeHost* scheme = SchemeHost()) scheme->NewDrawing();
            DrawingHost().SetCurrentFileName(drawing);
        }
        EmptyDataSet(TNewPurpose::BeforeLoad);
        CurrentDataFile() = dataFile;
        LoadNetworkData(dataFile, t_, c_);
        WriteLastDataFileName(SettingsFileName(), dataFile);
        t_.TablDan.SetFixedRows(2);
        t_.TablVen.SetFixedRows(2);
        return true;
    });
}

void TDataWindowController::Tresk1Click() {
    TCommand command(*this);
    TFileDialogRequest request;
    request.filter = Ru("Данные экспорта из Tresk |*.tresk");
    if (!OpenFileDialog(request)) return;
    const std::string name = FullFileName(request.fileName);
    ReplaceDrawing([&] {
        // Read aside first: a file that cannot be read, or whose scheme
        // cannot be drawn, leaves the drawing shown and its data whole.
        auto drawable = [](const TNetworkTables& read) {
            try {
                FillBaseFromDataTables(read);
            } catch (const EConvertError& e) {
                BaseData().Clear();
                MessageBox(e.Message(), "", TMsgButtons::Ok, TMsgIcon::Error);
                return false;
            }
            return BaseDataBuildsAScheme();
        };
        if (!DataFileReads(name, drawable)) return false;
        EmptyDataSet(TNewPurpose::BeforeLoad);
        ISchemeHost* scheme = SchemeHost();
        if (scheme) scheme->NewDrawing();
        LoadNetworkData(name, t_, c_);
        CurrentDataFile() = TDataSet::FileOfSet(name, ".dan");
        for (TModGrid* g : {&t_.TablDan, &t_.TablVen, &t_.TablDavl}) g->SetFixedRows(2);
        FillBaseFromDataTables(t_);
        DrawingHost().SetCurrentFileName(dataSet_.FileNamed(".grh"));
        if (scheme) scheme->BuildSchemeFromBase();
        BaseData().Clear();
        return true;
    });
}

void TDataWindowController::Dan_OpenIDClick() {
    TCommand command(*this);
    if (!AskSaveData()) return;
    TFileDialogRequest request;
    request.filter = Ru("Начальные данные |*.id");
    if (!OpenFileDialog(request)) return;
    // A file that cannot be read leaves the tables as they are.
    if (!LoadIdsTable(request.fileName, t_, c_.CalcOptions)) return;
    t_.TablDan.ClearRowsFrom(FirstDataRow);
    t_.TablVen.ClearRowsFrom(FirstDataRow);
    ShowBranchTable(false);
    CurrentDataFile().clear();
    dataSet_.Replaced();
}

bool TDataWindowController::Dan_SaveRevClick() {
    TCommand command(*this);
    std::string name = dataSet_.FileNamed(".rev");
    // Written unasked only under the user's own name for it.
    if (!dataSet_.NameGiven() && !ProgramKnowsFile(name)) {
        TFileDialogRequest request;
        request.defaultExt = "rev";
        request.filter = Ru("Данные рев.реж.|*.rev|Все|*.*");
        request.overwritePrompt = true;
        request.fileName = name;
        if (!SaveFileDialog(request)) return false;
        CurrentDataFile() = TDataSet::FileOfSet(FullFileName(request.fileName), ".dan");
        name = dataSet_.FileNamed(".rev");
    }
    return dataSet_.WriteRevFile(name);
}

void TDataWindowController::Dan_CloseClick() {
    if (view_)
        view_->CloseWindow();
    else
        FormClose();
}

void TDataWindowController::Dan_BiblVenClick() {
    LibraryWindowHost(TLibraryWindow::Fans).ShowLibrary(false);
}

void TDataWindowController::Dan_BiblVUClick() {
    LibraryWindowHost(TLibraryWindow::Devices).ShowLibrary(false);
}

TDataWindowController& DataWindowController() {
    static TDataWindowController window(NetworkTables(), Calc(), NasDlg());
    return window;
}

} // namespace arv
