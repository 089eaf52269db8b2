// The data window's table and service commands: pages, double clicks, the
// fixed column, column search, sort, the way to the drawing, outside
// programs and the export checks.
#include "calc/window/DataWindowController.h"

#include "calc/engine/DraughtCalculations.h"
#include "calc/engine/NaturalDistribution.h"
#include "calc/engine/OptimalDistribution.h"
#include "calc/model/DecimalText.h"
#include "calc/model/TableSort.h"
#include "calc/window/DraughtWindows.h"
#include "calc/window/FieldDialog.h"
#include "calc/window/NotAvailable.h"

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Services.h"

namespace arv {

namespace {

// Desktop calculators, tried in this order.
const char* const kCalculators[] = {"gnome-calculator", "kcalc",         "mate-calc",
                                    "galculator",       "qalculate-gtk", "xcalc"};

void ShowInformation(const char* utf8) {
    MessageBox(Ru(utf8), "", TMsgButtons::Ok, TMsgIcon::Information);
}

} // namespace

// Returns the next row whose cell in column col equals text, or -1. The search runs from the row
// after fromRow to the end, then wraps from the first data row up to fromRow itself. Example: with
// fromRow 5 and 10 rows, rows 6 to 9 are checked, then FirstDataRow to 5. Both the typed text and
// each cell go through ToCommaDecimal, so they compare in the same form.
int FindInColumn(const TModGrid& grid, int col, int fromRow, std::string_view text) {
    std::string wanted = ToCommaDecimal(text);
    auto matches = [&](int r) { return ToCommaDecimal(grid.Cells(col, r)) == wanted; };
    // std::max keeps the first pass off the heading rows when fromRow is among them or is -1.
    for (int r = std::max(fromRow + 1, FirstDataRow); r < grid.RowCount(); ++r)
        if (matches(r)) return r;
    // The current row is checked last, so it is found only when no other row matches.
    for (int r = FirstDataRow; r <= fromRow && r < grid.RowCount(); ++r)
        if (matches(r)) return r;
    return -1;
}

void TDataWindowController::Rasc_ERClick() {
    // The command's end refreshes the page and the fan chart, and with calculated_ set tells the
    // drawing that results were written.
    TCommand command(*this);
    calculated_ = true;
    arv::Rasc_ERClick(t_, c_);
}

void TDataWindowController::Rasc_ORClick() {
    TCommand command(*this);
    calculated_ = true;
    // Only the runs that copy the drawing first set the hourglass here.
    SetScreenCursor(TCursor::HourGlass);
    KeepCopyBeforeRun();
    arv::Rasc_ORClick(t_, c_);
}

void TDataWindowController::Rasc_IRClick() {
    TCommand command(*this);
    calculated_ = true;
    SetScreenCursor(TCursor::HourGlass);
    KeepCopyBeforeRun();
    arv::Rasc_IRClick(t_, c_);
}

// Names the program's copy of the drawing: the temporary folder plus the drawing's file name, or
// "untitled.grh" when the drawing has none. With no temporary folder the name is empty, and
// KeepCopyBeforeRun writes nothing.
std::string TDataWindowController::RunCopyFile() const {
    const std::string folder = ProgramTempFolder();
    if (folder.empty()) return {};
    const std::string drawing = ExtractFileName(DrawingHost().CurrentFileName());
    return folder + (drawing.empty() ? std::string("untitled.grh") : drawing);
}

void TDataWindowController::KeepCopyBeforeRun() {
    // The runs of unbounded length keep the data first, into a copy of the
    // program's own: the user's drawing file holds only what he saved.
    if (!DrawingHost().Exists()) return;
    if (const std::string copy = RunCopyFile(); !copy.empty()) DrawingHost().WriteDrawingCopy(copy);
}

void TDataWindowController::Rasc_ETClick() {
    TCommand command(*this);
    calculated_ = true;
    arv::Rasc_ETClick(t_, c_);
}

void TDataWindowController::Rasc_TDClick() {
    TCommand command(*this);
    calculated_ = true;
    arv::Rasc_TDClick(t_, c_);
}

void TDataWindowController::Rasc_SoprClick() {
    TCommand command(*this);
    calculated_ = true;
    arv::Rasc_SoprClick(t_, c_);
}

void TDataWindowController::Rasc_OknoClick() {
    // Opening the window runs no calculation, so calculated_ is left as it was.
    TCommand command(*this);
    arv::Rasc_OknoClick();
}

void TDataWindowController::ShowPage(int page) {
    // Catching up first means a page the tables switched to on their own is left properly before
    // the comparison.
    SyncPage();
    if (page == shownPage_) return;
    LeavePage(shownPage_);
    // The shown page and the tables' active page are set together, so SyncPage finds nothing to
    // catch up on afterwards.
    shownPage_ = t_.ActivePage = page;
}

void TDataWindowController::SyncPage() {
    if (t_.ActivePage == shownPage_) return;
    // The new page is kept before the old one's table loses the focus.
    int page = t_.ActivePage;
    LeavePage(shownPage_);
    shownPage_ = t_.ActivePage = page;
}

void TDataWindowController::LeavePage(int page) {
    // The table of the page takes the focus and loses it to the new page.
    TModGrid* table = nullptr;
    // The branch table only counts while it is visible; while the initial data table stands in its
    // place, no table is left. The other pages have no table to leave.
    if (page == PageNetwork && t_.TablDan.Visible())
        table = &t_.TablDan;
    else if (page == PageFans)
        table = &t_.TablVen;
    else if (page == PageConsumers)
        table = &t_.TablPotr;
    if (table) table->DoExit();
}

void TDataWindowController::TabbedNotebook1Change(int newPage) {
    TCommand command(*this);
    ShowPage(newPage);
}

// The search and sort commands work only on the network or the reverse page; any other page gives
// nullptr, and they do nothing.
TModGrid* TDataWindowController::BranchTableOfPage() {
    if (shownPage_ == PageNetwork) return &t_.TablDan;
    if (shownPage_ == PageReverse) return &t_.TablDanRev;
    return nullptr;
}

void TDataWindowController::TablDanDblClick(TModGrid& grid) {
    TCommand command(*this);
    int col = grid.Col();
    if (col == 3) {
        t_.ShowTypePicker();
        if (view_) view_->FocusTypePicker();
    } else if (col == 4 || col == 7 || col == 8) {
        LibraryWindowHost(TLibraryWindow::Devices).ShowLibrary(true);
    }
    // Marked modified after any double click, even on a column that opens nothing.
    grid.Modified = true;
}

void TDataWindowController::TablVenDblClick() {
    LibraryWindowHost(TLibraryWindow::Fans).ShowLibrary(true);
}

void TDataWindowController::FixColumnClick() {
    // Toggles between no fixed column and one.
    int fixed = t_.TablDan.FixedCols() == 0 ? 1 : 0;
    t_.TablDan.SetFixedCols(fixed);
    // The branch number comes back into view when it stops being fixed.
    t_.TablDan.SetLeftCol(fixed);
}

void TDataWindowController::Serv_PoiskClick() {
    TCommand command(*this);
    TModGrid* grid = BranchTableOfPage();
    if (!grid) return;
    int col = grid->Col();
    // The search starts after the current row. After a match the grid's current row moves there,
    // so the next search goes on from it.
    int from = grid->Row();
    TFDialog1& dialog = FDialog1();
    dialog.Caption = Ru("Поиск");
    dialog.Label2 = Ru("Укажите ") + grid->Cells(col, 0) + " " + grid->Cells(col, 1);
    dialog.Label1.clear();
    // The dialog opens with the current cell's text, so OK at once finds the next row holding the
    // same value.
    dialog.Edit1 = grid->Cells(col, from);
    dialog.Enabled = true;
    // A failed search reopens the dialog with a not-found note, until a match is found or the
    // dialog is cancelled.
    while (FieldDialog().ShowModal(dialog) == mrOk) {
        int row = FindInColumn(*grid, col, from, dialog.Edit1);
        if (row >= 0) {
            ScrollRowIntoView(*grid, row);
            grid->SetCurrent(col, row);
            return;
        }
        dialog.Label1 = Ru("Значение не найдено");
    }
}

void TDataWindowController::Serv_SortClick() {
    TCommand command(*this);
    TWaitCursor wait;
    if (TModGrid* grid = BranchTableOfPage()) SortTableRows(*grid);
    // The drawing's branches are linked to the calculation data again even when the page had no
    // table to sort.
    if (DrawingHost().Exists()) DrawingHost().LinkBranchesToCalcData();
}

void TDataWindowController::Serv_SxemaClick() {
    TCommand command(*this);
    // Branch 1 is used when the current row is a heading or past the end. FormActivate reads
    // SchemeBranchNumber to go to that branch's row when the data window is activated.
    SchemeBranchNumber = 1;
    int row = t_.TablDan.Row();
    if (row >= FirstDataRow && row < t_.TablDan.RowCount())
        SchemeBranchNumber = CellToIntDef0(t_.TablDan.Cells(0, row));
    IDrawingHost& drawing = DrawingHost();
    if (drawing.Exists()) drawing.CentreOnBranch(SchemeBranchNumber);
    // The drawing window is shown even when no drawing exists; it is only not centred.
    drawing.ShowAndBringToFront();
}

void TDataWindowController::Serv_CalcClick() {
    // The first calculator that starts ends the search; the message appears only when none starts.
    for (const char* calculator : kCalculators)
        if (StartProgram(calculator, {})) return;
    ShowInformation("Калькулятор не найден");
}

void TDataWindowController::StartOfficeDocument(const char* document, const char* failureUtf8) {
    // The document is looked up in the program folder by name regardless of case. A missing file
    // and a failed open give the same message.
    std::string name = FindFileNoCase(ProgramDir(), document);
    if (name.empty() || !OpenDocument(name)) ShowInformation(failureUtf8);
}

void TDataWindowController::Serv_WordClick() {
    StartOfficeDocument("Vent.doc",
                        "Проверьте наличие WinWord или файла Vent.doc в рабочем каталоге");
}

void TDataWindowController::Serv_ExcelClick() {
    StartOfficeDocument("Vent.xls",
                        "Проверьте наличие Excel или файла Vent.xls в рабочем каталоге");
}

void TDataWindowController::Hlp_HelpClick() {
    ShowHelpPage(kHelpContentsPage);
}

void TDataWindowController::Hlp_AboutClick() {
    // Without an about-box handler set, a not-available message is shown instead.
    if (ShowAboutBox)
        ShowAboutBox();
    else
        ShowNotAvailable(Ru("О программе"));
}

void TDataWindowController::Hlp_WebClick() {
    MessageBox(NoWebPageText(), "", TMsgButtons::Ok, TMsgIcon::Information);
}

void TDataWindowController::OtchClick() {
    ReportEditorHost().ShowEditor();
}

void TDataWindowController::NastrClick() {
    // Without a view, the settings model is shown directly over the calculation options.
    if (view_)
        view_->ShowSettingsDialog();
    else
        NasDlgShow(nasDlg_, c_.CalcOptions);
}

// TCommand's destructor reads reshown_: unless a run in the same command set calculated_, the
// drawing gets FlowsReshown instead of ResultsWritten.
void TDataWindowController::FlowsRewritten() {
    TCommand command(*this);
    // The drawing reads the flows as it reads a run's results; the results
    // themselves, and the task they are of, stay.
    reshown_ = true;
}

// A consumer row counts only when its first cell is non-blank after trimming, so a cell of spaces
// is no consumer.
bool TDataWindowController::HasConsumerRows() const {
    const TModGrid& potr = t_.TablPotr;
    for (int r = FirstDataRow; r < potr.RowCount(); ++r)
        if (!Trim(potr.Cells(0, r)).empty()) return true;
    return false;
}

// Checks that the data each report needs are there before exporting; the main table and the fans
// need nothing. When something is missing, a message is shown and nothing is exported.
void TDataWindowController::Export(TOfficeProgram program, TOfficeReport report) {
    TCommand command(*this);
    const char* missing = nullptr;
    switch (report) {
    case TOfficeReport::MainTable:
    case TOfficeReport::Fans:
        break;
    case TOfficeReport::Consumers:
        // For Word the consumers page is shown before the check, even when there turn out to be no
        // consumers.
        if (program == TOfficeProgram::Word) ShowPage(PageConsumers);
        if (!HasConsumerRows()) missing = "Нет потребителей";
        break;
    case TOfficeReport::NodePressure:
        // EmptyReportTexts clears these texts whenever a data set is emptied, so a new data set
        // needs its calculation run before these reports can be exported.
        if (c_.PressureText.empty()) missing = "Не проведен расчет";
        break;
    case TOfficeReport::BranchStability:
        if (c_.StabilityText.empty()) missing = "Устойчивость не расчитана";
        break;
    case TOfficeReport::DeviceStability:
        if (c_.DeviceStabilityText.empty()) missing = "Устойчивость не расчитана";
        break;
    case TOfficeReport::FireStability:
        if (c_.FireStabilityText.empty()) missing = "Устойчивость не расчитана";
        break;
    }
    if (missing)
        ShowMessage(Ru(missing));
    else
        OfficeExportHost().Export(program, report);
}

// The fourteen handlers below only pair a program with a report; the checks are made in Export.
void TDataWindowController::WordTableClick() {
    Export(TOfficeProgram::Word, TOfficeReport::MainTable);
}
void TDataWindowController::WordPotrClick() {
    Export(TOfficeProgram::Word, TOfficeReport::Consumers);
}
void TDataWindowController::WordVentClick() {
    Export(TOfficeProgram::Word, TOfficeReport::Fans);
}
void TDataWindowController::WordDavlClick() {
    Export(TOfficeProgram::Word, TOfficeReport::NodePressure);
}
void TDataWindowController::WordUstClick() {
    Export(TOfficeProgram::Word, TOfficeReport::BranchStability);
}
void TDataWindowController::WordUstSxVUClick() {
    Export(TOfficeProgram::Word, TOfficeReport::DeviceStability);
}
void TDataWindowController::WordUstSxPClick() {
    Export(TOfficeProgram::Word, TOfficeReport::FireStability);
}
void TDataWindowController::ExcelTableClick() {
    Export(TOfficeProgram::Excel, TOfficeReport::MainTable);
}
void TDataWindowController::ExcelPotrClick() {
    Export(TOfficeProgram::Excel, TOfficeReport::Consumers);
}
void TDataWindowController::ExcelVentClick() {
    Export(TOfficeProgram::Excel, TOfficeReport::Fans);
}
void TDataWindowController::ExcelDavlClick() {
    Export(TOfficeProgram::Excel, TOfficeReport::NodePressure);
}
void TDataWindowController::ExcelUstClick() {
    Export(TOfficeProgram::Excel, TOfficeReport::BranchStability);
}
void TDataWindowController::ExcelUstVUClick() {
    Export(TOfficeProgram::Excel, TOfficeReport::DeviceStability);
}
void TDataWindowController::ExcelUstPogClick() {
    Export(TOfficeProgram::Excel, TOfficeReport::FireStability);
}

} // namespace arv
