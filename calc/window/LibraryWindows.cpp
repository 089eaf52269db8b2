/*
 * The two library windows without their views: the base model keeps visibility, the OK button's
 * state and a baseline of what the library file holds, and the device and fan subclasses supply
 * the file name, caption, reading and what "Выбор" writes into the data window's tables. Each
 * library is set up once by FormCreate: the grid is prepared, settings are read, the font is taken
 * from a data table, the file is read, and NoteFileHolds then records that text as the baseline.
 * Unsaved compares the grid's file text with that baseline, and AskSave, CancelBtnClick and
 * SaveBtnClick build on it. Both libraries are function-local statics reached through
 * DeviceLibrary and FanLibrary.
 */
#include "calc/window/LibraryWindows.h"

#include "calc/files/Libraries.h"
#include "calc/files/Settings.h"
#include "calc/model/DecimalText.h"
#include "calc/model/NetworkTables.h"
#include "calc/window/DataWindowController.h"
#include "calc/window/FanChart.h"

#include "platform/Cp1251.h"
#include "platform/FileDoor.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Services.h"

#include <cmath>

namespace arv {

namespace {

// Only as many widths as ReadColumnWidths returns are applied; any column past them keeps its
// width.
void ReadColumnWidthsInto(const TIniFile& ini, std::string_view section, TModGrid& grid) {
    std::vector<int> widths = ReadColumnWidths(ini, section, grid.ColCount());
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) grid.SetColWidths(c, widths[c]);
}

// False both for text that is not a number and for an infinity or NaN, so the two-point fit never
// receives one.
bool CellNumber(const TModGrid& grid, int col, int row, double& v) {
    return TryCellToFloat(grid.Cells(col, row), v) && std::isfinite(v);
}

} // namespace

// The lambda captures this, so the model must stay at its address for the grid's life; both
// libraries are statics that never move.
TLibraryWindowModel::TLibraryWindowModel(std::string gridName) : Grid(std::move(gridName)) {
    // Keys already mark the grid; a text committed otherwise (a paste into
    // the cell editor) marks it too.
    Grid.OnSetEditText = [this](TStringGridModel&, int, int, const std::string&) {
        Grid.Modified = true;
    };
}

void TLibraryWindowModel::Notify() {
    if (Changed) Changed();
}

void TLibraryWindowModel::Show(bool okEnabled) {
    OkEnabled = okEnabled;
    Visible = true;
    // The name column first, whatever the window's size: without it no row
    // can be told from another.
    Grid.SetCurrent(Grid.FixedCols(), Grid.Row());
    Grid.SetLeftCol(Grid.FixedCols());
    Notify();
}

void TLibraryWindowModel::Hide() {
    Visible = false;
    Notify();
}

// Until NoteFileHolds first runs only the Modified mark counts; after it the texts are compared,
// so an edit typed back to the file's value is not unsaved.
bool TLibraryWindowModel::Unsaved() const {
    return noted_ ? LibraryFileText(Grid) != fileText_ : Grid.Modified;
}

void TLibraryWindowModel::NoteFileHolds() {
    fileText_ = LibraryFileText(Grid);
    noted_ = true;
    // The mark is cleared so the mark-based and the text-based answers agree after a read or a
    // save.
    Grid.Modified = false;
}

// Gives mrYes only when the save succeeded; a failed save becomes mrCancel, so callers keep the
// window or the program. Any answer other than yes or no counts as cancel.
int TLibraryWindowModel::AskSave() {
    // A key that changed no cell leaves nothing to save.
    if (!Unsaved()) {
        Grid.Modified = false;
        return mrNo;
    }
    const int answer = MessageBox(Ru("Сохранить изменения?"), Caption(), TMsgButtons::YesNoCancel,
                                  TMsgIcon::Warning);
    if (answer == mrYes) return SaveBtnClick() ? mrYes : mrCancel;
    return answer == mrNo ? mrNo : mrCancel;
}

void TLibraryWindowModel::CancelBtnClick() {
    // Read before AskSave, because a successful save makes Unsaved false; the file is read again
    // only when real edits were declined with "Нет".
    const bool modified = Unsaved();
    const int answer = AskSave();
    if (answer == mrCancel) return;
    // Declined edits go: the window shows the file again next time.
    if (modified && answer == mrNo) ReadAgain();
    Hide();
}

