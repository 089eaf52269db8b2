// The data window's imports of older data, the fan library import and the
// fan chart of a fan table row.
#include "calc/window/DataWindowController.h"

#include "calc/files/OldImports.h"
#include "calc/model/DecimalText.h"
#include "calc/window/FanChart.h"
#include "calc/window/LibraryWindows.h"
#include "calc/window/OrnalImport.h"

#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace arv {

namespace {

// Returns false when the dialog is cancelled, leaving fileName untouched; the filter text passes
// through Ru before it reaches the dialog.
bool AskFile(const char* filterUtf8, std::string& fileName) {
    TFileDialogRequest request;
    request.filter = Ru(filterUtf8);
    if (!OpenFileDialog(request)) return false;
    fileName = request.fileName;
    return true;
}

void ShowImportWarnings(const TImportResult& result) {
    // The error of a damaged result comes first, then each warning in its own box, for a damaged
    // result as well.
    if (result.Status == TImportStatus::Damaged)
        MessageBox(result.Error, "", TMsgButtons::Ok, TMsgIcon::Error);
    for (const std::string& w : result.Warnings)
        MessageBox(w, "", TMsgButtons::Cancel, TMsgIcon::Information);
}

// Shown only after the two Trovel imports, once the imported file has named the data set.
void RemindSurfaceNodes() {
    MessageBox(Ru("Не забудьте исправить номера узлов поверхности. Входы и выходы должны иметь "
                  "разные номера"),
               "", TMsgButtons::Ok, TMsgIcon::Information);
}

} // namespace

void TDataWindowController::TakeImportedFileName(const std::string& fileName) {
    // Branch numbers are put in column form before the set is renamed; DataSetReplaced comes last,
    // so whatever reacts to it sees the new name and caption.
    PutBranchNumbersInColumnForm(t_.TablDan, FirstDataRow);
    CurrentDataFile() = TDataSet::FileOfSet(fileName, ".dan");
    Caption =
        Ru("Распределение воздуха         Тальвер        ") + ExtractFileName(CurrentDataFile());
    DataSetReplaced();
}

void TDataWindowController::ImpIdClick() {
    TCommand command(*this);
    // "Отмена" keeps the tables, as in every other import.
    if (!AskSaveData()) return;
    std::string name;
    if (!AskFile("Данные ДОС|*.ids", name)) return;
    // The import fills t_ and is given the calculation options too; only a result that is not
    // damaged names the set after the file, so a damaged one keeps the old name and caption.
    TImportResult result = ImportDosFiles(name, t_, c_.CalcOptions);
    ShowImportWarnings(result);
    if (result.Status != TImportStatus::Damaged) TakeImportedFileName(name);
}

void TDataWindowController::Serv_ImpClick() {
    TCommand command(*this);
    if (!AskSaveData()) return;
    std::string name;
    if (!AskFile("Данные Тровел *.dat|*.dat", name)) return;
    // This reader gets the tables only, not the calculation options.
    TImportResult result = ImportTrovelDatFile(name, t_);
    ShowImportWarnings(result);
    if (result.Status == TImportStatus::Damaged) return;
    TakeImportedFileName(name);
    RemindSurfaceNodes();
}

void TDataWindowController::Serv_Imp2Click() {
    TCommand command(*this);
    if (!AskSaveData()) return;
    std::string name;
    if (!AskFile("Данные Тровел *.dt|*.dt|Все файлы|*.*", name)) return;
    // Like the .dat import, but this reader is also given the calculation options.
    TImportResult result = ImportTrovelDtFile(name, t_, c_.CalcOptions);
    ShowImportWarnings(result);
    if (result.Status == TImportStatus::Damaged) return;
    TakeImportedFileName(name);
    RemindSurfaceNodes();
}

void TDataWindowController::Serv_ImpOrnalClick() {
    TCommand command(*this);
    // Asked before anything is cleared; a table that cannot be opened
    // clears nothing.
    if (!AskSaveData()) return;
    std::string name;
    if (!AskFile("Файлы dbf|*.dbf", name)) return;
    if (!ImpOrnal().OpenTable(name)) return;
    // The save question was already answered above, so the modified mark is cleared before the set
    // is emptied.
    ClearModified();
    EmptyDataSet(TNewPurpose::BeforeLoad);
    // The table's data are a set of their own, not the drawing's: named
    // after the table, which a save only proposes.
    CurrentDataFile() = TDataSet::FileOfSet(name, ".dan");
    // Data rows of the branch and fan tables go and the surface nodes are emptied, so the later
    // transfer from the import window starts on empty tables.
    t_.TablDan.ClearRowsFrom(FirstDataRow);
    t_.TablVen.ClearRowsFrom(FirstDataRow);
    t_.UzPov.clear();
    // Nothing is transferred here: the import window is only shown, and its own button fills the
    // tables.
    ImpOrnal().Show();
}

void TDataWindowController::ImpBibClick() {
    // No filter and no save question for the data; ImportFile both fills the fan library and saves
    // it, and its result is not used here.
    TFileDialogRequest request;
    if (!OpenFileDialog(request)) return;
    FanLibrary().ImportFile(request.fileName);
}

void TDataWindowController::Serv_GrafClick() {
    // The reverse page reads TablVenRev and any other page TablVen. Columns 1 to 7 give type,
    // angle, A, B, C, flow and depression as text; a heading row gives no chart.
    TModGrid& fans = shownPage_ == PageReverse ? t_.TablVenRev : t_.TablVen;
    const int row = fans.Row();
    if (row < FirstDataRow) return;
    TFanChartRequest r;
    r.TypeName = fans.Cells(1, row);
    r.BladeAngle = fans.Cells(2, row);
    r.A = fans.Cells(3, row);
    r.B = fans.Cells(4, row);
    r.C = fans.Cells(5, row);
    r.Flow = fans.Cells(6, row);
    r.Depression = fans.Cells(7, row);
    // The row and the table are kept so FollowFanChart can find the row again.
    r.FanRow = row;
    r.ReverseTable = shownPage_ == PageReverse;
    r.FlowUnit = c_.CalcOptions.FlowUnit;
    FanChartWindow().ShowChart(r);
}

void TDataWindowController::FollowFanChart() {
    const TFanChartRequest* shown = FanChartWindow().ShownChart();
    // A chart whose FanRow is negative is not tied to a table row and is left alone.
    if (!shown || shown->FanRow < 0) return;
    const TModGrid& fans = shown->ReverseTable ? t_.TablVenRev : t_.TablVen;
    const int row = shown->FanRow;
    TFanChartRequest now = *shown;
    // Flow and depression are emptied first, so the point vanishes when the row is gone or now
    // holds another fan; the unit is refreshed.
    now.Flow.clear();
    now.Depression.clear();
    now.FlowUnit = c_.CalcOptions.FlowUnit;
    // The point is read only while the row still holds the fan of the curve.
    if (row < fans.RowCount() && fans.Cells(1, row) == shown->TypeName &&
        fans.Cells(2, row) == shown->BladeAngle && fans.Cells(3, row) == shown->A &&
        fans.Cells(4, row) == shown->B && fans.Cells(5, row) == shown->C) {
        now.Flow = fans.Cells(6, row);
        now.Depression = fans.Cells(7, row);
    }
    // The chart is redrawn only when something differs: if row 5 now has another blade angle, the
    // new request has no point and the chart is updated without one.
    if (!(now == *shown)) FanChartWindow().UpdateChart(now);
}

} // namespace arv
