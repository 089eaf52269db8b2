/*
 * Keeps the bookkeeping of the data set held in the shared network tables: the data file and
 * drawing file it goes by, what each of its files held when last read or written, and which tables
 * carry unsaved edits. IdImage and RevImage build the side files as a save would write them now.
 * SideFilesDiffer and MarkUnsavedSideTables compare those images with the copies stored by
 * NoteFilesHold or by the write methods, and fall back on the modified marks until something is
 * noted. SaveSideTables writes the marked side files and records the data file they belong to in
 * sideFile_. Replaced, Announce and the command scope's destructor share depth_ and replaced_, so
 * that OnReplaced fires once, at the end of the outermost command.
 */
#include "calc/window/DataSet.h"

#include "calc/files/DataFiles.h"

#include "platform/Cp1251.h"
#include "platform/FileDoor.h"
#include "platform/Files.h"
#include "platform/Services.h"

namespace arv {

namespace {

// Any non-empty first cell from `from` on counts, so blank rows in between do not end the search.
bool HasRows(const TModGrid& g, int from) {
    for (int r = from; r < g.RowCount(); ++r)
        if (!g.Cells(0, r).empty()) return true;
    return false;
}

void ShowWriteFailure(const std::string& fileName) {
    MessageBox(Ru("Не удалось записать файл ") + fileName, "", TMsgButtons::Ok, TMsgIcon::Error);
}

} // namespace

std::string TDataSet::FileOfSet(const std::string& anyFileOfSet, const char* ext) {
    // Empty in, empty out: a data set without a name yields no side file names rather than a bare
    // extension.
    return anyFileOfSet.empty() ? "" : ChangeFileExt(anyFileOfSet, ext);
}

bool TDataSet::NameGiven() const {
    // A derived name fails the second test: the program must know the ".grh" beside the data file.
    return !dataFile_.empty() && ProgramKnowsFile(FileNamed(".grh"));
}

bool TDataSet::TablesModified() const {
    return t_.TablDan.Modified || t_.TablVen.Modified || t_.TablPotr.Modified ||
           t_.TablDavl.Modified || t_.TempTableM.Modified || t_.TempTableS.Modified;
}

bool TDataSet::SideTablesModified() const {
    return t_.TablID.Modified || t_.TablDanRev.Modified || t_.TablVenRev.Modified;
}

void TDataSet::TablesSaved() {
    for (TModGrid* g :
         {&t_.TablDan, &t_.TablVen, &t_.TablPotr, &t_.TablDavl, &t_.TempTableM, &t_.TempTableS})
        g->Modified = false;
}

void TDataSet::ClearModified() {
    TablesSaved();
    for (TModGrid* g : {&t_.TablID, &t_.TablDanRev, &t_.TablVenRev}) g->Modified = false;
}

std::string TDataSet::IdImage() const {
    // Below its two heading rows (the second one's units follow the unit in
    // force).
    return HasRows(t_.TablID, FirstDataRow) ? IdTableText(t_, c_.CalcOptions) : "";
}

std::string TDataSet::RevImage() const {
    // The reverse-mode variant's name is kept there alone.
    return HasRows(t_.TablDanRev, FirstDataRow) || HasRows(t_.TablVenRev, FirstDataRow) ||
                   !t_.NameVarAv.empty()
               ? ReverseDataText(t_, c_.CalcOptions)
               : "";
}

bool TDataSet::SideFilesDiffer() const {
    // Before NoteFilesHold has run there are no stored images to compare with, so the marks
    // decide.
    if (!sideNoted_) return SideTablesModified();
    return IdImage() != savedId_ || RevImage() != savedRev_;
}

bool TDataSet::DrawingDiffers(const std::string& drawingImage) const {
    // Unlike the side files, the drawing never counts as differing before an image was noted.
    return drawingNoted_ && drawingImage != savedDrawing_;
}

void TDataSet::DrawingWritten(const std::string& drawingImage) {
    savedDrawing_ = drawingImage;
    drawingNoted_ = true;
}

void TDataSet::NoteFilesHold(const std::string& drawingImage) {
    DrawingWritten(drawingImage);
    sideNoted_ = true;
    sideFile_ = dataFile_;
    savedId_ = IdImage();
    savedRev_ = RevImage();
}

void TDataSet::MarkUnsavedSideTables() {
    if (!sideNoted_) return;
    if (IdImage() != savedId_) t_.TablID.Modified = true;
    // Only TablDanRev is marked for a reverse change; SaveSideTables writes ".rev" when either
    // reverse table is marked.
    if (RevImage() != savedRev_) t_.TablDanRev.Modified = true;
}

void TDataSet::MarkSideTablesFor(const std::string& dataFile) {
    // The stored images belong to sideFile_. Under another name they say nothing, so every side
    // table with rows is marked.
    if (dataFile == sideFile_) return MarkUnsavedSideTables();
    if (!IdImage().empty()) t_.TablID.Modified = true;
    if (!RevImage().empty()) t_.TablDanRev.Modified = true;
}

bool TDataSet::WriteIdFile(const std::string& name) {
    if (AskReplaceFile(name) != mrYes) return false;
    if (!SaveIdTable(name, t_, c_.CalcOptions)) {
        ShowWriteFailure(name);
        return false;
    }
    savedId_ = IdImage();
    return true;
}

bool TDataSet::WriteRevFile(const std::string& name) {
    if (AskReplaceFile(name) != mrYes) return false;
    if (!SaveReverseData(name, t_)) {
        ShowWriteFailure(name);
        return false;
    }
    savedRev_ = RevImage();
    return true;
}

bool TDataSet::MaySaveSideTables(const std::string& dataFile) const {
    // Asked in the order SaveSideTables writes, ".id" first; a refusal there ends before ".rev" is
    // asked about.
    if (t_.TablID.Modified && AskReplaceFile(FileOfSet(dataFile, ".id")) != mrYes) return false;
    return !(t_.TablDanRev.Modified || t_.TablVenRev.Modified) ||
           AskReplaceFile(FileOfSet(dataFile, ".rev")) == mrYes;
}

bool TDataSet::SaveSideTables(const std::string& dataFile) {
    if (!SideTablesModified()) return true;
    // Marked tables but no data file name leave nothing to write under, reported as a failure.
    if (dataFile.empty()) return false;
    if (t_.TablID.Modified) {
        const std::string name = FileOfSet(dataFile, ".id");
        if (!WriteIdFile(name)) return false;
    }
    if (t_.TablDanRev.Modified || t_.TablVenRev.Modified) {
        const std::string name = FileOfSet(dataFile, ".rev");
        if (!WriteRevFile(name)) return false;
    }
    // Recorded only after every needed write succeeded, so a failed save keeps the earlier name.
    sideFile_ = dataFile;
    return true;
}

void TDataSet::Replaced() {
    replaced_ = true;
    // Outside any TCommandScope the announcement is made at once; inside one, replaced_ waits for
    // the scope's destructor.
    if (depth_ == 0) Announce();
}

void TDataSet::Announce() {
    replaced_ = false;
    if (OnReplaced) OnReplaced();
}

TDataSet::TCommandScope::~TCommandScope() {
    // Several Replaced calls within nested commands give one announcement, made when the depth
    // returns to zero.
    if (--d_.depth_ == 0 && d_.replaced_) d_.Announce();
}

} // namespace arv