bool TLibraryWindowModel::AskSaveChanges() {
    return AskSave() != mrCancel;
}

void TLibraryWindowModel::ReadAgain() {
    // When the file cannot be read, the grid loses its data rows and that empty grid becomes the
    // baseline, so Unsaved is then false.
    if (!ReadLibrary()) Grid.ClearRowsFrom(FirstDataRow);
    NoteFileHolds();
}

bool TLibraryWindowModel::SaveBtnClick() {
    // A file laid there after the library was read is replaced only when
    // the user agrees.
    if (AskReplaceFile(FileName()) != mrYes) return false;
    std::string error;
    // On failure the baseline stays as it was, so the library still counts as unsaved. The error
    // text is added on a new line only when it is not empty.
    if (WriteLibraryFile(FileName(), Grid, &error)) {
        NoteFileHolds();
        return true;
    }
    MessageBox(Ru("Не удалось записать файл ") + FileName() + (error.empty() ? "" : "\r\n" + error),
               "", TMsgButtons::Ok, TMsgIcon::Error);
    return false;
}

bool AskSaveLibraries() {
    // Evaluated left to right with short-circuit: the fan library is asked only when the device
    // library's answer lets the program end.
    return DeviceLibrary().AskSaveChanges() && FanLibrary().AskSaveChanges();
}

std::string LibrariesState() {
    std::string state;
    for (const TLibraryWindowModel* library : {static_cast<TLibraryWindowModel*>(&DeviceLibrary()),
                                               static_cast<TLibraryWindowModel*>(&FanLibrary())})
        state += LibraryFileText(library->Grid) + (library->Unsaved() ? '1' : '0');
    return state;
}

std::vector<int> TLibraryHost::ColumnWidths() const {
    std::vector<int> widths;
    // One width per column, left to right.
    for (int c = 0; c < model_.Grid.ColCount(); ++c) widths.push_back(model_.Grid.ColWidths(c));
    return widths;
}

void TLibraryHost::SetGridFont(const TFontSpec& font) {
    model_.Grid.SetFont(font.Name, font.Size);
}

// The device library.

std::string TDeviceLibrary::FileName() const {
    return ProgramFile("RvVU.bib");
}

std::string TDeviceLibrary::Caption() const {
    return Ru("Библиотека вент. устройств");
}

void TDeviceLibrary::FormCreate(const TIniFile& ini, const TModGrid& fontSource) {
    // The order matters: widths from the settings go onto a prepared grid, and NoteFileHolds comes
    // last so the baseline is whatever the read left in the grid.
    PrepareLibraryGrid(Grid, TLibraryKind::Devices);
    ReadIniFileFBiblVU(ini);
    Grid.SetFont(fontSource.FontName(), fontSource.FontSize());
    ReadBiblVU();
    NoteFileHolds();
}

void TDeviceLibrary::ReadIniFileFBiblVU(const TIniFile& ini) {
    // The given place is used when the section holds no place of its own.
    Place = ReadWindowPlace(ini, "FBiblVU", {50, 50, 200, 200});
    ReadColumnWidthsInto(ini, "TablBiblVU", Grid);
}

bool TDeviceLibrary::ReadBiblVU() {
    return ReadLibraryFile(FileName(), Grid, TLibraryKind::Devices);
}

void TDeviceLibrary::OKBtnClick(TDataWindowController& w) {
    // The branch table of the page in view: the reverse-mode copy there.
    TModGrid& target = w.ActivePage() == PageReverse ? w.Tables().TablDanRev : w.Tables().TablDan;
    // Columns 4 and 8 take library column 1 and column 7 takes library column 2; any other column,
    // or a heading row in either grid, writes nothing, yet the window hides in every case. With
    // the branch table's cursor at column 7, row 3 and library row 2, cell (7, 3) gets library
    // cell (2, 2).
    const int libRow = Grid.Row();
    const int row = target.Row();
    int source = -1;
    switch (target.Col()) {
    case 4:
    case 8:
        source = 1;
        break;
    case 7:
        source = 2;
        break;
    }
    if (source >= 0 && libRow >= FirstDataRow && row >= FirstDataRow) {
        target.SetCells(target.Col(), row, Grid.Cells(source, libRow));
        target.Modified = true;
    }
    Hide();
}

// The fan library.

std::string TFanLibrary::FileName() const {
    return ProgramFile("rvVent.bib");
}

std::string TFanLibrary::Caption() const {
    return Ru("Библиотека вентиляторов");
}

void TFanLibrary::FormCreate(const TIniFile& ini, const TModGrid& fontSource,
                             TCalcOptions& options) {
    PrepareLibraryGrid(Grid, TLibraryKind::Fans);
    ReadIniFileFBiblVen(ini, options);
    Grid.SetFont(fontSource.FontName(), fontSource.FontSize());
    ReadBiblVen();
    NoteFileHolds();
}

void TFanLibrary::ReadIniFileFBiblVen(const TIniFile& ini, TCalcOptions& options) {
    // Only the first character of KolToch is stored in options[6], so "25" stores '2'; this is the
    // same option RasKoefBtnClick sets to '2'.
    std::string points = ini.ReadString("FBiblVen", "KolToch", "3");
    // An empty count keeps the three-point fit.
    options[6] = points.empty() ? '3' : points[0];
    Place = ReadWindowPlace(ini, "FBiblVen", {50, 50, 200, 200});
    ReadColumnWidthsInto(ini, "TablBiblVen", Grid);
}

bool TFanLibrary::ReadBiblVen() {
    return ReadLibraryFile(FileName(), Grid, TLibraryKind::Fans);
}

void TFanLibrary::OKBtnClick(TDataWindowController& w) {
    // Only the fan page and the reverse page have a target; on any other page the method returns
    // before Hide, so the window stays open.
    TModGrid* target = nullptr;
    if (w.ActivePage() == PageFans) target = &w.Tables().TablVen;
    if (w.ActivePage() == PageReverse) target = &w.Tables().TablVenRev;
    if (!target) return;
    FillFanRowFromLibrary(Grid, Grid.Row(), *target, target->Row());
    Hide();
}

void TFanLibrary::RasKoefBtnClick(TCalcOptions& options) {
    // The points come from columns 5 to 8 of the current library row. An unreadable point, equal
    // heads or a failed fit give a single message and change nothing; Q1 = 10, H1 = 100, Q2 = 20,
    // H2 = 100 stops at h1 == h2.
    const int row = Grid.Row();
    double q1 = 0, h1 = 0, q2 = 0, h2 = 0;
    TFanCurve curve;
    const bool read = row >= FirstDataRow && CellNumber(Grid, 5, row, q1) &&
                      CellNumber(Grid, 6, row, h1) && CellNumber(Grid, 7, row, q2) &&
                      CellNumber(Grid, 8, row, h2);
    if (!read || h1 == h2 || !FitFanCurveTwoPoints(q1, h1, q2, h2, curve)) {
        MessageBox(Ru("Неправильно заданы точки"), "", TMsgButtons::Cancel, TMsgIcon::Information);
        return;
    }
    // On success option 6 becomes '2', the coefficients go into columns 2 to 4 inside one update,
    // and the grid is marked so leaving the window asks about saving.
    options[6] = '2';
    Grid.BeginUpdate();
    Grid.SetCells(2, row, FanCoefAText(curve.A));
    Grid.SetCells(3, row, FanCoefBText(curve.B));
    Grid.SetCells(4, row, FanCoefCText(curve.C));
    Grid.Modified = true;
    Grid.EndUpdate();
}

void TFanLibrary::GrafikBtnClick() {
    const int row = Grid.Row();
    if (row < FirstDataRow) return;
    // No flow, depression or table row is set, so the chart shows the curve of the library row
    // without an operating point.
    TFanChartRequest r;
    r.TypeName = FanTypeName(Grid, row);
    r.BladeAngle = Grid.Cells(1, row);
    r.A = Grid.Cells(2, row);
    r.B = Grid.Cells(3, row);
    r.C = Grid.Cells(4, row);
    FanChartWindow().ShowChart(r);
}

bool TFanLibrary::ImportFile(const std::string& fileName) {
    std::string error;
    // On success the library file is written at once through SaveBtnClick, so its replace question
    // and failure message apply, and the result is the save's.
    if (!ImportFanLibraryFile(fileName, Grid, &error)) {
        MessageBox(error, "", TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    }
    return SaveBtnClick();
}

// A function-local static: built on the first call, one instance for the whole program.
TDeviceLibrary& DeviceLibrary() {
    static TDeviceLibrary library;
    return library;
}

TFanLibrary& FanLibrary() {
    static TFanLibrary library;
    return library;
}

} // namespace arv
